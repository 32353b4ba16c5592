/*
 * Keeps named blobs in tobrinTable of the app's one store, reached through StoreConnection::get.
 * Each method first checks that the connection is open, and gives false or an empty result when it
 * is not. Rows are matched by name for saving, loading and dropAsName, and by id for
 * deleteTobrinTable. Only saveTobrinTable wraps its work in a transaction, because it may run two
 * statements.
 */
#include "foundation/TobrinDatabaseHelper.h"

#include "foundation/DatabaseHelper.h"
#include "foundation/SqliteConnection.h"
#include "foundation/StoreConnection.h"

// IF NOT EXISTS makes a repeated run harmless.
const char* const TobrinDatabaseHelper::kCreateStatement =
    "CREATE TABLE IF NOT EXISTS tobrinTable (name TEXT, value BLOB, id INTEGER PRIMARY KEY  AUTOINCREMENT  NOT "
    "NULL  UNIQUE )";

TobrinDatabaseHelper& TobrinDatabaseHelper::getInstance()
{
    static TobrinDatabaseHelper instance;
    return instance;
}

QString TobrinDatabaseHelper::storePath() const
{
    return DatabaseHelper::storePath();
}

void TobrinDatabaseHelper::createMainTable()
{
    SqliteConnection& store = StoreConnection::get();
    if (!store.isOpen())
        return;
    bool readable = false;
    {
        // A statement that cannot be prepared is taken to mean the table is missing. The probe's
        // scope ends before exec creates the table.
        SqliteStatement count(store.handle(), "SELECT COUNT(*) FROM tobrinTable");
        readable = count.isValid();
    }
    if (!readable)
        store.exec(kCreateStatement);
}

bool TobrinDatabaseHelper::saveTobrinTable(const QString& name, const QByteArray& value)
{
    SqliteConnection& store = StoreConnection::get();
    if (!store.isOpen() || !store.begin())
        return false;
    // The row of the name is rewritten where it is, in one statement; a name
    // not yet saved gets a row.
    bool done = false;
    bool stored = false;
    {
        SqliteStatement update(store.handle(), "UPDATE tobrinTable SET value = ? WHERE name = ?");
        update.bindBlob(1, value);
        update.bindText(2, name);
        done = update.step() == SqliteStatement::Step::Done;
        // A completed update that touched no row means the name was never saved. For example, the
        // first save of a name changes 0 rows and goes on to the insert below.
        stored = done && store.changes() > 0;
    }
    if (done && !stored) {
        SqliteStatement insert(store.handle(), "INSERT INTO tobrinTable (name, value) values (?, ?)");
        insert.bindText(1, name);
        insert.bindBlob(2, value);
        done = insert.step() == SqliteStatement::Step::Done;
    }
    // The insert's success and the commit must both succeed for true. Otherwise the rollback
    // undoes a half-done save, including an update that already ran.
    if (done && store.commit())
        return true;
    // The earlier row of the name stays as it was.
    store.rollback();
    return false;
}

QByteArray TobrinDatabaseHelper::loadTobrinTable(const QString& name)
{
    SqliteConnection& store = StoreConnection::get();
    if (!store.isOpen())
        return QByteArray();
    SqliteStatement select(store.handle(), "SELECT name, value FROM tobrinTable WHERE name = ?");
    select.bindText(1, name);
    if (select.step() != SqliteStatement::Step::Row)
        return QByteArray();
    // Only the first matching row is read, and column 1 is the value. A missing name and a stored
    // NULL both give a null QByteArray.
    return select.columnBlob(1);
}

bool TobrinDatabaseHelper::deleteTobrinTable(int id)
{
    SqliteConnection& store = StoreConnection::get();
    if (!store.isOpen())
        return false;
    SqliteStatement remove(store.handle(), "DELETE FROM tobrinTable WHERE id = ?");
    remove.bindInt(1, id);
    // Done comes even when no row has the id, so true does not mean that a row was removed.
    return remove.step() == SqliteStatement::Step::Done;
}

bool TobrinDatabaseHelper::dropAsName(const QString& name)
{
    SqliteConnection& store = StoreConnection::get();
    if (!store.isOpen())
        return false;
    SqliteStatement remove(store.handle(), "DELETE FROM tobrinTable WHERE name = ?");
    remove.bindText(1, name);
    // Every row with the name is removed, not only the first one.
    return remove.step() == SqliteStatement::Step::Done;
}
