#pragma once
// A receiver that can also take an answer as raw bytes: the service updater,
// which fetches a service's data bytes with getAsNsData set, and the
// catalogue client, whose lists are read from their bytes.

#include "engine/NorvikRequestReceiver.h"

#include <QByteArray>

class NorvikRequestDataReceiver : public NorvikRequestReceiver {
public:
    // The answer bytes, exactly as they came. The sender keeps no copy once
    // the call is over: a receiver that keeps them holds the only one.
    virtual void gotResponseAsNSData(const QByteArray& bytes) = 0;
};
