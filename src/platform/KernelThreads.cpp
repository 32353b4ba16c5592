#include "platform/KernelThreads.h"

#include <QByteArray>

#include <cerrno>
#include <cstdio>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The kernel's flag for a task inside its exit: from the moment it is set
// the thread runs no code of the process's again.
constexpr unsigned long long kExiting = 0x4;

// A thread's stat line: "tid (name) state ppid pgrp session tty tpgid flags ..."
QByteArray statLine(int id)
{
    char path[48];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/stat", id);
    const int file = ::open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return {};
    char buffer[512];
    qsizetype length = 0;
    for (;;) {
        const ssize_t got = ::read(file, buffer + length, sizeof buffer - length);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        length += got;
        if (length == qsizetype(sizeof buffer))
            break;
    }
    ::close(file);
    return QByteArray(buffer, length);
}

} // namespace

QList<int> KernelThreads::ids()
{
    QList<int> found;
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks)
        return found;
    while (const dirent* entry = ::readdir(tasks)) {
        bool number = false;
        const int id = QByteArrayView(entry->d_name).toInt(&number);
        if (number)
            found.append(id);
    }
    ::closedir(tasks);
    return found;
}

bool KernelThreads::hasEnded(int id, QByteArrayView name)
{
    const QByteArray line = statLine(id);
    // The name may hold spaces and brackets: it ends at the last ')'.
    const qsizetype open = line.indexOf('(');
    const qsizetype close = line.lastIndexOf(')');
    if (open < 0 || close < open)
        return true;
    if (QByteArrayView(line).sliced(open + 1, close - open - 1) != name)
        return true;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    constexpr int kFlagsField = 6;
    return fields.size() <= kFlagsField || (fields[kFlagsField].toULongLong() & kExiting) != 0;
}
