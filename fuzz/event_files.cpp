// The calendar's event files "e_<j|i|g>_<month>.bin": one month's records
// read from the bytes, for the month the first byte picks (the month decides
// how many days a record may name).
#include "support/FuzzTarget.h"

#include "content/EventSource.h"

void fuzz::writeSeeds(FuzzSeeds& seeds)
{
    for (const char* name : { "e_j_1.bin", "e_j_12.bin", "e_i_1.bin", "e_i_9.bin", "e_g_12.bin" }) {
        // The month byte first, then the file as shipped.
        const QString file = QString::fromLatin1(name);
        const int month = file.section(QLatin1Char('_'), 2).section(QLatin1Char('.'), 0, 0).toInt();
        seeds.add(file, QByteArray(1, char(month)) + seeds.sampleFile(file));
    }
}

QList<QByteArray> fuzz::dictionary()
{
    return {
        QByteArray("\x00\x00\x00\x00", 4), QByteArray("\x01\x00\x00\x00", 4), QByteArray("\x1f\x00\x00\x00", 4),
        QByteArray("\xff\xff\xff\x7f", 4), QByteArray("\x00\x00\x00\x80", 4), QByteArray("\x01", 1), QByteArray("\x00", 1),
        storedUnits(QStringLiteral("نوروز")),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int month = data[0] % 14;
    EventSource::readMonthEvents(fuzz::bytesOf(data + 1, size - 1), month);
    return 0;
}
