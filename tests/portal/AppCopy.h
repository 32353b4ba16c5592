// Another copy of the app on a Documents folder, as a launcher clicked twice
// or a second scripts/run starts it: the real program (build/app/brindle),
// offscreen, in a process of its own. Where it stands is read from outside:
// what it said on stderr and which files of the folder it holds open. It can
// be held still (SIGSTOP) while a test changes its folder under it. It is
// killed (SIGKILL) when it goes, if it has not ended by then.
#pragma once

#include "portal/BrindleAppDelegate.h"
#include "support/Waits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTest>

#include <sqlite3.h>
#include <signal.h>

class AppCopy {
public:
    AppCopy(const QString& documents, const QString& resources)
        : m_documents(QFileInfo(documents).canonicalFilePath())
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        environment.remove(QStringLiteral("BRINDLE_EXIT_AFTER_FIRST_PAINT"));
        // No notice of the copy's reaches the desktop of whoever runs the tests.
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        m_process.setProcessEnvironment(environment);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(QStringLiteral(BRINDLE_APP_PATH),
            { QStringLiteral("--documents"), documents, QStringLiteral("--resources"), resources });
        m_process.waitForStarted(kComesWithinMs);
    }
    ~AppCopy() { kill(); }
    AppCopy(const AppCopy&) = delete;
    AppCopy& operator=(const AppCopy&) = delete;

    bool isRunning() const { return m_process.state() == QProcess::Running; }
    // Everything it has said on stderr so far.
    const QByteArray& said()
    {
        m_said += m_process.readAllStandardError();
        return m_said;
    }
    bool hasSaidAnotherCopyRuns() { return said().contains(BrindleAppDelegate::kAnotherCopyRunsMessage.toUtf8()); }
    // Whether it has the store, its log or the log's index open.
    bool holdsTheStoreOpen() const
    {
        const QString store = QDir(m_documents).filePath(QStringLiteral("portalDB.sqlite"));
        const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(m_process.processId()));
        for (const QString& name : descriptors.entryList(QDir::System | QDir::Files)) {
            if (QFile::symLinkTarget(descriptors.filePath(name)).startsWith(store))
                return true;
        }
        return false;
    }
    // Stops it where it stands, every thread of it, and waits until each one
    // has stopped: until resume() it does nothing to its folder, so that
    // whatever changes there meanwhile is another's doing. A copy's launch
    // may still use its store after it has asked the catalogue (the request
    // goes out from Qt's network thread while the launch goes on), and at
    // that use it tidies up what the test did to its store or its lock.
    bool pause()
    {
        const qint64 pid = m_process.processId();
        if (pid <= 0 || ::kill(pid_t(pid), SIGSTOP) != 0)
            return false;
        return QTest::qWaitFor([pid] { return allThreadsStopped(pid); }, kComesWithinMs);
    }
    void resume()
    {
        if (const qint64 pid = m_process.processId(); pid > 0)
            ::kill(pid_t(pid), SIGCONT);
    }
    // Ends it at once, as a crash or SIGKILL would.
    void kill()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(kComesWithinMs);
    }

private:
    // Whether no thread of the process runs: each is stopped, or gone.
    static bool allThreadsStopped(qint64 pid)
    {
        const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
        for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile stat(tasks.filePath(task + QStringLiteral("/stat")));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            // "tid (name) state ...": the name may hold spaces and parentheses.
            const QByteArray line = stat.readAll();
            const qsizetype nameEnd = line.lastIndexOf(')');
            const char state = nameEnd >= 0 && nameEnd + 2 < line.size() ? line.at(nameEnd + 2) : '?';
            if (state != 'T' && state != 't' && state != 'Z' && state != 'X')
                return false;
        }
        return true;
    }

    QString m_documents;
    QProcess m_process;
    QByteArray m_said;
};

// The services rows of a store and how many ids they have, read beside
// whoever has it open; -1 each when it cannot be read (yet).
inline std::pair<int, int> servicesIn(const QString& store)
{
    std::pair<int, int> counts { -1, -1 };
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    if (QFile::exists(store)
        && sqlite3_open_v2(QFile::encodeName(store).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "SELECT COUNT(*), COUNT(DISTINCT serverId) FROM services", -1, &select, nullptr) == SQLITE_OK
        && sqlite3_step(select) == SQLITE_ROW)
        counts = { sqlite3_column_int(select, 0), sqlite3_column_int(select, 1) };
    sqlite3_finalize(select);
    sqlite3_close(db);
    return counts;
}
