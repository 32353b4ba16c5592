/*
 * Lets go of a receiver's in-flight senders when the receiver is destroyed, or when its watched
 * service run ends; in the second case it then calls serviceEnded.
 */
#include "engine/NorvikRequestReceiver.h"

#include "engine/NorvikRequestSender.h"

#include <utility>

NorvikRequestReceiver::~NorvikRequestReceiver()
{
    letGoOfRequests();
}

void NorvikRequestReceiver::workFor(const NorvikServiceRunPtr& run)
{
    m_service.watch(run, [this] {
        // The list is emptied before any sender is told, so a sender that changes the list does
        // not disturb this loop.
        for (NorvikRequestSender* request : std::exchange(m_requestsInFlight, {}))
            request->leaveEndedService(this);
        serviceEnded();
    });
}

void NorvikRequestReceiver::letGoOfRequests()
{
    for (NorvikRequestSender* request : std::exchange(m_requestsInFlight, {}))
        request->forgetReceiver(this);
}
