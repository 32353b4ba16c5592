#include "engine/NorvikServiceRun.h"

#include <utility>

int NorvikServiceRun::whenEnds(std::function<void()> ended)
{
    static int lastWatch = 0;
    if (m_released)
        return 0;
    m_watches.insert(++lastWatch, std::move(ended));
    return lastWatch;
}

void NorvikServiceRun::forget(int watch)
{
    m_watches.remove(watch);
}

void NorvikServiceRun::end()
{
    // Only the work watched now is told, one at a time: a watcher told may
    // make others go (and forget their watches) before they are told, and
    // work it starts meanwhile, numbered after, waits for the next end.
    if (m_watches.isEmpty())
        return;
    const int last = m_watches.lastKey();
    while (!m_watches.isEmpty() && m_watches.firstKey() <= last) {
        const auto first = m_watches.begin();
        const std::function<void()> ended = std::move(first.value());
        m_watches.erase(first);
        ended();
    }
}

void NorvikServiceRun::release()
{
    // Released first, so that no work starts to watch while the end is told.
    m_released = true;
    end();
    m_item = nullptr;
}

void NorvikServiceWatch::watch(const NorvikServiceRunPtr& run, std::function<void()> ended)
{
    stop();
    m_ended = false;
    if (!run)
        return;
    m_run = run;
    if (run->isReleased()) {
        m_ended = true;
        ended();
        return;
    }
    m_watch = run->whenEnds([this, ended = std::move(ended)] {
        m_watch = 0;
        m_ended = true;
        ended();
    });
}

void NorvikServiceWatch::stop()
{
    if (const auto run = m_run.lock(); run && m_watch != 0)
        run->forget(m_watch);
    m_watch = 0;
    m_run.reset();
}
