// The running budget: one run at a time, since lists nest by plain calls on
// the main thread.

#include "engine/NorvikCommandBudget.h"

#include "engine/NorvikException.h"
#include "foundation/SqliteConnection.h"

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
// spend() checks the clock only when the run's count is a multiple of this, so up to fifteen
// commands past the deadline can still start before one fails.
constexpr qint64 kCommandsPerClockReading = 16;

// The limits every run reads; changing them mid-run takes effect at the next check, and the time
// limit only at the next outermost list.
int s_timeLimitMs = NorvikCommandBudget::kDefaultTimeLimitMs;
qint64 s_commandLimit = NorvikCommandBudget::kDefaultCommandLimit;
int s_networkWaitLimitMs = NorvikCommandBudget::kDefaultNetworkWaitLimitMs;

// The number of ListRun objects alive; 0 means no run, and then spend() and both waits do nothing.
int s_depth = 0;
Clock::time_point s_deadline;
qint64 s_commands = 0;
Clock::duration s_networkWaited {};
Clock::duration s_storeWaited {};
// Once set, by fail() or by a network wait that used up its limit, every later spend() fails; only
// the outermost ListRun's end clears it.
bool s_exceeded = false;
bool s_reported = false;

// s_exceeded is set before the throw, so the lists around the one that failed also fail at their
// next command, even when their own count and clock would pass.
[[noreturn]] void fail()
{
    s_exceeded = true;
    throw NorvikBudgetException(
        QStringLiteral("a command list ran past its budget (%1 ms, %2 commands, %3 ms waiting on the network)")
            .arg(s_timeLimitMs)
            .arg(s_commandLimit)
            .arg(s_networkWaitLimitMs));
}

// Not clamped: it goes below zero once the waits overrun the limit, and NetworkWait tests for <=
// 0.
Clock::duration networkWaitLeft()
{
    return std::chrono::milliseconds(s_networkWaitLimitMs) - s_networkWaited;
}

Clock::duration storeWaitLeft()
{
    return std::max(Clock::duration::zero(), std::chrono::milliseconds(SqliteConnection::kBusyWaitMs) - s_storeWaited);
}

}

int NorvikCommandBudget::timeLimitMs() { return s_timeLimitMs; }
void NorvikCommandBudget::setTimeLimitMs(int ms) { s_timeLimitMs = ms; }
qint64 NorvikCommandBudget::commandLimit() { return s_commandLimit; }
void NorvikCommandBudget::setCommandLimit(qint64 commands) { s_commandLimit = commands; }
int NorvikCommandBudget::networkWaitLimitMs() { return s_networkWaitLimitMs; }
void NorvikCommandBudget::setNetworkWaitLimitMs(int ms) { s_networkWaitLimitMs = ms; }

// m_outermost is decided before s_depth is raised, so only the list started with no run open
// resets the run's state.
NorvikCommandBudget::ListRun::ListRun()
    : m_outermost(s_depth == 0)
{
    ++s_depth;
    if (!m_outermost)
        return;
    s_deadline = Clock::now() + std::chrono::milliseconds(s_timeLimitMs);
    s_commands = 0;
    s_networkWaited = {};
    s_storeWaited = {};
    s_exceeded = false;
    s_reported = false;
}

NorvikCommandBudget::ListRun::~ListRun()
{
    --s_depth;
    if (m_outermost)
        s_exceeded = false;
}

NorvikCommandBudget::NetworkWait::NetworkWait()
    : m_inRun(s_depth > 0)
{
    if (m_inRun)
        m_start = Clock::now();
}

// A wait that outlives its run (depth back to 0) changes nothing, since the run's state is no
// longer its own.
NorvikCommandBudget::NetworkWait::~NetworkWait()
{
    if (!m_inRun || s_depth == 0)
        return;
    const Clock::duration waited = Clock::now() - m_start;
    // Moving the deadline by the wait keeps the network time out of the run's wall time; it still
    // counts against the network limit below.
    s_deadline += waited;
    s_networkWaited += waited;
    // A destructor must not raise: the run's next command fails instead.
    if (networkWaitLeft() <= Clock::duration::zero())
        s_exceeded = true;
}

// Rounds up, so a fraction left still grants a whole millisecond. For example, with 60000 ms
// allowed and 59500.4 ms waited, 499.6 ms is left, rounded up to 500, so an own time-out of 30000
// gives 500. When nothing is left, it gives 1.
int NorvikCommandBudget::NetworkWait::timeoutMs(int ownTimeoutMs) const
{
    if (!m_inRun)
        return ownTimeoutMs;
    const qint64 leftMs = std::chrono::ceil<std::chrono::milliseconds>(networkWaitLeft()).count();
    if (leftMs >= ownTimeoutMs)
        return ownTimeoutMs;
    return int(std::max<qint64>(1, leftMs));
}

NorvikCommandBudget::StoreWait::StoreWait()
    : m_inRun(s_depth > 0)
{
    if (m_inRun)
        m_start = Clock::now();
}

NorvikCommandBudget::StoreWait::~StoreWait()
{
    if (!m_inRun || s_depth == 0)
        return;
    // The write itself is short beside a wait; what goes past the store wait
    // (writes of a run that has waited it out) is the run's own time.
    const Clock::duration waited = Clock::now() - m_start;
    // storeWaitLeft() is read before this wait is added to s_storeWaited. With 1 s of store wait
    // left and a 3 s write, the deadline moves by 1 s, and the other 2 s count as the run's own
    // time.
    s_deadline += std::min(waited, storeWaitLeft());
    s_storeWaited += waited;
}

int NorvikCommandBudget::StoreWait::timeoutMs(int ownTimeoutMs) const
{
    if (!m_inRun)
        return ownTimeoutMs;
    // Rounds down, and storeWaitLeft() never goes below zero, so a spent store wait gives 0.
    const qint64 leftMs = std::chrono::floor<std::chrono::milliseconds>(storeWaitLeft()).count();
    return int(std::min<qint64>(leftMs, ownTimeoutMs));
}

void NorvikCommandBudget::spend()
{
    if (s_depth == 0)
        return;
    // The count is raised before it is compared, so exactly commandLimit commands pass and the
    // next one fails; once the run has gone past its budget, the count stops rising.
    if (s_exceeded || ++s_commands > s_commandLimit)
        fail();
    // Reading the clock costs more than most commands; every sixteenth is
    // often enough for a limit in seconds.
    if (s_commands % kCommandsPerClockReading == 0 && Clock::now() > s_deadline)
        fail();
}

// False outside any run, whatever the flag holds.
bool NorvikCommandBudget::isExceeded()
{
    return s_depth > 0 && s_exceeded;
}

// Once per run: the outermost ListRun clears s_reported.
bool NorvikCommandBudget::takeExceededReport()
{
    if (!isExceeded() || s_reported)
        return false;
    s_reported = true;
    return true;
}
