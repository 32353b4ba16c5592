#pragma once
// The reader of the event files: the same field kinds as IO, over a shared
// reader of its own, so an event file and a file read through IO never
// disturb each other. Unlike IO.readString, a text that runs past the end
// raises here.

#include "foundation/IOReader.h"

#include <QByteArray>
#include <QString>

class calIO {
public:
    static void IOCon(const QByteArray& bytes);
    static void setData(const QByteArray& bytes) { IOCon(bytes); }
    static IOReader& sharedReader();

    static int32_t readInt(const QByteArray& bytes = {});
    static bool readBoolean(const QByteArray& bytes = {});
    static void readByte(const QByteArray& bytes = {});
    static uint8_t readByte1(const QByteArray& bytes = {});
    static int readByte2(const QByteArray& bytes = {});
    static QString readString(const QByteArray& bytes = {});
    // Scrambled text (alternating one up, one down); nothing calls it.
    static QString readConnectionStream(const QByteArray& bytes = {});

    QByteArray data() const { return m_data; }
    void setInstanceData(const QByteArray& bytes) { m_data = bytes; }

private:
    QByteArray m_data;
};
