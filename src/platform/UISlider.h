// A horizontal slider: a value between a minimum and a maximum, shown as a
// thumb on a track, left to right. Dragging the thumb changes the value
// (ValueChanged as it moves) and letting it go ends the drag (TouchUpInside
// or TouchUpOutside, by where the touch ended). A tap on the slider that did
// not take the thumb goes to the tap target with where it fell, as a tap
// recognizer laid on the slider would; while the thumb is held no tap is seen.
#pragma once

#include "platform/UIView.h"

#include <functional>
#include <vector>

class UISlider : public UIView {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "UISlider";
    enum class Event { ValueChanged, TouchUpInside, TouchUpOutside };
    using Target = std::function<void(UISlider*)>;
    using TapTarget = std::function<void(UISlider*, QPointF position)>;

    explicit UISlider(QWidget* parent = nullptr);

    float value() const { return m_value; }
    // Kept within the range.
    void setValue(float value);
    float minimumValue() const { return m_minimum; }
    void setMinimumValue(float minimum);
    float maximumValue() const { return m_maximum; }
    void setMaximumValue(float maximum);

    // Whether a touch holds the thumb now.
    bool isTracking() const { return m_tracking; }

    void addTarget(Target target, Event event);
    void setTapTarget(TapTarget target) { m_tapTarget = std::move(target); }

    // Where the thumb is drawn now.
    QRectF thumbRect() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void sendActions(Event event);
    float valueAt(double x) const;
    double thumbSide() const;

    float m_value = 0;
    float m_minimum = 0;
    float m_maximum = 1;
    bool m_tracking = false;
    bool m_pressed = false;
    std::vector<std::pair<Event, Target>> m_targets;
    TapTarget m_tapTarget;
};
