#include "foundation/SqliteConnection.h"

#include <QFile>
#include <sqlite3.h>

SqliteConnection::SqliteConnection(const QString& path)
{
    if (path.isEmpty())
        return;
    const QByteArray name = QFile::encodeName(path);
    if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        db = nullptr;
        return;
    }
    sqlite3_busy_timeout(db, kBusyWaitMs);
}

SqliteConnection::~SqliteConnection()
{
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
