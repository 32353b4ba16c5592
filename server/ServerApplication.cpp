#include "server/ServerApplication.h"

#include <QTcpSocket>

#include <new>

bool ServerApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QGuiApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        // A socket's own events and those of the notifiers it owns: the
        // connection being served.
        for (QObject* object = receiver; object; object = object->parent()) {
            if (auto* socket = qobject_cast<QTcpSocket*>(object)) {
                qWarning("brindle-server: an answer did not fit in memory; its connection is closed");
                socket->abort();
                socket->deleteLater();
                return true;
            }
        }
        throw;
    }
}
