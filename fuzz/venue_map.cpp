// The venue map "m.bin": the whole model read from the bytes (colours,
// groups, zoom levels with their grids, points, walkway lines and their
// adjacency), then the group walk that the map page's layers button uses. A
// file cut short or with a coordinate that is no number raises the errors the
// map page catches; anything else escaping is a finding.
#include "support/FuzzTarget.h"

#include "engine/NorvikException.h"
#include "foundation/DataScanException.h"
#include "pages/GroupsManager.h"
#include "pages/InfoManager.h"

void fuzz::writeSeeds(FuzzSeeds& seeds)
{
    seeds.addSampleFile(QStringLiteral("m.bin"));
}

QList<QByteArray> fuzz::dictionary()
{
    return {
        QByteArray("\x00\x00\x00\x00", 4), QByteArray("\x01\x00\x00\x00", 4), QByteArray("\x03\x00\x00\x00", 4),
        QByteArray("\xff\xff\xff\x7f", 4), QByteArray("\x00\x00\x00\x80", 4), QByteArray("\xff\xff\xff\xff", 4),
        storedUnits(QStringLiteral("51.6")), storedUnits(QStringLiteral("32.65")), storedUnits(QStringLiteral("^")),
        storedUnits(QStringLiteral("mapGroup")),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<InfoManager> model;
    try {
        model = InfoManager::fromBytes(fuzz::bytesOf(data, size));
    } catch (const DataScanException&) {
        return 0;
    } catch (const NorvikNumberFormatException&) {
        return 0;
    }
    if (!model)
        return 0;
    model->_GroupsManager().getNextGroup(QStringLiteral("mapGroup"));
    model->_GroupsManager().getNextGroup(QString());
    return 0;
}
