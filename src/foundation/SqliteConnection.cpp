/*
 * Wraps one sqlite3 handle. The constructor either opens the handle or leaves it null, and every
 * other method checks for null first, so after a failed open each call answers false or 0, or does
 * nothing.
 */
#include "foundation/SqliteConnection.h"

#include <QFile>
#include <QSet>
#include <QUrl>
#include <sqlite3.h>

#include <algorithm>

SqliteConnection::SqliteConnection(const QString& path, Access access)
{
    // An empty path leaves db null: isOpen() is false and every query method answers false or 0.
    if (path.isEmpty())
        return;
    QByteArray name = QFile::encodeName(path);
    int flags = access == Access::ReadWrite ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    if (access == Access::ReadOnlyUnchanging) {
        // The immutable flag is read only from a URI, so the path becomes a percent-encoded file:
        // URI and SQLITE_OPEN_URI is added. The other modes pass the plain encoded name.
        name = QUrl::fromLocalFile(path).toEncoded() + "?immutable=1";
        flags |= SQLITE_OPEN_URI;
    }
    if (sqlite3_open_v2(name.constData(), &db, flags, nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 can return a handle even when it fails. Closing it releases that handle,
        // and resetting db marks the connection as not open.
        sqlite3_close(db);
        db = nullptr;
        return;
    }
    sqlite3_busy_timeout(db, kBusyWaitMs);
}

SqliteConnection::~SqliteConnection()
{
    // sqlite3_close accepts a null handle, so a connection that never opened closes without
    // effect.
    sqlite3_close(db);
}

bool SqliteConnection::exec(const char* sql)
{
    return db && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqliteConnection::inTransaction() const
{
    return db && sqlite3_get_autocommit(db) == 0;
}

int SqliteConnection::changes() const
{
    return db ? sqlite3_changes(db) : 0;
}

bool SqliteConnection::isReadOnly() const
{
    return db && sqlite3_db_readonly(db, "main") == 1;
}

bool SqliteConnection::canRead() const
{
    return hasTables({});
}

bool SqliteConnection::hasTables(std::initializer_list<const char*> names) const
{
    if (!db)
        return false;
    QSet<QByteArray> tables;
    const auto collect = [](void* found, int, char** values, char**) {
        static_cast<QSet<QByteArray>*>(found)->insert(QByteArray(values[0]));
        return 0;
    };
    // Masking with 0xFF reduces an extended result code to its primary code, so a code such as
    // SQLITE_BUSY_RECOVERY compares equal to SQLITE_BUSY.
    const int result = sqlite3_exec(db, "SELECT name FROM sqlite_master WHERE type = 'table'", collect, &tables, nullptr) & 0xFF;
    if (result == SQLITE_BUSY || result == SQLITE_LOCKED)
        return true;
    return result == SQLITE_OK
        && std::all_of(names.begin(), names.end(), [&](const char* name) { return tables.contains(name); });
}

bool SqliteConnection::useWriteAheadLog()
{
    if (!db)
        return false;
    // The pragma answers with the mode the store is in after it; a switch
    // that could not be made (no journal can be made beside the store to
    // write the change) fails, or leaves the mode as it was.
    QByteArray mode;
    const auto read = [](void* answer, int, char** values, char**) {
        *static_cast<QByteArray*>(answer) = QByteArray(values[0]);
        return 0;
    };
    const int result = sqlite3_exec(db, "PRAGMA journal_mode=WAL", read, &mode, nullptr) & 0xFF;
    if (result == SQLITE_BUSY || result == SQLITE_LOCKED)
        return true;
    // The answer is compared in lower case. A mode left unchanged, such as "delete", gives false.
    return result == SQLITE_OK && mode.toLower() == "wal";
}

void SqliteConnection::leaveLogOnClose()
{
    if (db)
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

void SqliteConnection::setBusyWaitMs(int ms)
{
    if (db)
        sqlite3_busy_timeout(db, ms);
}
