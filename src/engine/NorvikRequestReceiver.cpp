#include "engine/NorvikRequestReceiver.h"

#include "engine/NorvikRequestSender.h"

NorvikRequestReceiver::~NorvikRequestReceiver()
{
    const auto requests = m_requestsInFlight;
    for (NorvikRequestSender* request : requests)
        request->forgetReceiver(this);
}
