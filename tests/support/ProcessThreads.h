// The threads of this process as the kernel lists them, so that a test can
// see that a thread has really ended, whatever the code under test believes.
#pragma once

#include <QByteArray>

// How many threads of this process carry the name and have not yet left:
// right after a join the kernel may still list the joined thread for a
// moment, and that thread is not counted, while one that has not called its
// exit yet always is.
int threadsNamed(const QByteArray& name);
