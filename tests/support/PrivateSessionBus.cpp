#include "PrivateSessionBus.h"

#include "Waits.h"

#include <QFile>

namespace {

// A session bus that anyone on it may talk on and own names on, with no
// service directories: nothing is started on demand.
constexpr const char* kConfig = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

} // namespace

PrivateSessionBus::PrivateSessionBus() = default;

PrivateSessionBus::~PrivateSessionBus()
{
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.kill();
        m_daemon.waitForFinished(kComesWithinMs);
    }
}

bool PrivateSessionBus::start(QString* reason)
{
    const auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (!m_folder.isValid())
        return fail(QStringLiteral("no temporary folder"));
    const QString configPath = m_folder.filePath(QStringLiteral("bus.conf"));
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot write the bus configuration"));
    config.write(QString::fromLatin1(kConfig).arg(m_folder.path()).toUtf8());
    config.close();
    m_daemon.start(QStringLiteral("dbus-daemon"),
        { QStringLiteral("--config-file=") + configPath, QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
            QStringLiteral("--print-address=1") });
    if (!m_daemon.waitForStarted(kComesWithinMs))
        return fail(QStringLiteral("dbus-daemon does not start: ") + m_daemon.errorString());
    while (!m_daemon.canReadLine()) {
        if (!m_daemon.waitForReadyRead(kComesWithinMs))
            return fail(QStringLiteral("dbus-daemon printed no address: ") + QString::fromLocal8Bit(m_daemon.readAllStandardError()));
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    return !m_address.isEmpty() || fail(QStringLiteral("dbus-daemon printed an empty address"));
}
