// The threads of the process as the kernel lists them: a thread of the
// name counts as running until it has entered its exit, and an id the
// kernel no longer lists, or lists for a thread of another name, counts as
// ended.
#include "platform/KernelThreads.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <pthread.h>
#include <unistd.h>

namespace {

TEST(KernelThreadsTest, AThreadOfTheNameRunsUntilItHasLeft)
{
    std::mutex lock;
    std::condition_variable changed;
    int id = 0;
    bool leave = false;
    std::thread probe([&] {
        pthread_setname_np(pthread_self(), "brindle-probe");
        std::unique_lock held(lock);
        id = int(gettid());
        changed.notify_all();
        changed.wait(held, [&] { return leave; });
    });
    {
        std::unique_lock held(lock);
        changed.wait(held, [&] { return id != 0; });
    }
    EXPECT_TRUE(KernelThreads::ids().contains(id));
    EXPECT_TRUE(KernelThreads::ids().contains(int(gettid())));
    EXPECT_FALSE(KernelThreads::hasEnded(id, "brindle-probe"));
    // Listed under another name, the id is not that thread's.
    EXPECT_TRUE(KernelThreads::hasEnded(id, "another"));
    {
        const std::lock_guard held(lock);
        leave = true;
    }
    changed.notify_all();
    // Joined, it is inside its exit, if the kernel lists it still.
    probe.join();
    EXPECT_TRUE(KernelThreads::hasEnded(id, "brindle-probe"));
}

} // namespace
