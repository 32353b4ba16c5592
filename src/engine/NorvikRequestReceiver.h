#pragma once
// What a NorvikRequestSender hands its answer to. Every receiver of the
// sender (the engine's web commands, the portal's web-service client, the
// new-services screen, the service updater) implements gotResponse; the
// new-services screen and the service updater also take raw bytes
// (NorvikRequestDataReceiver).
//
// A receiver may go away while its request is still in flight (a screen
// closed, a service ended): its destructor detaches those requests, so an
// answer that arrives afterwards reaches nobody instead of a dead object.
// A receiver that works for a service (workFor) is detached the same way
// when the service's pages leave or its objects go, whether it lives on or
// not: what its requests bring after that, an answer or a failure, reaches
// nobody and says nothing, and nobody waits for it (the boxes no longer stand
// for those requests). A request of those still waiting in its host's line
// goes out all the same once its turn comes, having been asked before the
// end, but it holds no place that the requests made after it wait for
// (RequestStacks). A request it makes after that is not sent at all; the
// service's later work has receivers of its own.

#include "engine/NorvikServiceRun.h"

#include <QList>
#include <QString>

class NorvikRequestSender;

class NorvikRequestReceiver {
public:
    NorvikRequestReceiver() = default;
    virtual ~NorvikRequestReceiver();
    NorvikRequestReceiver(const NorvikRequestReceiver&) = delete;
    NorvikRequestReceiver& operator=(const NorvikRequestReceiver&) = delete;

    // The answer text; a null QString when the answer was not UTF-8 (the
    // empty text is a real, empty answer).
    virtual void gotResponse(const QString& answer) = 0;

protected:
    // From now on, the next end of `run` lets go of this receiver's
    // requests: those in flight then, and any it sends after.
    void workFor(const NorvikServiceRunPtr& run);
    bool serviceHasEnded() const { return m_service.serviceEnded(); }
    // The service worked for has ended, and the requests have let go.
    virtual void serviceEnded() {}

private:
    friend class NorvikRequestSender;
    void letGoOfRequests();

    QList<NorvikRequestSender*> m_requestsInFlight;
    NorvikServiceWatch m_service;
};
