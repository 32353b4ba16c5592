// The platform's grey activity spinner: twelve spokes, the brightest one
// going round while it animates. It shows nothing while stopped (hidden when
// stopped, as the platform's spinner hides itself), and takes no touches.
#pragma once

#include "platform/UIView.h"

#include <QTimer>

class UIActivityIndicatorView : public UIView {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "UIActivityIndicatorView";
    static constexpr int kSpokes = 12;
    static constexpr int kStepMs = 80;

    explicit UIActivityIndicatorView(QWidget* parent = nullptr);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_timer.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer m_timer;
    int m_step = 0;
};
