#include "platform/TouchDragScroller.h"

#include "platform/UIScrollView.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

#include <cmath>

namespace {
const char* const kOwnDrag = "brindleHandlesOwnDrag";

bool dragsByItself(const QWidget* widget)
{
    return widget->property(kOwnDrag).toBool() || qobject_cast<const QLineEdit*>(widget)
        || qobject_cast<const QAbstractSlider*>(widget);
}
} // namespace

void TouchDragScroller::install()
{
    static TouchDragScroller* filter = nullptr;
    if (filter || !QCoreApplication::instance())
        return;
    filter = new TouchDragScroller;
    filter->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

void TouchDragScroller::setHandlesOwnDrag(QWidget* widget)
{
    if (widget)
        widget->setProperty(kOwnDrag, true);
}

bool TouchDragScroller::eventFilter(QObject* watched, QEvent* event)
{
    // The event's type first: this filter sees every event of the process,
    // some sent to objects that are being destroyed, which may not be asked
    // anything else.
    const QEvent::Type type = event->type();
    if (m_sending || (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        || !watched->isWidgetType())
        return false;
    switch (type) {
    case QEvent::MouseButtonPress:
        return pressed(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove:
        return moved(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
        return released();
    default:
        return false;
    }
}

bool TouchDragScroller::pressed(QWidget* widget, QMouseEvent* event)
{
    // A press that nobody took travels up to the parents: the widget it first reached is the one touched.
    if (m_pressed && event->timestamp() == m_pressTimestamp && widget->isAncestorOf(m_pressed))
        return false;
    m_pressTimestamp = event->timestamp();
    m_scroller = nullptr;
    m_pressed = event->button() == Qt::LeftButton ? widget : nullptr;
    m_pressPosition = event->globalPosition();
    return false;
}

bool TouchDragScroller::moved(QMouseEvent* event)
{
    if (!m_pressed || !(event->buttons() & Qt::LeftButton))
        return false;
    const QPointF delta = event->globalPosition() - m_pressPosition;
    if (!m_scroller) {
        if (delta.manhattanLength() < kDragThreshold)
            return false;
        m_scroller = scrollerFor(m_pressed, delta);
        if (!m_scroller) {
            m_pressed = nullptr;
            return false;
        }
        m_startOffset = m_scroller->contentOffset();
        cancelTouch();
    }
    m_scroller->dragContentTo(m_startOffset - delta);
    return true;
}

bool TouchDragScroller::released()
{
    const bool wasDragging = m_scroller != nullptr;
    if (wasDragging)
        m_scroller->endDrag();
    m_scroller = nullptr;
    m_pressed = nullptr;
    return wasDragging;
}

UIScrollView* TouchDragScroller::scrollerFor(QWidget* widget, QPointF delta)
{
    const bool sideways = std::abs(delta.x()) > std::abs(delta.y());
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (dragsByItself(w))
            return nullptr;
        auto* scroller = qobject_cast<UIScrollView*>(w);
        if (scroller && scroller->canScroll(sideways ? Qt::Horizontal : Qt::Vertical))
            return scroller;
    }
    return nullptr;
}

// The pressed widget hears the touch end outside itself: a button, a row or a
// picture under the finger does not act on a drag.
void TouchDragScroller::cancelTouch()
{
    if (!m_pressed)
        return;
    const QPointF outside(-10000, -10000);
    QMouseEvent release(QEvent::MouseButtonRelease, outside, m_pressed->mapToGlobal(outside), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    m_sending = true;
    QCoreApplication::sendEvent(m_pressed, &release);
    m_sending = false;
}
