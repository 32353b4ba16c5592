// The offline city guide of the sample set, from data/cityguide.json: the
// category file "mnu.bin", one unit file "<id>i.bin" per category that has
// units, and the search file "fi.bin" that ties each such category to its
// top-level category. The file builders serve the tests' fixtures too.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

struct CityGuideCategory {
    int id = 0;
    int parent = -1;
    QString title;
};

struct CityGuideUnit {
    int id = 0;
    QString name;
    QString phone;
    QString address;
};

// The category of a unit file and the top-level category it lies under.
struct CityGuideSearchRecord {
    int category = 0;
    int root = 0;
};

QByteArray buildCityMenuFile(const QList<CityGuideCategory>& categories);
QByteArray buildCityUnitFile(const QList<CityGuideUnit>& units);
QByteArray buildCitySearchFile(const QList<CityGuideSearchRecord>& records);

void generateCityGuide(const QJsonObject& source, const QString& outDir);
