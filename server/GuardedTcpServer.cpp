#include "server/GuardedTcpServer.h"

#include "server/ConnectionGuard.h"

#include <QTcpSocket>

#include <unistd.h>

GuardedTcpServer::GuardedTcpServer(const Limits& limits, QObject* parent)
    : QTcpServer(parent)
    , m_limits(limits)
{
}

void GuardedTcpServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        ::close(int(descriptor));
        return;
    }
    new ConnectionGuard(socket, m_limits, [this, socket] { addPendingConnection(socket); });
}
