// A folder in which nothing can be made, as a read-only Documents folder is
// for the app: the files already in it can still be written, but no file can
// be added beside them (a store's log and its index among them). For a user
// other than root the folder's mode does it; root writes through any mode, so
// for root the folder gets the file system's immutable attribute (chattr +i),
// which forbids new entries even to root. A probe file shows whether either
// worked; where neither can be set (a file system without the attribute, a
// user without the right to set it) the folder stays writable and the test
// says so. Writable again when it goes.
//
// UnwritableFile does the same to one file, whose folder stays writable: a
// write-protected store file.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace unwritable {

inline void setImmutable(const QByteArray& path, bool on)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return;
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    ::close(fd);
}

} // namespace unwritable

class UnwritableFolder {
public:
    explicit UnwritableFolder(const QString& path)
        : m_path(QFile::encodeName(path))
    {
        ::chmod(m_path.constData(), 0555);
        if (canMakeFile())
            unwritable::setImmutable(m_path, true);
    }
    ~UnwritableFolder()
    {
        unwritable::setImmutable(m_path, false);
        ::chmod(m_path.constData(), 0700);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    bool isUnwritable() const { return !canMakeFile(); }

private:
    bool canMakeFile() const
    {
        const QByteArray probe = m_path + "/.probe";
        const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0)
            return false;
        ::close(fd);
        ::unlink(probe.constData());
        return true;
    }

    QByteArray m_path;
};

class UnwritableFile {
public:
    explicit UnwritableFile(const QString& path)
        : m_path(QFile::encodeName(path))
    {
        ::chmod(m_path.constData(), 0444);
        if (canWrite())
            unwritable::setImmutable(m_path, true);
    }
    ~UnwritableFile()
    {
        unwritable::setImmutable(m_path, false);
        ::chmod(m_path.constData(), 0600);
    }
    UnwritableFile(const UnwritableFile&) = delete;
    UnwritableFile& operator=(const UnwritableFile&) = delete;

    bool isUnwritable() const { return !canWrite(); }

private:
    // Opening to write changes nothing in the file.
    bool canWrite() const
    {
        const int fd = ::open(m_path.constData(), O_WRONLY);
        if (fd < 0)
            return false;
        ::close(fd);
        return true;
    }

    QByteArray m_path;
};
