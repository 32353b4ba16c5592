// The data writer that the object store saves through. It keeps nothing: every
// value handed to it is dropped, so a store's save reaches no file or memory
// that outlives the call.
#pragma once

#include <QByteArray>

#include <cstdint>

class DataOutputStream1 {
public:
    void writeInt(int32_t) {}
    void write(const QByteArray&) {}
};
