// The options file "s1.bin": the options loader with its group, theme and
// menu blocks, as the first getInstance reads it at launch.
#include "support/FuzzTarget.h"

#include "foundation/DatabaseHelper.h"
#include "foundation/GroupItem.h"
#include "foundation/MobileSettings.h"
#include "gen/SettingsBinGenerator.h"

#include <QJsonDocument>
#include <QJsonObject>

void fuzz::writeSeeds(FuzzSeeds& seeds)
{
    const QByteArray sample = seeds.sampleFile(QStringLiteral("s1.bin"));
    seeds.add(QStringLiteral("s1.bin"), sample);
    // The older theme and menu blocks and the second menu section, which the
    // sample set leaves out.
    QJsonObject older = QJsonDocument::fromJson(R"({
        "defURL": "http://portal.example/^List.aspx", "groups": [ {"id": 3, "title": "الف"}, {"id": -1, "title": ""} ],
        "oldTheme": true, "theme": { "name": "t", "textColor": "#010203" },
        "menu": { "old": true, "sectionA": { "title": "a", "type": 0, "columnCount": 0 },
                  "sectionB": { "title": "b", "type": 4, "columnCount": 5, "showOghat": true } },
        "smsNumber": "3000", "splashDelayTime": 2, "widgetModuleId": 7
    })").object();
    seeds.add(QStringLiteral("older-blocks.bin"), buildSettingsBin(older));
    // Cut at the end of each of the first blocks.
    seeds.add(QStringLiteral("short.bin"), sample.left(sample.size() / 3));
}

QList<QByteArray> fuzz::dictionary()
{
    return {
        QByteArray("\x00\x00\x00\x00", 4), QByteArray("\x01\x00\x00\x00", 4), QByteArray("\xff\xff\xff\xff", 4),
        QByteArray("\xff\xff\xff\x7f", 4), QByteArray("\xfd\xff\xff\x7f", 4), QByteArray("\x00\x00\x00\x80", 4),
        QByteArray("\x01", 1), storedUnits(QStringLiteral("^")), storedUnits(QStringLiteral("http://")),
        storedUnits(QStringLiteral("BYekan")),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GroupItem::reset();
    MobileSettings record;
    DatabaseHelper().readOptionsFrom(fuzz::bytesOf(data, size), record);
    // What the home screen reads of it.
    for (int position = 0; position <= GroupItem::getCount() + 1; ++position)
        GroupItem::getTitle(GroupItem::getSelectedId(position));
    return 0;
}
