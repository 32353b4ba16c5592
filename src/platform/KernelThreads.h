// The threads of this process as the kernel lists them (Linux's /proc), for
// work that must know a thread has really ended: not only that Qt has
// finished with it, but that it runs nothing more and holds nothing open.
// Elsewhere nothing is listed, and a thread counts as ended once it is not.
#pragma once

#include <QByteArrayView>
#include <QList>

class KernelThreads {
public:
    // The ids of every thread of the process now.
    static QList<int> ids();
    // Whether the thread of that id has ended: gone from the list, inside its
    // exit, or its id now another thread's (one not of that name).
    static bool hasEnded(int id, QByteArrayView name);
};
