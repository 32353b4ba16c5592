// Keeping the connection, and noticing when the store under it has changed.

#include "foundation/StoreConnection.h"

#include "foundation/DatabaseHelper.h"
#include "foundation/SqliteConnection.h"

#include <QFile>

#include <memory>
#include <optional>
#include <utility>

#include <sys/stat.h>

namespace {

using FileIdentity = std::pair<dev_t, ino_t>;

struct Kept {
    QString path;
    FileIdentity identity {};
    std::unique_ptr<SqliteConnection> connection;
};

Kept& kept()
{
    static Kept store;
    return store;
}

std::optional<FileIdentity> identityOf(const QString& path)
{
    struct stat status {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileIdentity { status.st_dev, status.st_ino };
}

// The store file was deleted or replaced under the connection, which then
// could not write its log back into it: the log and its index at the path
// belong to a file that is gone, and would be read into whatever file comes
// to the path next.
void removeLeftoverLog(const QString& path)
{
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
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
    const std::optional<FileIdentity> identity = identityOf(path);
    if (store.connection && (!identity || path != store.path || *identity != store.identity)) {
        const bool fileGone = path == store.path;
        close();
        if (fileGone)
            removeLeftoverLog(path);
    }
    if (!identity)
        return notOpen();
    if (!store.connection) {
        auto connection = std::make_unique<SqliteConnection>(path);
        if (!connection->isOpen())
            return notOpen();
        // Readers then never wait for a writer, and a commit is one append to
        // the log. Synced at checkpoints rather than at every commit: a commit
        // survives the app being killed, though not the phone losing power in
        // the moment after it; the store stays whole either way.
        connection->exec("PRAGMA journal_mode=WAL");
        connection->exec("PRAGMA synchronous=NORMAL");
        store = Kept { path, *identity, std::move(connection) };
    }
    // Operations do not nest, so a transaction open here is one an operation
    // broke off inside: it must not hold the next operation in it.
    if (store.connection->inTransaction())
        store.connection->rollback();
    return *store.connection;
}

void StoreConnection::close()
{
    kept() = Kept {};
}
