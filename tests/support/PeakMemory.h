#pragma once
// The process's peak resident memory (VmHWM), which the kernel lowers on
// request to the memory resident now: what an operation cost at its worst is
// the peak after it less the peak just reset before it. The reset first gives
// the kernel back what the allocator holds free, so that memory an earlier
// operation freed is not counted as resident and then reused unseen.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace PeakMemory {

// The peak in KiB since the last reset; none when unknown.
inline std::optional<qint64> peakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return std::nullopt;
}

// Lowers the peak to the memory resident now; the reason when the kernel refuses.
inline QString reset()
{
    ::malloc_trim(0);
    const int file = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
    const bool reset = file >= 0 && ::write(file, "5", 1) == 1;
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    if (file >= 0)
        ::close(file);
    return reset ? QString() : reason;
}

} // namespace PeakMemory
