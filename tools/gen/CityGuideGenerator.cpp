#include "CityGuideGenerator.h"

#include "BinaryWriter.h"

#include <QJsonArray>

#include <stdexcept>

namespace {

struct Guide {
    QList<CityGuideCategory> categories;
    QList<std::pair<int, QList<CityGuideUnit>>> unitFiles;
    QList<CityGuideSearchRecord> search;
    int nextUnit = 1;
};

// Depth first: a category, then its children; ids in that order from 1.
void addCategory(Guide& guide, const QJsonObject& source, int parent, int root)
{
    CityGuideCategory category;
    category.id = int(guide.categories.size()) + 1;
    category.parent = parent;
    category.title = source.value("title").toString();
    if (category.title.isEmpty())
        throw std::runtime_error("cityguide.json: every category needs a title");
    guide.categories.append(category);
    const int rootId = parent < 0 ? category.id : root;
    const QJsonArray units = source.value("units").toArray();
    if (!units.isEmpty()) {
        QList<CityGuideUnit> file;
        for (const QJsonValue& value : units) {
            const QJsonObject unit = value.toObject();
            file.append({ guide.nextUnit++, unit.value("name").toString(), unit.value("phone").toString(),
                unit.value("address").toString() });
        }
        guide.unitFiles.append({ category.id, file });
        guide.search.append({ category.id, rootId });
    }
    for (const QJsonValue& child : source.value("children").toArray())
        addCategory(guide, child.toObject(), category.id, rootId);
}

} // namespace

QByteArray buildCityMenuFile(const QList<CityGuideCategory>& categories)
{
    BinaryWriter w;
    w.writeInt(qint32(categories.size()));
    for (const CityGuideCategory& category : categories) {
        w.writeInt(category.id);
        w.writeInt(category.parent);
        w.writeIOString(category.title);
    }
    return w.bytes();
}

QByteArray buildCityUnitFile(const QList<CityGuideUnit>& units)
{
    BinaryWriter w;
    w.writeInt(qint32(units.size()));
    for (const CityGuideUnit& unit : units) {
        w.writeInt(unit.id);
        w.writeIOString(unit.name);
        w.writeIOString(unit.phone);
        w.writeIOString(unit.address);
    }
    return w.bytes();
}

QByteArray buildCitySearchFile(const QList<CityGuideSearchRecord>& records)
{
    BinaryWriter w;
    w.writeInt(qint32(records.size()));
    for (const CityGuideSearchRecord& record : records) {
        w.writeInt(record.category);
        w.writeInt(record.root);
    }
    return w.bytes();
}

void generateCityGuide(const QJsonObject& source, const QString& outDir)
{
    Guide guide;
    for (const QJsonValue& top : source.value("categories").toArray())
        addCategory(guide, top.toObject(), -1, 0);
    if (guide.categories.isEmpty())
        throw std::runtime_error("cityguide.json holds no category");
    writeFileBytes(outDir + QStringLiteral("/mnu.bin"), buildCityMenuFile(guide.categories));
    for (const auto& [category, units] : guide.unitFiles)
        writeFileBytes(QStringLiteral("%1/%2i.bin").arg(outDir).arg(category), buildCityUnitFile(units));
    writeFileBytes(outDir + QStringLiteral("/fi.bin"), buildCitySearchFile(guide.search));
}
