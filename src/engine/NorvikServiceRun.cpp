#include "engine/NorvikServiceRun.h"

#include <utility>

int NorvikServiceRun::whenEnds(std::function<void()> ended)
{
    static int lastWatch = 0;
    if (m_ended)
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
    m_ended = true;
    // One at a time: a watcher told may make others go (and forget their
    // watches) before they are told.
    while (!m_watches.isEmpty()) {
        const auto first = m_watches.begin();
        const std::function<void()> ended = std::move(first.value());
        m_watches.erase(first);
        ended();
    }
}

void NorvikServiceRun::beginAgain()
{
    if (m_item)
        m_ended = false;
}

void NorvikServiceRun::release()
{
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
    if (run->hasEnded()) {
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
