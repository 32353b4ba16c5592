#include "foundation/IO.h"

#include "foundation/IOIndexReader.h"

#include <QtEndian>

namespace {

IOReader& shared()
{
    static IOReader reader;
    return reader;
}

qsizetype& sharedIndex()
{
    static qsizetype index = 0;
    return index;
}

} // namespace

void IO::IOCon(const QByteArray& bytes)
{
    shared().bind(bytes);
}

IOReader& IO::sharedReader()
{
    return shared();
}

int32_t IO::readInt(const QByteArray&)
{
    return shared().readInt();
}

bool IO::readBoolean(const QByteArray&)
{
    return shared().readBoolean();
}

void IO::readByte(const QByteArray&)
{
    shared().readByte();
}

uint8_t IO::readByte1(const QByteArray&)
{
    return shared().readByte1();
}

int IO::readByte2(const QByteArray&)
{
    return shared().readByte2();
}

int32_t IO::readColor(const QByteArray&)
{
    return shared().readColor();
}

QString IO::readString(const QByteArray&)
{
    return shared().readString();
}

QString IO::readStringWithoutErab(const QByteArray&)
{
    return shared().readStringWithoutErab();
}

void IO::skip(uint32_t n)
{
    shared().skip(n);
}

void IO::resetIndex()
{
    sharedIndex() = 0;
}

int32_t IO::readIntAsNsData(const QByteArray& bytes)
{
    return IOIndexReader::readIntAt(bytes, sharedIndex());
}

QString IO::readStringAsNsData(const QByteArray& bytes)
{
    return IOIndexReader::readStringAt(bytes, sharedIndex());
}

void IO::writeInt(QByteArray& buffer, int32_t n)
{
    char bytes[4];
    qToLittleEndian<qint32>(n, bytes);
    buffer.append(bytes, 4);
}

void IO::writeString(QByteArray& buffer, const QString& text)
{
    writeInt(buffer, int32_t(text.size()));
    // The units are little-endian already on a little-endian machine; a saved
    // table is thousands of texts, each appended whole.
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        buffer.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        return;
    }
    for (const QChar unit : text) {
        char bytes[2];
        qToLittleEndian<quint16>(unit.unicode(), bytes);
        buffer.append(bytes, 2);
    }
}
