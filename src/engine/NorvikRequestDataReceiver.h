#pragma once
// A receiver that can also take an answer as raw bytes: the service updater,
// which fetches a service's data bytes with getAsNsData set.

#include "engine/NorvikRequestReceiver.h"

#include <QByteArray>

class NorvikRequestDataReceiver : public NorvikRequestReceiver {
public:
    // A copy of the answer bytes, exactly as they came.
    virtual void gotResponseAsNSData(const QByteArray& bytes) = 0;
};
