#pragma once
// A D-Bus daemon of the test's own, on a socket in a temporary folder, so
// that what a test sends to "the desktop" reaches only the test. It activates
// no services: only what a test registers on it is there. It stops with the
// object.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Starts the daemon; false (with the reason) when it cannot.
    bool start(QString* reason = nullptr);
    // The address to connect to; empty until started.
    const QString& address() const { return m_address; }

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
};
