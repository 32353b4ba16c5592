#pragma once
// One open connection to a store file, closed when it goes out of scope. The
// working store's is kept for the app's life by StoreConnection.

#include "foundation/SqliteStatement.h"

#include <QString>

#include <initializer_list>

struct sqlite3;

class SqliteConnection {
public:
    // How long a statement waits for a store that another process (a second
    // copy of the app on the same Documents folder, or any SQLite client) is
    // writing to, before it fails as busy. Such a writer holds the store's
    // write lock for the length of its transaction; a save that failed at
    // once would be lost to a lock of a moment.
    static constexpr int kBusyWaitMs = 5000;

    enum class Access {
        // Reading and writing (reading only when the file itself is write-protected).
        ReadWrite,
        ReadOnly,
        // Reading only, of a file taken not to change while it is open: no
        // lock is taken and no log is read or made beside it. A store in
        // write-ahead-log mode whose folder cannot be written can be read
        // only so: the log's index cannot be made there.
        ReadOnlyUnchanging,
    };

    // Opens an existing store file; never creates one.
    explicit SqliteConnection(const QString& path, Access access = Access::ReadWrite);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    bool isOpen() const { return db != nullptr; }
    // Whether writes are refused (opened to read only, or a write-protected file).
    bool isReadOnly() const;
    // Whether the store's content can be read: its schema is read once. A
    // store that another process holds past the busy wait counts as readable:
    // it can be read once that process lets it go.
    bool canRead() const;
    // Whether the store can be read and has a table of each name; true too
    // for a store that another process holds past the busy wait, as canRead.
    bool hasTables(std::initializer_list<const char*> names) const;
    // Switches the store to write-ahead logging; whether it is in that mode
    // then. A store that another process holds past the busy wait counts as
    // switched, as canRead counts it readable: it may be switched once that
    // process lets it go.
    bool useWriteAheadLog();
    // Closing leaves the write-ahead log as it is, rather than writing it back
    // into the store file: for a file that is no longer the store it was.
    void leaveLogOnClose();
    sqlite3* handle() const { return db; }
    // How long the next statements wait for a store that another process
    // holds (kBusyWaitMs until changed); 0 fails them at once.
    void setBusyWaitMs(int ms);

    // Runs SQL without results (statements without parameters only).
    bool exec(const char* sql);
    bool begin() { return exec("BEGIN IMMEDIATE"); }
    bool commit() { return exec("COMMIT"); }
    void rollback() { exec("ROLLBACK"); }
    // Whether a transaction is open.
    bool inTransaction() const;
    // The rows the last finished insert, update or delete changed.
    int changes() const;

private:
    sqlite3* db = nullptr;
};
