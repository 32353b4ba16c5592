// The seed service list "d.bin", as the first launch reads it.
#include "support/FuzzTarget.h"

#include "foundation/DataScanException.h"
#include "portal/ListOfServices.h"

void fuzz::writeSeeds(FuzzSeeds& seeds)
{
    const QByteArray sample = seeds.sampleFile(QStringLiteral("d.bin"));
    seeds.add(QStringLiteral("d.bin"), sample);
    seeds.add(QStringLiteral("short.bin"), sample.left(sample.size() / 2));
}

QList<QByteArray> fuzz::dictionary()
{
    return {
        QByteArray("\x00\x00\x00\x00", 4), QByteArray("\x01\x00\x00\x00", 4), QByteArray("\x03\x00\x00\x00", 4),
        QByteArray("\xff\xff\xff\x7f", 4), QByteArray("\x00\x00\x00\x80", 4), QByteArray("\xff\xff\xff\xff", 4),
        storedUnits(QStringLiteral("<")), storedUnits(QStringLiteral(".x")), storedUnits(QStringLiteral("^")),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ListOfServices::reset();
    try {
        ListOfServices::readServicesFrom(fuzz::bytesOf(data, size));
    } catch (const DataScanException&) {
        // A short list keeps the services read before the end.
    }
    ListOfServices::reset();
    return 0;
}
