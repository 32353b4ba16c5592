// The app's one connection to its store: kept from operation to operation in
// write-ahead-log mode, following the store when its path changes or its
// file is deleted or replaced, waiting on a store that another process
// holds for a moment, and reading a store whose folder or file cannot be
// written.
#include "StoreTestFolder.h"
#include "support/StoreLockHolder.h"
#include "support/UnwritableFolder.h"

#include "foundation/SqliteConnection.h"
#include "foundation/SqliteStatement.h"
#include "foundation/StoreConnection.h"
#include "foundation/TobrinDatabaseHelper.h"

#include <QFile>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

namespace {

class StoreConnectionTest : public ::testing::Test {
protected:
    StoreTestFolder folder;
    TobrinDatabaseHelper& tables = TobrinDatabaseHelper::getInstance();
};

QString journalMode()
{
    SqliteStatement mode(StoreConnection::get().handle(), "PRAGMA journal_mode");
    return mode.step() == SqliteStatement::Step::Row ? mode.columnText(0) : QString();
}

} // namespace

TEST_F(StoreConnectionTest, OneConnectionServesEveryOperationInWriteAheadLogMode)
{
    ASSERT_TRUE(DatabaseHelper::ensureWorkingStore());
    ASSERT_TRUE(tables.saveTobrinTable(QStringLiteral("1_a"), QByteArray("one")));
    sqlite3* const first = StoreConnection::get().handle();
    ASSERT_TRUE(first);
    EXPECT_EQ(tables.loadTobrinTable(QStringLiteral("1_a")), QByteArray("one"));
    EXPECT_EQ(StoreConnection::get().handle(), first);
    EXPECT_EQ(journalMode(), QStringLiteral("wal"));
    // Another connection, as a restart would make, sees what was committed.
    EXPECT_EQ(folder.countRows("SELECT COUNT(*) FROM tobrinTable WHERE name = '1_a'"), 1);
}

TEST_F(StoreConnectionTest, TheConnectionFollowsTheStore)
{
    ASSERT_TRUE(DatabaseHelper::ensureWorkingStore());
    ASSERT_TRUE(tables.saveTobrinTable(QStringLiteral("1_a"), QByteArray("first store")));

    // Another path: another store.
    QTemporaryDir other;
    const QString otherStore = other.filePath(QStringLiteral("portalDB.sqlite"));
    generatePortalDb(otherStore);
    DatabaseHelper::setStorePath(otherStore);
    EXPECT_TRUE(tables.loadTobrinTable(QStringLiteral("1_a")).isNull());
    DatabaseHelper::setStorePath(QString());
    EXPECT_EQ(tables.loadTobrinTable(QStringLiteral("1_a")), QByteArray("first store"));

    // The file deleted: no store, and nothing written goes anywhere.
    ASSERT_TRUE(tables.saveTobrinTable(QStringLiteral("1_b"), QByteArray("in the log only")));
    ASSERT_TRUE(QFile::remove(folder.workingStore()));
    EXPECT_TRUE(tables.loadTobrinTable(QStringLiteral("1_a")).isNull());
    EXPECT_FALSE(tables.saveTobrinTable(QStringLiteral("1_c"), QByteArray("x")));

    // A fresh copy at the path is read as it is: what went to the deleted
    // file, its log included, does not come back.
    ASSERT_TRUE(DatabaseHelper::ensureWorkingStore());
    EXPECT_TRUE(tables.loadTobrinTable(QStringLiteral("1_b")).isNull());
    EXPECT_TRUE(tables.saveTobrinTable(QStringLiteral("1_d"), QByteArray("new store")));
    EXPECT_EQ(folder.countRows("SELECT COUNT(*) FROM tobrinTable"), 1);
}

TEST_F(StoreConnectionTest, ASaveWaitsForAnotherProcessThatHoldsTheStoreForAMoment)
{
    ASSERT_TRUE(DatabaseHelper::ensureWorkingStore());
    ASSERT_TRUE(tables.saveTobrinTable(QStringLiteral("1_a"), QByteArray("before")));
    // Held for a fraction of the store's busy wait from the moment it is taken.
    StoreLockHolder lock(QStringLiteral(BRINDLE_STORE_LOCKER_PATH), folder.workingStore(), 300);
    ASSERT_TRUE(lock.isHolding()) << lock.failure().toStdString();
    EXPECT_TRUE(tables.saveTobrinTable(QStringLiteral("1_a"), QByteArray("during")));
    EXPECT_TRUE(lock.release());
    EXPECT_EQ(folder.countRows("SELECT COUNT(*) FROM tobrinTable WHERE name = '1_a' AND value = CAST('during' AS BLOB)"), 1);
}

// The folder taken from under this copy while it runs (its files removed, and
// the lock with them) and another copy launched there: the store at the path
// is that copy's, and the log beside it the one it is writing. This copy, on
// finding its store gone, lets its connection go and clears what it takes for
// its own leftover log; that copy's live log stays, so what that copy saves is
// kept, and both read and write the one store through the one log.
TEST_F(StoreConnectionTest, AnotherCopysLiveLogAtThePathIsNeverTakenForALeftover)
{
    const struct {
        const char* name;
        bool movedOver;
    } cases[] = {
        { "a new store made at the path", false },
        { "a new store moved over the path", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreConnection::close();
        const QString store = folder.workingStore();
        for (const QString& file : { store, store + QStringLiteral("-wal"), store + QStringLiteral("-shm") })
            QFile::remove(file);
        ASSERT_TRUE(DatabaseHelper::ensureWorkingStore());
        ASSERT_TRUE(tables.saveTobrinTable(QStringLiteral("1_a"), QByteArray("this copy's")));

        // The folder's files removed under the open connection.
        for (const QString& file : { store, store + QStringLiteral("-wal"), store + QStringLiteral("-shm") })
            ASSERT_TRUE(QFile::remove(file));
        // The other copy's store, in write-ahead-log mode as the app leaves it.
        const QString made = c.movedOver ? folder.documents() + QStringLiteral("/other.sqlite") : store;
        generatePortalDb(made);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(made).constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        if (c.movedOver) {
            ASSERT_TRUE(QFile::rename(made, store));
        }
        StoreLockHolder otherCopy(QStringLiteral(BRINDLE_STORE_LOCKER_PATH), store, -1,
            QStringLiteral("INSERT INTO tobrinTable (name, value) VALUES ('1_b', CAST('the other copy''s' AS BLOB))"));
        ASSERT_TRUE(otherCopy.isHolding()) << otherCopy.failure().toStdString();

        // This copy's next operation finds its store gone.
        EXPECT_TRUE(tables.loadTobrinTable(QStringLiteral("1_a")).isNull());

        // The other copy saves: this copy sees it, and its own save goes in
        // after it.
        EXPECT_TRUE(otherCopy.release());
        EXPECT_EQ(tables.loadTobrinTable(QStringLiteral("1_b")), QByteArray("the other copy's"));
        EXPECT_TRUE(tables.saveTobrinTable(QStringLiteral("1_c"), QByteArray("this copy's, later")));
        StoreConnection::close();
        EXPECT_EQ(folder.countRows("SELECT COUNT(*) FROM tobrinTable WHERE name IN ('1_b', '1_c')"), 2);
        EXPECT_EQ(folder.countRows("SELECT COUNT(*) FROM pragma_integrity_check WHERE integrity_check = 'ok'"), 1);
    }
}

// A store whose folder takes no file (its log and the log's index cannot be
// made beside it), and one whose file itself is write-protected: both are
// read and refuse writes, and the connection tells which refused.
TEST_F(StoreConnectionTest, AStoreThatTakesNoWriteIsReadAndSaysWhetherItsFolderOrTheFileRefuses)
{
    const struct {
        const char* name;
        bool folder;
        StoreConnection::Access access;
    } cases[] = {
        { "the folder takes no file", true, StoreConnection::Access::ReadOnlyFolder },
        { "the file takes no write", false, StoreConnection::Access::ReadOnlyFile },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreConnection::close();
        QFile::remove(folder.workingStore());
        ASSERT_TRUE(DatabaseHelper::ensureWorkingStore());
        ASSERT_TRUE(tables.saveTobrinTable(QStringLiteral("1_a"), QByteArray("saved before")));
        // The app quits: its log and the log's index go with its connection.
        StoreConnection::close();
        ASSERT_FALSE(QFile::exists(folder.workingStore() + QStringLiteral("-wal")));
        ASSERT_FALSE(QFile::exists(folder.workingStore() + QStringLiteral("-shm")));

        std::optional<UnwritableFolder> documents;
        std::optional<UnwritableFile> store;
        if (c.folder)
            documents.emplace(folder.documents());
        else
            store.emplace(folder.workingStore());
        if (documents ? !documents->isUnwritable() : !store->isUnwritable())
            GTEST_SKIP() << "the store cannot be made unwritable here";
        EXPECT_EQ(tables.loadTobrinTable(QStringLiteral("1_a")), QByteArray("saved before"));
        EXPECT_EQ(StoreConnection::access(), c.access);
        EXPECT_FALSE(tables.saveTobrinTable(QStringLiteral("1_b"), QByteArray("refused")));
        EXPECT_TRUE(tables.loadTobrinTable(QStringLiteral("1_b")).isNull());
        StoreConnection::close();
    }
}
