// The platform's activity spinner: twelve spokes, the brightest one going
// round while it animates. It comes in the platform's styles: grey (the
// default) and white, each 20 points wide, and a large white one of 37. It
// shows nothing while stopped (hidden when stopped, as the platform's spinner
// hides itself), and takes no touches.
#pragma once

#include "platform/UIView.h"

#include <QTimer>

class UIActivityIndicatorView : public UIView {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "UIActivityIndicatorView";
    static constexpr int kSpokes = 12;
    static constexpr int kStepMs = 80;
    static constexpr int kSide = 20;
    static constexpr int kLargeSide = 37;

    enum class Style { Gray, White, WhiteLarge };

    explicit UIActivityIndicatorView(QWidget* parent = nullptr);

    // Takes the style's colour and size (its centre stays).
    void setActivityIndicatorViewStyle(Style style);
    Style activityIndicatorViewStyle() const { return m_style; }
    QColor spokeColor() const;

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // The spokes turn only while they can be seen.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer m_timer;
    int m_step = 0;
    bool m_animating = false;
    Style m_style = Style::Gray;
};
