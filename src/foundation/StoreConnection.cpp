// Keeping the connection, and noticing when the store under it has changed.

#include "foundation/StoreConnection.h"

#include "foundation/DatabaseHelper.h"
#include "foundation/SqliteConnection.h"
#include "platform/DocumentsFolderLock.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using FileIdentity = std::pair<dev_t, ino_t>;

struct Kept {
    QString path;
    FileIdentity identity {};
    std::unique_ptr<SqliteConnection> connection;
    StoreConnection::Access access = StoreConnection::Access::None;
};

Kept& kept()
{
    static Kept store;
    return store;
}

// The tables of every store the app has made; a database without them is
// another program's file, or one whose copy never came whole.
constexpr std::initializer_list<const char*> kStoreTables = { "services", "groups", "settings" };

// The store file at the path; none when there is no file, or only an empty
// one: a copy cut short by a full disk, or a file a tool truncated. An empty
// file is never opened, since opening it would write a database header into
// it and leave a database without the store's tables.
std::optional<FileIdentity> identityOf(const QString& path)
{
    struct stat status {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0 || status.st_size == 0)
        return std::nullopt;
    return FileIdentity { status.st_dev, status.st_ino };
}

// Byte 128 of a log's index: every connection that reads the log holds a
// shared lock on it from the moment it opens the index until it lets the
// index go (SQLite's "DMS" lock, part of the file format's locking rules).
constexpr off_t kIndexInUseByte = 128;

// The store file was deleted, replaced or emptied under the connection: the
// log and its index at the path belong to a file that is gone, and would be
// read into whatever file comes to the path next. Unless a connection has
// them open: then they are the live log of the store at the path now, which
// another copy made there once the folder was taken from under this one, and
// removing them would lose what that copy saved and let two writers in.
// Whether one does is asked of the index's own lock: an exclusive lock on its
// byte is granted only when no connection holds it, and, held over both
// removals, keeps a connection from opening the index meanwhile. The lock is
// one of the open file (not of the process), so it is refused by this
// process's own connections too, and closing it lets go of nothing of theirs.
// An index that cannot be opened to be locked (none there, or one this process
// may not write) tells nothing, and the log goes as before: a log nobody reads
// has no index open.
void removeLeftoverLog(const QString& path)
{
    const QByteArray indexPath = QFile::encodeName(path + QStringLiteral("-shm"));
    const int index = ::open(indexPath.constData(), O_RDWR | O_CLOEXEC);
    if (index >= 0) {
        struct flock inUse {};
        inUse.l_type = F_WRLCK;
        inUse.l_whence = SEEK_SET;
        inUse.l_start = kIndexInUseByte;
        inUse.l_len = 1;
        int result;
        do
            result = ::fcntl(index, F_OFD_SETLK, &inUse);
        while (result != 0 && errno == EINTR);
        if (result != 0 && (errno == EAGAIN || errno == EACCES)) {
            ::close(index);
            return;
        }
    }
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    if (index >= 0)
        ::close(index);
}

// Lets the connection go without writing its log into the file at its path,
// which may be another's: an emptied file would get part of a store, and
// another copy's store a log it did not write.
void leaveConnection()
{
    if (kept().connection)
        kept().connection->leaveLogOnClose();
    StoreConnection::close();
}

void dropConnection(const QString& path)
{
    leaveConnection();
    removeLeftoverLog(path);
}

// Whether another copy of the app holds the store's folder now, which this
// process held at its launch: the folder or its lock file was removed while
// it ran, and a copy launched there since. The store at the path, and the log
// beside it, are then that copy's, however they changed under this one.
bool takenByAnotherCopy(const QString& path)
{
    return !path.isEmpty()
        && DocumentsFolderLock::recheck(QFileInfo(path).absolutePath()) == DocumentsFolderLock::State::HeldByAnotherCopy;
}

// The store to read and write, in write-ahead-log mode. Readers then never
// wait for a writer, and a commit is one append to the log. Synced at
// checkpoints rather than at every commit: a commit survives the app being
// killed, though not the phone losing power in the moment after it; the store
// stays whole either way. Null when the store cannot be read so.
std::unique_ptr<SqliteConnection> openToWrite(const QString& path)
{
    auto connection = std::make_unique<SqliteConnection>(path);
    // A file that is not the app's store is left as it is: the log mode
    // would be written into it.
    if (!connection->isOpen() || !connection->hasTables(kStoreTables))
        return nullptr;
    // A store in another journal mode (the shipped store before its first
    // open, one the sqlite3 shell made) whose folder takes no new file cannot
    // be switched, and would take no write either: it is read only.
    if (!connection->useWriteAheadLog())
        return nullptr;
    connection->exec("PRAGMA synchronous=NORMAL");
    if (!connection->canRead())
        return nullptr;
    return connection;
}

// The store to read only: plainly while its log and the log's index are
// there to be read, else as a file that does not change. Null when it cannot
// be read at all.
std::unique_ptr<SqliteConnection> openToRead(const QString& path)
{
    for (const auto access : { SqliteConnection::Access::ReadOnly, SqliteConnection::Access::ReadOnlyUnchanging }) {
        auto connection = std::make_unique<SqliteConnection>(path, access);
        if (connection->isOpen() && connection->hasTables(kStoreTables))
            return connection;
    }
    return nullptr;
}

// Why a store is read only. A file that takes writes is read only because
// its folder takes no log beside it. Asked of the system rather than read from
// the file's mode: root writes through any mode, but not through the
// immutable attribute.
StoreConnection::Access readOnlyAccess(const QString& path)
{
    const bool fileTakesWrites = ::access(QFile::encodeName(path).constData(), W_OK) == 0;
    return fileTakesWrites ? StoreConnection::Access::ReadOnlyFolder : StoreConnection::Access::ReadOnlyFile;
}

SqliteConnection& notOpen()
{
    static SqliteConnection none { QString() };
    return none;
}

}

SqliteConnection& StoreConnection::get()
{
    Kept& store = kept();
    const QString path = DatabaseHelper::storePath();
    // Before the store at the path is taken for this process's own, changed
    // or not: from then on it is left alone.
    if (takenByAnotherCopy(path)) {
        leaveConnection();
        return notOpen();
    }
    const std::optional<FileIdentity> identity = identityOf(path);
    if (store.connection && (!identity || path != store.path || *identity != store.identity)) {
        if (path == store.path)
            dropConnection(path);
        else
            close();
    }
    if (!identity)
        return notOpen();
    if (!store.connection) {
        std::unique_ptr<SqliteConnection> connection = openToWrite(path);
        if (!connection)
            connection = openToRead(path);
        if (!connection)
            return notOpen();
        const Access access = connection->isReadOnly() ? readOnlyAccess(path) : Access::ReadWrite;
        store = Kept { path, *identity, std::move(connection), access };
    }
    // Operations do not nest, so a transaction open here is one an operation
    // broke off inside: it must not hold the next operation in it.
    if (store.connection->inTransaction())
        store.connection->rollback();
    return *store.connection;
}

StoreConnection::Access StoreConnection::access()
{
    return get().isOpen() ? kept().access : Access::None;
}

bool StoreConnection::isMissing(const QString& path)
{
    return !identityOf(path);
}

bool StoreConnection::isLeftToAnotherCopy()
{
    return takenByAnotherCopy(DatabaseHelper::storePath());
}

bool StoreConnection::clearEmptyStore(const QString& path)
{
    if (takenByAnotherCopy(path))
        return false;
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return true;
    if (status.st_size != 0)
        return false;
    if (kept().path == path)
        dropConnection(path);
    else
        removeLeftoverLog(path);
    return QFile::remove(path);
}

StoreConnection::Access StoreConnection::reopenIfReadOnly()
{
    const Access was = access();
    if (was != Access::ReadOnlyFolder && was != Access::ReadOnlyFile)
        return was;
    close();
    return access();
}

void StoreConnection::close()
{
    kept() = Kept {};
}
