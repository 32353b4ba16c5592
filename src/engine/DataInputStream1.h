#pragma once
// A data input stream that carries no data: every read answers nothing.
// Nothing in the system creates one; the data sources are read through the
// index reader instead.

#include <QString>

#include <cstdint>

class DataInputStream1 {
public:
    int32_t readInt() { return 0; }
    int64_t readLong() { return 0; }
    QString readString() { return QString(); }
    bool readBoolean() { return false; }
    void close() {}
    void skip(int64_t) {}
};
