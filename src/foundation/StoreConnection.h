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
//
// A store in a folder that cannot be written (the log and its index cannot
// be made beside it) cannot be opened in write-ahead-log mode; it is then
// opened to be read only, so that what it holds (the user's sign-up among it)
// is still read, and every write fails. A store file that is itself
// write-protected is read the same way. The two are told apart, since the
// user mends them in different places. Such a connection stays read only
// while the file is the same, though the user may mend the folder or the file
// meanwhile; reopenIfReadOnly looks again.
//
// A store that is not in write-ahead-log mode yet (the shipped store before
// its first open, one the sqlite3 shell made) is switched at its opening; in a
// folder that takes no new file the switch fails, as would every write, and
// the store is read only as above.
//
// The store is this copy's only while its Documents folder is: a copy that
// held the folder at its launch and finds another copy holding it now (the
// folder or its lock file was removed meanwhile, and a launch there made its
// own) leaves the store alone from then on, whatever changed under it: no
// connection, no log removed, no store put in its place.
//
// An empty file at the path counts as no store: it holds nothing, and is
// never opened (SQLite would take it for a new database and write into it).
// A database without the store's tables is no store either: it cannot be
// read as one, and nothing is written into it.

#include <QString>

class SqliteConnection;

class StoreConnection {
public:
    enum class Access {
        None,            // no store, or one that cannot be read
        ReadOnlyFolder,  // read, but every write fails: its folder takes no new file
        ReadOnlyFile,    // read, but every write fails: the file itself takes no write
        ReadWrite,
    };

    // The connection to the store at DatabaseHelper::storePath(); one that is
    // not open (isOpen() false) when there is no store or it cannot be read.
    static SqliteConnection& get();
    // What the connection to the store at the path can do; opens it when needed.
    static Access access();
    // Opens the store again when the kept connection reads only, so that a
    // folder or a file that takes writes by now is written; what the
    // connection can do then. A connection that writes is left as it is.
    static Access reopenIfReadOnly();
    // Closes the kept connection; the next use opens it again.
    static void close();

    // Whether another copy of the app holds the folder of the store now, which
    // this one held: the store is left to it, and is not opened.
    static bool isLeftToAnotherCopy();

    // Whether there is no store at the path: no file, or an empty one.
    static bool isMissing(const QString& path);
    // Removes an empty file at the path, and the log left beside it, so that
    // a store can be put in its place; a connection to it goes first. True
    // when nothing is at the path now; false when a file that is not empty is
    // there (left as it is), the empty one could not be removed, or the folder
    // is another copy's now (nothing of it is touched).
    static bool clearEmptyStore(const QString& path);
};
