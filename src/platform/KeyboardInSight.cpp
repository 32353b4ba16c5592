#include "platform/KeyboardInSight.h"

#include "platform/AlertView.h"

#include <QApplication>
#include <QWidget>

namespace {

// The widget drawn on top at the point (in the parent's coordinates) among
// the parent's shown descendants, as QWidget::childAt finds it (a widget
// transparent for the mouse is passed over), with every alert passed over
// too: an unbidden alert that waits is transparent, one that has waited is
// not, and neither decides what the page beneath shows.
QWidget* topmostOutsideTheAlerts(const QWidget* parent, QPoint point)
{
    const QObjectList& children = parent->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto* child = qobject_cast<QWidget*>(*it);
        if (!child || child->isWindow() || child->isHidden() || qobject_cast<AlertView*>(child)
            || child->testAttribute(Qt::WA_TransparentForMouseEvents) || !child->geometry().contains(point))
            continue;
        QWidget* deeper = topmostOutsideTheAlerts(child, point - child->pos());
        return deeper ? deeper : child;
    }
    return nullptr;
}

// Whether the widget can take the keyboard where it stands.
bool takes(const QWidget* widget)
{
    if (!widget || !widget->isVisible() || !widget->isEnabled() || AlertView::isInAlert(widget))
        return false;
    const QWidget* window = widget->window();
    const QWidget* hit = topmostOutsideTheAlerts(window, widget->mapTo(window, widget->rect().center()));
    return hit == widget || widget->isAncestorOf(hit);
}

} // namespace

void KeyboardInSight::giveBack(QWidget* widget)
{
    if (takes(widget))
        widget->setFocus(Qt::OtherFocusReason);
}

void KeyboardInSight::dropWhereCovered()
{
    QWidget* focus = QApplication::focusWidget();
    if (focus && !AlertView::isInAlert(focus) && !takes(focus))
        focus->clearFocus();
}
