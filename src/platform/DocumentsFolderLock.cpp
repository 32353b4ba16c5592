#include "platform/DocumentsFolderLock.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <map>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

const QString DocumentsFolderLock::kFileName = QStringLiteral(".brindle-lock");

namespace {

// The lock files this process holds, by the file's identity (a folder named by
// two paths is one folder): the descriptor that holds the lock, and how many
// DocumentsFolderLock share it. A second descriptor of the same file would be
// refused the lock the first one holds.
struct Holding {
    int descriptor = -1;
    int holders = 0;
};

std::map<std::pair<dev_t, ino_t>, Holding>& holdings()
{
    static std::map<std::pair<dev_t, ino_t>, Holding> held;
    return held;
}

// The lock file, made when it is not there yet; read only when the folder or
// the file takes no write (a lock needs no write). -1 when neither opens.
int openLockFile(const QString& folder)
{
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(DocumentsFolderLock::kFileName));
    int descriptor = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0)
        descriptor = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    return descriptor;
}

int lockWithoutWaiting(int descriptor)
{
    int result;
    do
        result = ::flock(descriptor, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

} // namespace

DocumentsFolderLock::DocumentsFolderLock(const QString& folder)
{
    if (folder.isEmpty())
        return;
    const int descriptor = openLockFile(folder);
    if (descriptor < 0)
        return;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        ::close(descriptor);
        return;
    }
    const FileIdentity file { status.st_dev, status.st_ino };
    if (auto held = holdings().find(file); held != holdings().end()) {
        ::close(descriptor);
        ++held->second.holders;
        m_file = file;
        m_state = State::Held;
        return;
    }
    if (const int error = lockWithoutWaiting(descriptor); error != 0) {
        ::close(descriptor);
        // A file system that keeps no such locks cannot tell either way.
        m_state = error == EWOULDBLOCK ? State::HeldByAnotherCopy : State::NotLockable;
        return;
    }
    holdings()[file] = Holding { descriptor, 1 };
    m_file = file;
    m_state = State::Held;
}

DocumentsFolderLock::~DocumentsFolderLock()
{
    if (m_state != State::Held)
        return;
    const auto held = holdings().find(m_file);
    if (held == holdings().end() || --held->second.holders > 0)
        return;
    // Closing the last descriptor of the file lets the lock go.
    ::close(held->second.descriptor);
    holdings().erase(held);
}
