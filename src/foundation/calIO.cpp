#include "foundation/calIO.h"

namespace {

IOReader& shared()
{
    static IOReader reader;
    return reader;
}

} // namespace

void calIO::IOCon(const QByteArray& bytes)
{
    shared().bind(bytes);
}

IOReader& calIO::sharedReader()
{
    return shared();
}

int32_t calIO::readInt(const QByteArray&)
{
    return shared().readInt();
}

bool calIO::readBoolean(const QByteArray&)
{
    return shared().readBoolean();
}

void calIO::readByte(const QByteArray&)
{
    shared().readByte();
}

uint8_t calIO::readByte1(const QByteArray&)
{
    return shared().readByte1();
}

int calIO::readByte2(const QByteArray&)
{
    return shared().readByte2();
}

QString calIO::readString(const QByteArray&)
{
    return shared().readStringOrThrow();
}

QString calIO::readConnectionStream(const QByteArray&)
{
    return shared().readScrambledString();
}
