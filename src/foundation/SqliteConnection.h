#pragma once
// One open connection to a store file, closed when it goes out of scope. The
// working store's is kept for the app's life by StoreConnection.

#include "foundation/SqliteStatement.h"

#include <QString>

struct sqlite3;

class SqliteConnection {
public:
    // Opens an existing store file for reading and writing; never creates one.
    explicit SqliteConnection(const QString& path);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    bool isOpen() const { return db != nullptr; }
    sqlite3* handle() const { return db; }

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
