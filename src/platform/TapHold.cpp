#include "platform/TapHold.h"

#include "platform/AlertView.h"
#include "platform/TouchDragScroller.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <utility>

namespace {

std::function<bool()>& hold()
{
    static std::function<bool()> held;
    return held;
}

quint64& holdCount()
{
    static quint64 count = 0;
    return count;
}

} // namespace

void TapHold::install()
{
    static TapHold* filter = nullptr;
    if (filter || !QCoreApplication::instance())
        return;
    // The filter installed last hears an event first: the drag scroller goes
    // in before this one, so a tap taken here never starts a drag there.
    TouchDragScroller::install();
    filter = new TapHold;
    filter->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

void TapHold::setHold(std::function<bool()> held)
{
    if (held)
        ++holdCount();
    hold() = std::move(held);
}

quint64 TapHold::holdsSet()
{
    return holdCount();
}

bool TapHold::eventFilter(QObject* watched, QEvent* event)
{
    // The event's type first: this filter sees every event of the process,
    // some sent to objects that are being destroyed.
    const QEvent::Type type = event->type();
    if (type == QEvent::Shortcut)
        return shortcut(watched, event);
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove
        && type != QEvent::MouseButtonRelease && type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    // Only the user's own input, at the widget it reaches first: an event
    // made in code, and a click travelling up to the parents of a widget that
    // did not take it, is not spontaneous. (A key travels up as it came, and
    // is decided by the focus widget wherever it is heard.)
    if (!event->spontaneous() || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    bool taken = false;
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        taken = pressed(widget, static_cast<const QMouseEvent&>(*event));
        break;
    case QEvent::MouseButtonRelease:
        taken = released(static_cast<const QMouseEvent&>(*event));
        break;
    case QEvent::MouseMove:
        taken = moved(static_cast<const QMouseEvent&>(*event));
        break;
    case QEvent::KeyPress:
        taken = keyPressed(widget, static_cast<const QKeyEvent&>(*event));
        break;
    default:
        taken = keyReleased(static_cast<const QKeyEvent&>(*event));
        break;
    }
    // Accepted, so that it does not travel on to the parents either.
    if (taken)
        event->accept();
    return taken;
}

// A double click stands in for the press of the second click: it is decided
// as a press is.
bool TapHold::pressed(QWidget* widget, const QMouseEvent& event)
{
    if (holds(widget)) {
        m_takenButtons |= event.button();
        return true;
    }
    m_takenButtons &= ~event.button();
    return false;
}

bool TapHold::released(const QMouseEvent& event)
{
    if (!(m_takenButtons & event.button()))
        return false;
    m_takenButtons &= ~event.button();
    return true;
}

bool TapHold::moved(const QMouseEvent& event) const
{
    return (event.buttons() & m_takenButtons) != Qt::NoButton;
}

// A key goes to the focus widget and travels up from there: the focus widget
// decides, wherever the key is heard.
bool TapHold::keyPressed(QWidget* widget, const QKeyEvent& event)
{
    QWidget* focus = QApplication::focusWidget();
    if (holds(focus ? focus : widget)) {
        m_takenKeys.insert(event.key());
        return true;
    }
    if (!event.isAutoRepeat())
        m_takenKeys.remove(event.key());
    return false;
}

bool TapHold::keyReleased(const QKeyEvent& event)
{
    if (!m_takenKeys.contains(event.key()))
        return false;
    if (!event.isAutoRepeat())
        m_takenKeys.remove(event.key());
    return true;
}

// A key can press a widget without reaching it: the window's shortcuts are
// tried before the key goes to the focus widget, and a shortcut's event goes
// straight to its owner (a button named "&Send", a QShortcut, an action),
// made in code, wherever the keyboard is (a box the user turned to
// included). While the page is held, a shortcut's event for a widget outside
// an alert presses nothing.
bool TapHold::shortcut(QObject* owner, QEvent* event)
{
    // The owner, or the widget an owner that is no widget belongs to; one
    // that belongs to none is outside every alert.
    QWidget* aimedAt = nullptr;
    for (QObject* object = owner; object && !aimedAt; object = object->parent())
        aimedAt = qobject_cast<QWidget*>(object);
    if (!holds(aimedAt))
        return false;
    event->accept();
    return true;
}

bool TapHold::holds(QWidget* widget)
{
    const std::function<bool()>& held = hold();
    return held && !AlertView::isInAlert(widget) && held();
}
