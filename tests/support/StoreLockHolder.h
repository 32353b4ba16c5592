// Another process holding the store's write lock, as a second copy of the app
// on the same Documents folder or any SQLite client would: the child program
// brindle_store_locker (tests/programs/StoreLocker.cpp), started on a store
// that the app has opened already (so that it is in write-ahead-log mode).
#pragma once

#include "support/Waits.h"

#include <QProcess>
#include <QString>
#include <QStringList>

class StoreLockHolder {
public:
    // Starts the child and waits until it holds the lock: for `holdMs`
    // milliseconds from then, or, with -1, until release(). Given `sql`, the
    // child writes it in the transaction it holds and commits it as it lets go.
    StoreLockHolder(const QString& program, const QString& store, int holdMs = -1, const QString& sql = QString())
    {
        QStringList arguments { store, QStringLiteral("immediate"), QString::number(holdMs) };
        if (!sql.isNull())
            arguments << sql;
        m_child.start(program, arguments);
        if (!m_child.waitForStarted(kComesWithinMs))
            return;
        while (!m_output.contains("locked\n") && m_child.waitForReadyRead(kComesWithinMs))
            m_output += m_child.readAllStandardOutput();
    }
    ~StoreLockHolder() { release(); }
    StoreLockHolder(const StoreLockHolder&) = delete;
    StoreLockHolder& operator=(const StoreLockHolder&) = delete;

    bool isHolding() const { return m_output.contains("locked\n"); }
    // What the child said on stderr when it could not take the lock.
    QString failure() { return QString::fromLocal8Bit(m_child.readAllStandardError()); }

    // Lets the lock go (at once, or when a timed hold is over) and waits for
    // the child to end; true when it let the lock go cleanly.
    bool release()
    {
        if (m_child.state() == QProcess::NotRunning)
            return m_child.exitStatus() == QProcess::NormalExit && m_child.exitCode() == 0;
        m_child.closeWriteChannel();
        if (!m_child.waitForFinished(kComesWithinMs)) {
            m_child.kill();
            m_child.waitForFinished(kComesWithinMs);
            return false;
        }
        return m_child.exitStatus() == QProcess::NormalExit && m_child.exitCode() == 0;
    }

private:
    QProcess m_child;
    QByteArray m_output;
};
