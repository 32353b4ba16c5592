#include "VenueMapGenerator.h"

#include "BinaryWriter.h"
#include "JsonSource.h"

#include <QColor>
#include <QJsonArray>

#include <stdexcept>

namespace {

[[noreturn]] void fail(const QString& what)
{
    throw std::runtime_error(("venuemap.json: " + what).toStdString());
}

QPair<qint32, qint32> pairOf(const QJsonValue& value, const QString& where)
{
    const QJsonArray pair = value.toArray();
    if (pair.size() != 2)
        fail(where + ": two numbers expected");
    return { pair.at(0).toInt(), pair.at(1).toInt() };
}

qint32 colourOf(const QJsonValue& value, const QString& where)
{
    const QColor colour = QColor::fromString(value.toString());
    if (!colour.isValid())
        fail(where + ": not a colour: " + value.toString());
    return qint32(colour.rgb() & 0xFFFFFF);
}

VenueMapZoom zoomOf(const QJsonObject& object, const QString& where)
{
    VenueMapZoom zoom;
    zoom.description = object.value("description").toString();
    zoom.step = object.value("step").toInt();
    std::tie(zoom.startX, zoom.startY) = pairOf(object.value("start"), where + " start");
    std::tie(zoom.width, zoom.height) = pairOf(object.value("size"), where + " size");
    std::tie(zoom.endX, zoom.endY) = pairOf(object.value("end"), where + " end");
    std::tie(zoom.rows, zoom.columns) = pairOf(object.value("grid"), where + " grid");
    for (qint32 row = 0; row < zoom.rows; ++row) {
        for (qint32 column = 0; column < zoom.columns; ++column)
            zoom.cells.append({ row, column });
    }
    return zoom;
}

} // namespace

QByteArray buildVenueMap(const VenueMapSource& source)
{
    BinaryWriter writer;
    writer.writeInt(source.mapType);
    writer.writeIOString(source.title);
    writer.writeInt(source.zoomSteps);
    writer.writeInt(source.centreX);
    writer.writeInt(source.centreY);
    writer.writeBool(source.centreIcon);
    writer.writeInt(source.defaultPoint);
    writer.writeBool(source.doorsIcon);
    for (const QString& text : { source.baseLongitude, source.baseLatitude, source.endLongitude, source.endLatitude })
        writer.writeIOString(text);

    writer.writeInt(qint32(source.colours.size()));
    for (const auto& [key, colour] : source.colours) {
        writer.writeIOString(key);
        writer.writeInt(colour);
    }
    writer.writeInt(qint32(source.groups.size()));
    for (const VenueMapGroup& group : source.groups) {
        writer.writeInt(group.number);
        writer.writeIOString(group.title);
        writer.writeInt(group.steps ? qint32(group.steps->size()) : 0);
        for (qint32 step : group.steps.value_or(QList<qint32>()))
            writer.writeInt(step);
    }
    writer.writeInt(qint32(source.zooms.size()));
    for (const VenueMapZoom& zoom : source.zooms) {
        writer.writeIOString(zoom.description);
        for (qint32 value : { zoom.step, zoom.startX, zoom.startY, zoom.width, zoom.height, zoom.endX, zoom.endY, zoom.rows, zoom.columns })
            writer.writeInt(value);
        if (zoom.rows <= 0 || zoom.columns <= 0)
            continue;
        for (const auto& [row, column] : zoom.cells) {
            writer.writeInt(row);
            writer.writeInt(column);
        }
    }
    writer.writeInt(qint32(source.points.size()));
    for (const VenueMapPoint& point : source.points) {
        for (qint32 value : { point.id, point.type, point.x, point.y })
            writer.writeInt(value);
        if (point.type == 3)
            continue;
        writer.writeInt(point.group);
        for (const QString& text : { point.title, point.phone, point.website, point.description })
            writer.writeIOString(text);
    }
    writer.writeInt(qint32(source.lines.size()));
    for (const VenueMapLine& line : source.lines) {
        for (qint32 value : { line.from, line.to, line.weight, line.type })
            writer.writeInt(value);
        writer.writeIOString(line.description);
    }
    return writer.bytes();
}

VenueMapSource venueMapFromJson(const QJsonObject& json)
{
    VenueMapSource source;
    source.mapType = json.value("mapType").toInt();
    source.title = json.value("title").toString();
    source.zoomSteps = json.value("zoomSteps").toInt();
    std::tie(source.centreX, source.centreY) = pairOf(json.value("centre"), QStringLiteral("centre"));
    source.centreIcon = json.value("centreIcon").toBool();
    source.defaultPoint = json.value("defaultPoint").toInt();
    source.doorsIcon = json.value("doorsIcon").toBool();
    const QJsonArray extent = json.value("extent").toArray();
    if (extent.size() != 4)
        fail(QStringLiteral("the extent needs four coordinate texts"));
    source.baseLongitude = extent.at(0).toString();
    source.baseLatitude = extent.at(1).toString();
    source.endLongitude = extent.at(2).toString();
    source.endLatitude = extent.at(3).toString();
    for (const QJsonValue& entry : json.value("colours").toArray()) {
        const QJsonArray pair = entry.toArray();
        source.colours.append({ pair.at(0).toString(), colourOf(pair.at(1), pair.at(0).toString()) });
    }
    for (const QJsonValue& entry : json.value("groups").toArray()) {
        const QJsonObject object = entry.toObject();
        VenueMapGroup group { qint32(object.value("number").toInt()), object.value("title").toString(), std::nullopt };
        if (object.contains("steps")) {
            group.steps.emplace();
            for (const QJsonValue& step : object.value("steps").toArray())
                group.steps->append(step.toInt());
        }
        source.groups.append(group);
    }
    for (const QJsonValue& entry : json.value("zooms").toArray())
        source.zooms.append(zoomOf(entry.toObject(), QStringLiteral("zoom %1").arg(source.zooms.size() + 1)));
    for (const QJsonValue& entry : json.value("points").toArray()) {
        const QJsonObject object = entry.toObject();
        VenueMapPoint point;
        point.id = object.value("id").toInt();
        point.type = object.value("type").toInt(2);
        std::tie(point.x, point.y) = pairOf(object.value("at"), QStringLiteral("point %1").arg(point.id));
        point.group = object.value("group").toInt();
        point.title = object.value("title").toString();
        point.phone = object.value("phone").toString();
        point.website = object.value("website").toString();
        point.description = object.value("description").toString();
        source.points.append(point);
    }
    for (const QJsonValue& entry : json.value("lines").toArray()) {
        const QJsonObject object = entry.toObject();
        source.lines.append(VenueMapLine { qint32(object.value("from").toInt()), qint32(object.value("to").toInt()),
            qint32(object.value("weight").toInt()), qint32(object.value("type").toInt()), object.value("description").toString() });
    }
    return source;
}

void generateVenueMap(const QString& dataDir, const QString& outDir)
{
    const QJsonObject json = readJsonSource(dataDir + "/venuemap.json").object();
    writeFileBytes(outDir + "/m.bin", buildVenueMap(venueMapFromJson(json)));
}
