#pragma once
#include "foundation/ZeltoUtils.h"
#include "platform/AlertView.h"

#include <QList>
#include <QStringList>

// The alerts that tell the user something: every alert on screen but the wait
// and progress boxes, which stand while a request runs and may come up before
// its answer on a slow machine.
inline QList<AlertView*> messageAlerts()
{
    QList<AlertView*> found;
    for (AlertView* alert : AlertView::visibleAlerts()) {
        if (alert != ZeltoUtils::waitBox() && alert != ZeltoUtils::progressBox())
            found.append(alert);
    }
    return found;
}

inline QStringList shownMessages()
{
    QStringList texts;
    for (AlertView* alert : messageAlerts())
        texts.append(alert->message());
    return texts;
}
