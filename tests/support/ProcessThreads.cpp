#include "ProcessThreads.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <optional>
#include <utility>

namespace {

// The kernel's flag for a task inside its exit. It is set as the thread enters
// the exit, before the kernel clears the thread's id word and so wakes a join:
// a joined thread always carries it, a thread still in its function never.
constexpr qulonglong kExiting = 0x4;

// A thread's name and its kernel flags, from its stat line
// ("tid (name) state ppid pgrp session tty tpgid flags ..."); the name may
// hold spaces and brackets, so it ends at the last ')'.
struct TaskStat {
    QByteArray name;
    qulonglong flags = 0;
};

std::optional<TaskStat> taskStat(const QString& path)
{
    QFile file(path);
    // A task that ends between the listing and the read has gone: no line.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = file.readAll();
    const qsizetype open = line.indexOf('(');
    const qsizetype close = line.lastIndexOf(')');
    if (open < 0 || close < open)
        return std::nullopt;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    constexpr int kFlagsField = 6;
    if (fields.size() <= kFlagsField)
        return std::nullopt;
    return TaskStat { line.mid(open + 1, close - open - 1), fields[kFlagsField].toULongLong() };
}

} // namespace

int threadsNamed(const QByteArray& name)
{
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const std::optional<TaskStat> stat = taskStat(tasks.filePath(task + QStringLiteral("/stat")));
        if (stat && stat->name == name && !(stat->flags & kExiting))
            ++count;
    }
    return count;
}

ThreadPeak::ThreadPeak(QByteArray name)
    : m_name(std::move(name))
    , m_most(threadsNamed(m_name))
{
    m_counter = std::thread([this] {
        while (!m_stop.load()) {
            const int now = threadsNamed(m_name);
            int most = m_most.load();
            while (now > most && !m_most.compare_exchange_weak(most, now)) {
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
}

ThreadPeak::~ThreadPeak()
{
    m_stop = true;
    m_counter.join();
}
