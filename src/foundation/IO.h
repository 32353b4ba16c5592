#pragma once
// The class-level names of the shipped-file reader. IO.IOCon binds one shared
// IOReader that the later IO reads take their fields from; the byte argument
// of the reads is only the caller's reminder of what it bound and is ignored.
// Code that may read one file inside the reading of another should use an
// IOReader of its own instead of these names.
//
// Beside it, the index reader and writer with which data sources are saved
// to and loaded from the store: plain int32 and raw 16-bit texts, no
// substitution. The class-level index reader reads the buffer it is given at
// a class-level index; IOIndexReader is the same as an object.

#include "foundation/IOReader.h"

#include <QByteArray>
#include <QString>

class IO {
public:
    static void IOCon(const QByteArray& bytes);
    // The shared reader itself, for callers that pass it along.
    static IOReader& sharedReader();

    static int32_t readInt(const QByteArray& bytes = {});
    static bool readBoolean(const QByteArray& bytes = {});
    static void readByte(const QByteArray& bytes = {});
    static uint8_t readByte1(const QByteArray& bytes = {});
    static int readByte2(const QByteArray& bytes = {});
    static int32_t readColor(const QByteArray& bytes = {});
    static QString readString(const QByteArray& bytes = {});
    static QString readStringWithoutErab(const QByteArray& bytes = {});
    static void skip(uint32_t n);

    static void resetIndex();
    // Raise std::out_of_range when the buffer ends before the field does.
    static int32_t readIntAsNsData(const QByteArray& bytes);
    static QString readStringAsNsData(const QByteArray& bytes);

    static void writeInt(QByteArray& buffer, int32_t n);
    static void writeString(QByteArray& buffer, const QString& text);

    // Instance property that nothing uses.
    QByteArray data() const { return m_data; }
    void setData(const QByteArray& bytes) { m_data = bytes; }

private:
    QByteArray m_data;
};
