#pragma once
// One run of a service, from the building of its engine objects to their
// release. Within it, the service's pages may leave the host (the user or
// the service went back to the portal) while its objects stay: that is an
// end of the work in flight, not of the service. The work the service had
// started lets go there (its answers reach nobody, nobody waits for it), and
// whatever the service does afterwards (a list that goes on, a state entered,
// a page shown, a request asked) belongs to the run like any other work.
// Only once the objects are released (or built afresh) does the run stop for
// good: what those objects still ask is neither sent nor run.
//
// Everything the engine builds for a service holds its run rather than its
// record, and so does every piece of work that finishes later (an answer on
// its way, a download, a captcha): a record may be freed once its run is
// released, and a new record may then take its address. The run answers the
// record only while it has not been released, and work that outlives the end
// asks the run whether what it was for is still there.

#include <QMap>

#include <functional>
#include <memory>

class MobileServiceItem;

class NorvikServiceRun {
public:
    // A run of `item` that no runtime keeps (objects built outside a running
    // service): it is released only when told.
    explicit NorvikServiceRun(MobileServiceItem* item)
        : m_item(item)
    {
    }
    NorvikServiceRun(const NorvikServiceRun&) = delete;
    NorvikServiceRun& operator=(const NorvikServiceRun&) = delete;

    // The service's record; null once the run is released.
    MobileServiceItem* item() const { return m_item; }
    // The objects have gone: nothing of theirs runs or is sent any more.
    bool isReleased() const { return m_released; }

    // Calls `ended` once, at the next end of the work in flight. Answers a
    // number that forgets the call again; 0, and nothing will be called, once
    // the run is released.
    int whenEnds(std::function<void()> ended);
    void forget(int watch);

    // The service's pages have left: whoever waits on the work started so
    // far is told, once. The run goes on for what the service does next.
    void end();
    // The service's objects go, and perhaps its record with them.
    void release();

private:
    MobileServiceItem* m_item = nullptr;
    bool m_released = false;
    QMap<int, std::function<void()>> m_watches;
};

using NorvikServiceRunPtr = std::shared_ptr<NorvikServiceRun>;

// Work that a service started and that finishes later (an answer, a
// download): from watch() on, the next end of the service's run calls
// `ended`, so that the work lets go of what would reach the service. Forgets
// the call when the work goes first.
class NorvikServiceWatch {
public:
    NorvikServiceWatch() = default;
    ~NorvikServiceWatch() { stop(); }
    NorvikServiceWatch(const NorvikServiceWatch&) = delete;
    NorvikServiceWatch& operator=(const NorvikServiceWatch&) = delete;

    // A null run (the portal's own work, outside any service) never ends; a
    // released run calls `ended` at once.
    void watch(const NorvikServiceRunPtr& run, std::function<void()> ended);
    void stop();
    // Whether the watched work was let go: its run ended since watch().
    bool serviceEnded() const { return m_ended; }

private:
    std::weak_ptr<NorvikServiceRun> m_run;
    int m_watch = 0;
    bool m_ended = false;
};
