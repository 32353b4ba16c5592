#pragma once
// One run of a service, from the building of its engine objects to its end.
// A service ends when its pages leave the host (the user or the service went
// back to the portal), or when its objects are released or built afresh.
// A service whose pages left but whose objects stay (a list still holds its
// record, or it only took its pages off) runs again as soon as it enters one
// of its page states: what it starts from then on belongs to the run, while
// the work it started before the end was let go at the end and stays so.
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
    // service): it ends only when told.
    explicit NorvikServiceRun(MobileServiceItem* item)
        : m_item(item)
    {
    }
    NorvikServiceRun(const NorvikServiceRun&) = delete;
    NorvikServiceRun& operator=(const NorvikServiceRun&) = delete;

    // The service's record; null once the run is released.
    MobileServiceItem* item() const { return m_item; }
    bool hasEnded() const { return m_ended; }

    // Calls `ended` once, when the run ends. Answers a number that forgets
    // the call again; 0, and nothing will be called, when it has ended already.
    int whenEnds(std::function<void()> ended);
    void forget(int watch);

    // The service has ended: whoever waits on the end is told, once.
    void end();
    // The service shows a page again after its end: it runs again, and the
    // next end tells whoever watches from now on. A released run stays ended.
    void beginAgain();
    // The service's objects go, and perhaps its record with them.
    void release();

private:
    MobileServiceItem* m_item = nullptr;
    bool m_ended = false;
    QMap<int, std::function<void()>> m_watches;
};

using NorvikServiceRunPtr = std::shared_ptr<NorvikServiceRun>;

// Work that a service started and that finishes later (an answer, a
// download): from watch() on, the end of the service's run calls `ended`, so
// that the work lets go of what would reach the service. Forgets the call
// when the work goes first.
class NorvikServiceWatch {
public:
    NorvikServiceWatch() = default;
    ~NorvikServiceWatch() { stop(); }
    NorvikServiceWatch(const NorvikServiceWatch&) = delete;
    NorvikServiceWatch& operator=(const NorvikServiceWatch&) = delete;

    // A null run (work outside any service) never ends; a run that has ended
    // already calls `ended` at once.
    void watch(const NorvikServiceRunPtr& run, std::function<void()> ended);
    void stop();
    // Whether the watched run has ended.
    bool serviceEnded() const { return m_ended; }

private:
    std::weak_ptr<NorvikServiceRun> m_run;
    int m_watch = 0;
    bool m_ended = false;
};
