// The threads of this process as the kernel lists them, so that a test can
// see that a thread has really ended, whatever the code under test believes.
#pragma once

#include <QByteArray>

// How many threads of this process carry the name.
int threadsNamed(const QByteArray& name);
