// The city guide's files: the categories "mnu.bin", a category's units
// "<id>i.bin" and the search file "fi.bin", each reader over the same bytes.
#include "support/FuzzTarget.h"

#include "content/CityDBSearchPage.h"
#include "content/CityInfoManager.h"
#include "content/MnuManager.h"

void fuzz::writeSeeds(FuzzSeeds& seeds)
{
    seeds.addSampleFile(QStringLiteral("mnu.bin"));
    seeds.addSampleFile(QStringLiteral("fi.bin"));
    for (const QString& name : seeds.sampleFiles(QStringLiteral("*i.bin")).mid(0, 4))
        seeds.addSampleFile(name);
}

QList<QByteArray> fuzz::dictionary()
{
    return {
        QByteArray("\x00\x00\x00\x00", 4), QByteArray("\x01\x00\x00\x00", 4), QByteArray("\xff\xff\xff\xff", 4),
        QByteArray("\xff\xff\xff\x7f", 4), QByteArray("\x00\x00\x00\x80", 4), storedUnits(QStringLiteral("0311")),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    MnuManager::loadFromFile(bytes);
    CityInfoManager::loadFromFile(7, bytes);
    CityDBSearchPage::readSearchRecords(bytes);
    return 0;
}
