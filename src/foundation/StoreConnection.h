#pragma once
// The app's one connection to its working store. Every store operation used
// to open the store, do its work and close it again; a data source saved
// after each change then paid a new connection, its locks and its journal
// every time. The connection is now opened on first use and kept for the
// app's life, in write-ahead-log mode, so a save is one short transaction.
//
// It follows the store: a new store path (DatabaseHelper::setStorePath, the
// Documents folder) or another file at the path makes it open again, and a
// store that is gone closes it, so an operation on a missing store still
// finds none and gives its empty result.

class SqliteConnection;

class StoreConnection {
public:
    // The connection to the store at DatabaseHelper::storePath(); one that is
    // not open (isOpen() false) when there is no store or it cannot be opened.
    static SqliteConnection& get();
    // Closes the kept connection; the next use opens it again.
    static void close();
};
