#include "FakeNotificationServer.h"

namespace {

int s_servers = 0;

} // namespace

FakeNotificationServer::~FakeNotificationServer()
{
    if (!m_connectionName.isEmpty())
        QDBusConnection::disconnectFromBus(m_connectionName);
}

bool FakeNotificationServer::registerOn(const QString& busAddress)
{
    m_connectionName = QStringLiteral("fake-notification-server-%1").arg(++s_servers);
    QDBusConnection bus = QDBusConnection::connectToBus(busAddress, m_connectionName);
    return bus.isConnected() && bus.registerService(QStringLiteral("org.freedesktop.Notifications"))
        && bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this, QDBusConnection::ExportAllSlots);
}

uint FakeNotificationServer::Notify(const QString& appName, uint, const QString&, const QString& summary,
    const QString& body, const QStringList& actions, const QVariantMap&, int expireTimeout)
{
    m_notices.append(Notice { appName, summary, body, actions, expireTimeout });
    return uint(m_notices.size());
}
