#include "platform/DocumentsFolderLock.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

const QString DocumentsFolderLock::kFileName = QStringLiteral(".brindle-lock");

// A lock file this process holds, by the file's identity (a folder named by
// two paths is one folder): the descriptor that holds the lock, the folder it
// was taken for, and the DocumentsFolderLock objects that share it. A second
// descriptor of the same file would be refused the lock the first one holds.
struct DocumentsFolderLock::Holding {
    QString folder;
    FileIdentity file {};
    int descriptor = -1;
    bool takenOver = false;
    std::vector<DocumentsFolderLock*> holders;
};

namespace {

// The folder as one text however it was named: absolute, without "." or "..".
QString folderKey(const QString& folder)
{
    return QDir::cleanPath(QDir(folder).absolutePath());
}

QByteArray lockPath(const QString& folder)
{
    return QFile::encodeName(QDir(folder).filePath(DocumentsFolderLock::kFileName));
}

// The lock file, made when it is not there yet; read only when the folder or
// the file takes no write (a lock needs no write). -1 when neither opens.
int openLockFile(const QString& folder)
{
    const QByteArray path = lockPath(folder);
    int descriptor = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0)
        descriptor = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    return descriptor;
}

std::optional<std::pair<dev_t, ino_t>> identityOf(int descriptor)
{
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return std::nullopt;
    return std::pair { status.st_dev, status.st_ino };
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

std::list<DocumentsFolderLock::Holding>& DocumentsFolderLock::holdings()
{
    static std::list<Holding> held;
    return held;
}

DocumentsFolderLock::Holding* DocumentsFolderLock::holdingOf(const FileIdentity& file)
{
    for (Holding& holding : holdings()) {
        if (holding.file == file)
            return &holding;
    }
    return nullptr;
}

DocumentsFolderLock::DocumentsFolderLock(const QString& folder)
{
    if (folder.isEmpty())
        return;
    const int descriptor = openLockFile(folder);
    if (descriptor < 0)
        return;
    const std::optional<FileIdentity> file = identityOf(descriptor);
    if (!file) {
        ::close(descriptor);
        return;
    }
    if (Holding* held = holdingOf(*file)) {
        ::close(descriptor);
        join(*held);
        return;
    }
    if (const int error = lockWithoutWaiting(descriptor); error != 0) {
        ::close(descriptor);
        // A file system that keeps no such locks cannot tell either way.
        m_state = error == EWOULDBLOCK ? State::HeldByAnotherCopy : State::NotLockable;
        return;
    }
    holdings().push_back(Holding { folderKey(folder), *file, descriptor, false, {} });
    join(holdings().back());
}

void DocumentsFolderLock::join(Holding& holding)
{
    holding.holders.push_back(this);
    m_holding = &holding;
    m_state = State::Held;
}

DocumentsFolderLock::~DocumentsFolderLock()
{
    if (!m_holding)
        return;
    std::vector<DocumentsFolderLock*>& holders = m_holding->holders;
    holders.erase(std::remove(holders.begin(), holders.end(), this), holders.end());
    if (!holders.empty())
        return;
    // Closing the last descriptor of the file lets the lock go.
    ::close(m_holding->descriptor);
    holdings().remove_if([this](const Holding& holding) { return &holding == m_holding; });
}

DocumentsFolderLock::State DocumentsFolderLock::recheck(const QString& folder)
{
    const QString key = folderKey(folder);
    const auto held = std::find_if(holdings().begin(), holdings().end(),
        [&key](const Holding& holding) { return holding.folder == key; });
    if (held == holdings().end())
        return State::NotLockable;
    Holding& holding = *held;
    if (holding.takenOver)
        return State::HeldByAnotherCopy;
    struct stat status {};
    if (::stat(lockPath(key).constData(), &status) == 0 && holdingOf({ status.st_dev, status.st_ino }))
        return State::Held;

    // The file this process locked is gone from the path, with the folder or
    // alone: whoever locks the file there now holds the folder.
    const int descriptor = openLockFile(key);
    if (descriptor < 0)
        return State::NotLockable;
    const std::optional<FileIdentity> file = identityOf(descriptor);
    if (!file || holdingOf(*file)) {
        ::close(descriptor);
        return file ? State::Held : State::NotLockable;
    }
    if (const int error = lockWithoutWaiting(descriptor); error != 0) {
        ::close(descriptor);
        if (error != EWOULDBLOCK)
            return State::NotLockable;
        holding.takenOver = true;
        // A handler may end a holder: each is taken before any is called.
        std::vector<std::function<void()>> handlers;
        for (const DocumentsFolderLock* holder : holding.holders) {
            if (holder->m_onTakenOver)
                handlers.push_back(holder->m_onTakenOver);
        }
        for (const auto& handler : handlers)
            handler();
        return State::HeldByAnotherCopy;
    }
    // The file locked before is no longer the folder's: its lock keeps no
    // one out.
    ::close(holding.descriptor);
    holding.descriptor = descriptor;
    holding.file = *file;
    return State::Held;
}
