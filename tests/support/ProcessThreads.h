// The threads of this process as the kernel lists them, so that a test can
// see that a thread has really ended, whatever the code under test believes.
#pragma once

#include <QByteArray>

#include <atomic>
#include <thread>

// How many threads of this process carry the name and have not yet left:
// right after a join the kernel may still list the joined thread for a
// moment, and that thread is not counted, while one that has not called its
// exit yet always is.
int threadsNamed(const QByteArray& name);

// The most threads of the name counted at once while it stands. A thread of
// its own counts them over and over, so that a moment between two looks of
// the test's own loop is seen too.
class ThreadPeak {
public:
    explicit ThreadPeak(QByteArray name);
    ~ThreadPeak();
    ThreadPeak(const ThreadPeak&) = delete;
    ThreadPeak& operator=(const ThreadPeak&) = delete;

    int most() const { return m_most.load(); }

private:
    const QByteArray m_name;
    std::atomic<bool> m_stop { false };
    std::atomic<int> m_most;
    std::thread m_counter;
};
