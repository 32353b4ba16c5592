#include "platform/DoubleClickGuard.h"

#include "platform/TapHold.h"
#include "platform/TouchDragScroller.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>

#include <cmath>

void DoubleClickGuard::install()
{
    static DoubleClickGuard* filter = nullptr;
    if (filter || !QCoreApplication::instance())
        return;
    // The filter installed last hears an event first: the drag scroller goes
    // in before this one, so a click taken here never starts a drag there.
    TouchDragScroller::install();
    filter = new DoubleClickGuard;
    filter->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

bool DoubleClickGuard::eventFilter(QObject* watched, QEvent* event)
{
    // The event's type first: this filter sees every event of the process,
    // some sent to objects that are being destroyed.
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove
        && type != QEvent::MouseButtonRelease)
        return false;
    // Only the user's own clicks, as the window system delivers them, at the
    // widget they reach first: an event made in code, and one travelling up
    // to the parents of a widget that did not take it, is not spontaneous.
    if (!event->spontaneous() || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    const auto& mouse = static_cast<const QMouseEvent&>(*event);
    bool taken = m_swallowing;
    switch (type) {
    case QEvent::MouseButtonPress:
        taken = pressed(widget, mouse);
        break;
    case QEvent::MouseButtonDblClick:
        taken = doubleClicked(widget, mouse);
        break;
    case QEvent::MouseButtonRelease:
        taken = released(mouse);
        break;
    default:
        break;
    }
    // Accepted, so that it does not travel on to the parents either.
    if (taken)
        event->accept();
    return taken;
}

bool DoubleClickGuard::pressed(QWidget* widget, const QMouseEvent& event)
{
    if (m_swallowing)
        return true;
    return startClick(widget, event, continuesChain(event));
}

// Qt makes the double click of a second press that came close enough to the
// one before, and gives it to the widget that press reached in place of the
// press itself: it always continues the chain.
bool DoubleClickGuard::doubleClicked(QWidget* widget, const QMouseEvent& event)
{
    if (m_swallowing)
        return true;
    return startClick(widget, event, true);
}

// Records the press the next must follow closely, and takes its click from a
// widget the chain did not start on, or from any once a click of the chain
// has begun work the user waits on.
bool DoubleClickGuard::startClick(QWidget* widget, const QMouseEvent& event, bool chained)
{
    if (!chained) {
        m_chainStart = widget;
        m_holdsAtChainStart = TapHold::holdsSet();
    }
    m_pressTimestamp = event.timestamp();
    m_pressPosition = event.globalPosition();
    m_pressButton = int(event.button());
    // A chain whose first widget has gone is on another screen by now.
    const bool sentWork = TapHold::holdsSet() != m_holdsAtChainStart;
    m_swallowing = chained && (m_chainStart != widget || sentWork);
    return m_swallowing;
}

bool DoubleClickGuard::released(const QMouseEvent& event)
{
    if (!m_swallowing)
        return false;
    if (event.buttons() == Qt::NoButton)
        m_swallowing = false;
    return true;
}

// As Qt tells a double click, but without its pause after each pair: the
// same button again, sooner than the double-click interval after the press
// before, and no further from it than the double-click distance.
bool DoubleClickGuard::continuesChain(const QMouseEvent& event) const
{
    if (int(event.button()) != m_pressButton)
        return false;
    const QStyleHints* hints = QGuiApplication::styleHints();
    const qint64 elapsed = qint64(event.timestamp()) - qint64(m_pressTimestamp);
    if (elapsed < 0 || elapsed >= hints->mouseDoubleClickInterval())
        return false;
    const QPointF moved = event.globalPosition() - m_pressPosition;
    const int distance = hints->mouseDoubleClickDistance();
    return std::abs(moved.x()) <= distance && std::abs(moved.y()) <= distance;
}
