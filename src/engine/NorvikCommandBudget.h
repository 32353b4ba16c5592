#pragma once
// How long one run of the workflow may keep the main thread. A `while` whose
// condition never turns, or a `for` over two thousand million passes, would
// otherwise freeze the app for good.
//
// A run is an outermost command list (a state's entry list, the answer to a
// page command or a signal) with everything it runs in turn: branches, loop
// bodies, the lists of states entered by `goto`. Each run gets one budget of
// wall time and of commands (every command and every loop pass counts one).
// Past either, the command being started fails, and so does every command
// after it until the outermost list has ended: the run ends the way a failed
// list ends, and the loop goes on.
//
// Time the main thread spends waiting on the network (the synchronous image
// fetch, which has a time-out of its own) is not the run's work: the run's
// clock stands still meanwhile, so a slow server does not fail the run, while
// the commands around the waits still spend the budget. The waits have a
// budget of their own, though: a loop that fetches a picture on every pass
// spends next to nothing of the run's time, yet keeps the window frozen. Once
// a run's waits come to the network limit in all, the run is past its budget;
// a wait that starts is given no more than what is left of that limit.
//
// Time spent writing to a store that another process holds is not the run's
// work either, and a run waits on such a store once: for the store's busy
// wait (5 s) in all. A table write that starts is given what is left of that;
// once it is spent, the run's writes no longer wait but go through or fail at
// once, and a table they fail goes on waiting for the next save point. A run
// has several save points (each first read of a table, that table's default
// rows, its end): each waiting the whole 5 s would freeze the window for as
// many times 5 s, and cut the run for time it spent only waiting.

#include <QtGlobal>

#include <chrono>

class NorvikCommandBudget {
public:
    static constexpr int kDefaultTimeLimitMs = 5000;
    static constexpr qint64 kDefaultCommandLimit = 10'000'000;
    static constexpr int kDefaultNetworkWaitLimitMs = 60 * 1000;

    // The limits of every run; settings (tests lower them).
    static int timeLimitMs();
    static void setTimeLimitMs(int ms);
    static qint64 commandLimit();
    static void setCommandLimit(qint64 commands);
    static int networkWaitLimitMs();
    static void setNetworkWaitLimitMs(int ms);

    // Held by every command list while it runs: the outermost one starts the
    // run's budget, and the budget ends with it.
    class ListRun {
    public:
        ListRun();
        ~ListRun();
        ListRun(const ListRun&) = delete;
        ListRun& operator=(const ListRun&) = delete;

    private:
        bool m_outermost = false;
    };

    // Held while the running list waits on the network: the wait is added to
    // the run's time limit when it ends, and spent from the run's network
    // limit; a run whose waits reach that limit is past its budget, and its
    // next command fails. Outside any list it does nothing.
    class NetworkWait {
    public:
        NetworkWait();
        ~NetworkWait();
        NetworkWait(const NetworkWait&) = delete;
        NetworkWait& operator=(const NetworkWait&) = delete;

        // How long this wait may last: `ownTimeoutMs`, or less when the run has
        // less than that left of its network limit (at least 1 ms).
        int timeoutMs(int ownTimeoutMs) const;

    private:
        std::chrono::steady_clock::time_point m_start {};
        bool m_inRun = false;
    };

    // Held while the running list's run writes a table to the store: the
    // write is added to the run's time limit, as far as it fits in the run's
    // store wait, and spent from that wait. Outside any list it does nothing.
    class StoreWait {
    public:
        StoreWait();
        ~StoreWait();
        StoreWait(const StoreWait&) = delete;
        StoreWait& operator=(const StoreWait&) = delete;

        // How long this write may wait for a store that another process
        // holds: `ownTimeoutMs`, or what is left of the run's store wait when
        // that is less (0: not at all).
        int timeoutMs(int ownTimeoutMs) const;

    private:
        std::chrono::steady_clock::time_point m_start {};
        bool m_inRun = false;
    };

    // Counts one command or loop pass of the running list. Raises
    // NorvikBudgetException when the run is past its budget. Outside any list
    // it does nothing.
    static void spend();
    // Whether the running list's run has gone past its budget.
    static bool isExceeded();
    // True the first time it is asked during a run past its budget: the run
    // tells the user once, whichever of its lists reports first.
    static bool takeExceededReport();
};
