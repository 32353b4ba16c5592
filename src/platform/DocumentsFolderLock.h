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
#pragma once

#include <QString>

#include <sys/types.h>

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

    State state() const { return m_state; }

private:
    using FileIdentity = std::pair<dev_t, ino_t>;

    State m_state = State::NotLockable;
    FileIdentity m_file {};
};
