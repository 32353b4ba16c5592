#pragma once
// A desktop notification server for the tests: it owns
// "org.freedesktop.Notifications" on a bus, answers Notify as a desktop does
// (with a notification id) and records each notice it was sent.

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Notice {
        QString appName;
        QString summary;
        QString body;
        QStringList actions;
        int expireTimeout = 0;
    };

    FakeNotificationServer() = default;
    ~FakeNotificationServer() override;

    // Takes the name on the bus at that address; false when it cannot.
    bool registerOn(const QString& busAddress);

    const QList<Notice>& notices() const { return m_notices; }

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
        const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout);

private:
    QString m_connectionName;
    QList<Notice> m_notices;
};
