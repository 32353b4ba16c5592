#pragma once
// When changed data sources reach the store. A permanent data source was
// written whole after every change, so a loop of a thousand inserts was a
// thousand writes of a growing table. While a command list runs, a changed
// table now waits and is written once, when the outermost list ends: a
// process killed in the middle of a list loses at most the changes of that
// list. What waits is also written before any table is read from the store,
// when a service ends and when the app quits.
//
// A table that cannot be written (another process holds the store's write
// lock past the store's busy wait, or the store cannot be written at all)
// goes on waiting and is tried again at the next of those moments; the user
// is told at once, in the app's window. A run waits on a held store once in
// all (NorvikCommandBudget::StoreWait), not at each of its save points. A
// quit that would lose such a table is held back (QuitGuard) until it is
// written or the user chooses to leave without it; while the user has yet to
// choose, a further quit changes nothing.
//
// The waiting tables are known by their stored name, one table to a name:
// the user was told their rows will be saved later, so a table of that name
// read meanwhile (the service opened again) is read from them, not from the
// store's older rows, and the table that changes after it takes its place.
// While a table waits it is live (NorvikLiveTables), so a copy of its service
// that reads it meanwhile takes the waiting table itself, which then waits
// once with every copy's changes; the waiting rows are read by a table that
// does not take it (a copy of another version, whose fields differ).

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class NorvikDataSource;

class NorvikDataSourceSaver {
public:
    // What the user is told when changes could not be written, and at a quit
    // that would lose them.
    static inline const QString kTitle = QStringLiteral("خطا");
    static inline const QString kNotSavedMessage = QStringLiteral(
        "اطلاعات واردشده ذخیره نشد؛ برنامه دیگری پرونده اطلاعات برنامه را در دست دارد یا پوشه اسناد برنامه "
        "قابل نوشتن نیست. این اطلاعات نگه داشته می‌شود و بار دیگر ذخیره خواهد شد.");
    static inline const QString kOkButton = QStringLiteral("تایید");
    static inline const QString kQuitNotSavedMessage = QStringLiteral(
        "اطلاعات واردشده هنوز ذخیره نشده است؛ برنامه دیگری پرونده اطلاعات برنامه را در دست دارد یا پوشه اسناد "
        "برنامه قابل نوشتن نیست. اگر اکنون خارج شوید، این اطلاعات از دست می‌رود.");
    static inline const QString kStayButton = QStringLiteral("ماندن در برنامه");
    static inline const QString kQuitAnywayButton = QStringLiteral("خروج بدون ذخیره");

    // Held by every command list while it runs; the last one to end writes
    // what waits.
    class ListRun {
    public:
        ListRun();
        ~ListRun();
        ListRun(const ListRun&) = delete;
        ListRun& operator=(const ListRun&) = delete;
    };

    // Whether a command list is running, so that a save waits for its end.
    static bool isWaiting();
    // Keeps the data source until what waits is written, in the place of a
    // table of its stored name that waits already.
    static void wait(const std::shared_ptr<NorvikDataSource>& dataSource);
    // The saved form of the table that waits under the stored name, which
    // is newer than the store's; null when none waits.
    static QByteArray waitingRows(const QString& storedName);
    // A save made at once that failed: the table waits like a changed one,
    // and the user is told.
    static void keepUnsaved(const std::shared_ptr<NorvikDataSource>& dataSource);
    // Writes every waiting table now. True when none is left waiting; false
    // when one could not be written, which the user is then told.
    static bool saveWaiting();
    // Whether any table waits to be written.
    static bool hasWaiting();

    // Forgets what waits, as a new process would.
    static void resetForTesting();

private:
    // Writes the waiting tables in their order and stops at the first that
    // fails: it and those after it go on waiting. True when none is left.
    static bool writeWaiting();
    static void tellNotSaved();
    // The quit check (QuitGuard).
    static bool mayQuit(const std::function<void()>& quit);
    static void saveAtQuit();
    static void watchQuit();
};
