#include "platform/ResidentInput.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

bool& answering()
{
    static bool marked = false;
    return marked;
}

const QEvent::Type kAnswered = QEvent::Type(QEvent::registerEventType());

} // namespace

void ResidentInput::install()
{
    static ResidentInput* filter = nullptr;
    if (filter || !QCoreApplication::instance())
        return;
    filter = new ResidentInput;
    filter->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

bool ResidentInput::beingAnswered()
{
    return answering();
}

bool ResidentInput::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        break;
    default:
        return false;
    }
    // An event made in code is nobody's input.
    if (!event->spontaneous() || answering())
        return false;
    answering() = true;
    // Ahead of what waits already: that is not this input's work.
    QCoreApplication::postEvent(this, new QEvent(kAnswered), Qt::HighEventPriority);
    return false;
}

void ResidentInput::customEvent(QEvent* event)
{
    if (event->type() == kAnswered)
        answering() = false;
}
