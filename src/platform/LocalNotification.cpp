#include "platform/LocalNotification.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

namespace {

enum class Route { SessionBus, Address, NoBus };

Route s_route = Route::SessionBus;
QString s_address;
int s_connectionNumber = 0;

const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kConnectionPrefix = QStringLiteral("brindle-notices-");

QString connectionName()
{
    return kConnectionPrefix + QString::number(s_connectionNumber);
}

// The parent of the timers of the notices not sent yet and of the calls of
// those the desktop has not answered, so that they can be dropped.
QObject* scheduled()
{
    static QPointer<QObject> holder;
    if (!holder)
        holder = new QObject(QCoreApplication::instance());
    return holder;
}

void dropPrivateConnection()
{
    if (s_route == Route::Address)
        QDBusConnection::disconnectFromBus(connectionName());
}

} // namespace

QDBusConnection LocalNotification::connection()
{
    switch (s_route) {
    case Route::SessionBus:
        return QDBusConnection::sessionBus();
    case Route::Address:
        return QDBusConnection::connectToBus(s_address, connectionName());
    case Route::NoBus:
        break;
    }
    return QDBusConnection(QString());
}

bool LocalNotification::isAvailable()
{
    return connection().isConnected();
}

void LocalNotification::schedule(const QString& title, const QString& body, int delayMs,
    std::function<void()> undelivered)
{
    // Never before its delay: a coarse timer may fire up to 5% early.
    auto* timer = new QTimer(scheduled());
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, title, body, undelivered = std::move(undelivered)] {
        timer->deleteLater();
        send(title, body, undelivered);
    });
    timer->start(delayMs);
}

void LocalNotification::cancelScheduled()
{
    qDeleteAll(scheduled()->children());
}

void LocalNotification::send(const QString& title, const QString& body, const std::function<void()>& undelivered)
{
    QDBusConnection bus = connection();
    if (!bus.isConnected()) {
        if (undelivered)
            undelivered();
        return;
    }
    QString plain = body;
    plain.replace(QLatin1Char('&'), QLatin1String("&amp;")).replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"));
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    const uint replacesNone = 0;
    const int serverDecidesExpiry = -1;
    call << QCoreApplication::applicationName() << replacesNone << QString() << title << plain << QStringList()
         << QVariantMap() << serverDecidesExpiry;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), scheduled());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [watcher, undelivered] {
        watcher->deleteLater();
        if (watcher->isError() && undelivered)
            undelivered();
    });
}

void LocalNotification::useSessionBus()
{
    dropPrivateConnection();
    s_route = Route::SessionBus;
}

void LocalNotification::useBus(const QString& address)
{
    dropPrivateConnection();
    ++s_connectionNumber;
    s_route = Route::Address;
    s_address = address;
}

void LocalNotification::useNoBus()
{
    dropPrivateConnection();
    s_route = Route::NoBus;
}
