// One copy of the app per Documents folder. Two copies on one folder would
// both seed a new store, and each would take the other's live log beside an
// emptied or removed store for one left over, and remove it. A copy holds this
// lock on the folder for its life, and a launch that finds it held by another
// process does not start.
//
// The lock is the kernel's advisory lock (flock) on a small file in the folder,
// ".brindle-lock". The kernel lets it go with the process however the process
// ends, so a copy that was killed or crashed never locks the next launch out,
// and the file it leaves behind means nothing. (QLockFile, the other choice,
// writes its holder's process id into the file and takes a lock over when that
// process no longer runs: a guess that a reused id can make wrong, and a lock
// that one process cannot take twice.) The file is opened close-on-exec, so
// that no program the app starts keeps the lock after the app is gone.
//
// The lock belongs to the process: the same folder locked again in the same
// process (a restart of the app inside one process, as the tests do it) shares
// the lock already held, which goes with the last holder.
//
// A folder in which the lock file can be neither made nor opened (a folder
// that takes no write, before any launch made the file) is not locked: the
// launch goes on and says what it says of such a folder.
//
// A lock held on a file that is no longer at the folder's path holds nothing:
// the user may remove the folder, or the lock file alone, while the app runs,
// and a launch there then makes a new file and takes its lock. So before a
// copy treats the store as its own it asks again (recheck): the lock file at
// the path must be the one it holds, or it takes that file's lock anew when
// nobody holds it. When another copy holds it, the folder is that copy's for
// good: the holders are told once, and every later recheck says so.
#pragma once

#include <QString>

#include <sys/types.h>

#include <functional>
#include <list>
#include <utility>

class DocumentsFolderLock {
public:
    enum class State {
        Held,                // this process holds the folder
        HeldByAnotherCopy,   // another process holds it
        NotLockable,         // no lock file could be made or opened there, or none is named
    };

    static const QString kFileName;  // ".brindle-lock"

    // Takes the lock of the folder at once, or finds it held; never waits.
    explicit DocumentsFolderLock(const QString& folder);
    ~DocumentsFolderLock();
    DocumentsFolderLock(const DocumentsFolderLock&) = delete;
    DocumentsFolderLock& operator=(const DocumentsFolderLock&) = delete;

    // What the lock was at its taking; recheck says what it is now.
    State state() const { return m_state; }

    // Whether this process still holds the folder, asked before anything of
    // the folder is treated as its own: Held when the lock file at the path
    // is the one it holds, or when it has just taken the lock of the file
    // there (none holding it); HeldByAnotherCopy when another process holds
    // that file, from then on; NotLockable when this process holds no lock on
    // the folder (none was taken, or none could be) or none can be taken there
    // now (no folder at the path).
    static State recheck(const QString& folder);
    // Called once, when a recheck first finds the folder held by another copy.
    void setOnTakenOver(std::function<void()> handler) { m_onTakenOver = std::move(handler); }

private:
    using FileIdentity = std::pair<dev_t, ino_t>;
    struct Holding;

    static std::list<Holding>& holdings();
    static Holding* holdingOf(const FileIdentity& file);
    void join(Holding& holding);

    State m_state = State::NotLockable;
    Holding* m_holding = nullptr;
    std::function<void()> m_onTakenOver;
};
