#include "platform/UISlider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace {

constexpr double kMaximumThumbSide = 20;
constexpr double kTrackHeight = 4;
// The thumb answers a touch a little beyond its edge, as a finger is wider than a point.
constexpr double kThumbSlop = 6;

} // namespace

UISlider::UISlider(QWidget* parent)
    : UIView(kKind, parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setLayoutDirection(Qt::LeftToRight);
}

void UISlider::setValue(float value)
{
    m_value = std::clamp(value, m_minimum, std::max(m_minimum, m_maximum));
    update();
}

void UISlider::setMinimumValue(float minimum)
{
    m_minimum = minimum;
    setValue(m_value);
}

void UISlider::setMaximumValue(float maximum)
{
    m_maximum = maximum;
    setValue(m_value);
}

void UISlider::addTarget(Target target, Event event)
{
    if (target)
        m_targets.emplace_back(event, std::move(target));
}

// A target may take the slider off the screen; the walk stops once it is gone.
void UISlider::sendActions(Event event)
{
    const auto targets = m_targets;
    QPointer<UISlider> self(this);
    for (const auto& [on, target] : targets) {
        if (!self)
            return;
        if (on == event)
            target(this);
    }
}

double UISlider::thumbSide() const
{
    return std::min<double>(kMaximumThumbSide, height());
}

QRectF UISlider::thumbRect() const
{
    const double side = thumbSide();
    const double range = m_maximum - m_minimum;
    const double fraction = range > 0 ? (m_value - m_minimum) / range : 0;
    return QRectF(fraction * (width() - side), (height() - side) / 2, side, side);
}

float UISlider::valueAt(double x) const
{
    const double side = thumbSide();
    const double travel = width() - side;
    const double fraction = travel > 0 ? std::clamp((x - side / 2) / travel, 0.0, 1.0) : 0.0;
    return float(m_minimum + fraction * (m_maximum - m_minimum));
}

void UISlider::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    const QRectF grip = thumbRect().adjusted(-kThumbSlop, -kThumbSlop, kThumbSlop, kThumbSlop);
    m_tracking = grip.contains(event->position());
    update();
}

void UISlider::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_tracking)
        return;
    const float moved = valueAt(event->position().x());
    if (moved == m_value)
        return;
    setValue(moved);
    sendActions(Event::ValueChanged);
}

void UISlider::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    const bool inside = rect().contains(event->position().toPoint());
    if (m_tracking) {
        m_tracking = false;
        update();
        sendActions(inside ? Event::TouchUpInside : Event::TouchUpOutside);
        return;
    }
    if (inside && m_tapTarget)
        m_tapTarget(this, event->position());
}

void UISlider::paintEvent(QPaintEvent* event)
{
    UIView::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF thumb = thumbRect();
    const double trackTop = (height() - kTrackHeight) / 2;
    const QRectF track(thumb.width() / 2, trackTop, std::max(0.0, width() - thumb.width()), kTrackHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xD0, 0xD0, 0xD0));
    painter.drawRoundedRect(track, kTrackHeight / 2, kTrackHeight / 2);
    painter.setBrush(QColor(0x1E, 0x88, 0xE5));
    painter.drawRoundedRect(QRectF(track.left(), trackTop, thumb.center().x() - track.left(), kTrackHeight),
        kTrackHeight / 2, kTrackHeight / 2);
    painter.setBrush(m_tracking ? QColor(0xE8, 0xE8, 0xE8) : Qt::white);
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    painter.drawEllipse(thumb.adjusted(0.5, 0.5, -0.5, -0.5));
}
