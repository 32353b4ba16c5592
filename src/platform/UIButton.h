// A button without a look of its own (the profile layout lays it transparently
// over an item). Targets are called on touch down (mouse press) or on touch up
// inside (release over the button), as each caller asks. A button given a
// title draws it centred; the profile layout's buttons have none. A button
// given an image draws it scaled to fit, centred, its proportions kept.
#pragma once

#include "platform/UIView.h"

#include <QFont>
#include <QImage>
#include <QString>

#include <functional>
#include <vector>

class UIButton : public UIView {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "UIButton";
    enum class Event { TouchDown, TouchUpInside };
    using Target = std::function<void(UIButton*)>;

    explicit UIButton(QWidget* parent = nullptr) : UIButton(kKind, parent) {}

    void addTarget(Target target, Event event);
    void removeAllTargets() { m_targets.clear(); }
    int targetCount(Event event) const;

    // What a touch would do, without a mouse (the platform's sendActionsForControlEvents).
    void sendActions(Event event);

    const QString& title() const { return m_title; }
    void setTitle(const QString& title);
    const QFont& titleFont() const { return m_titleFont; }
    void setTitleFont(const QFont& font);
    const QImage& image() const { return m_image; }
    void setImage(const QImage& image);

protected:
    UIButton(std::string_view kind, QWidget* parent);
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<std::pair<Event, Target>> m_targets;
    QString m_title;
    QFont m_titleFont;
    QImage m_image;
};
