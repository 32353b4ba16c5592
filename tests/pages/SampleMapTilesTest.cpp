// The sample set's map tiles against the venue map's points: at every zoom
// level the map page lets the user reach, the tile under each point is in the
// file, and the file's metadata says where and at which levels it has tiles.
#include "pages/MainViewController.h"
#include "platform/MBTilesSource.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPoint>
#include <QPointF>
#include <QStringList>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>

namespace {

const QString kTileFile = QStringLiteral(BRINDLE_SAMPLE_DIR "/isfahan.mbtiles");

// The venue map service's points as (longitude, latitude), from its data source.
QList<QPointF> venuePoints()
{
    QFile file(QStringLiteral(BRINDLE_DATA_DIR "/datasources/d1011.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QPointF> points;
    for (const QJsonValue& source : QJsonDocument::fromJson(file.readAll()).object().value("dataSources").toArray()) {
        if (source.toObject().value("name").toString() != QLatin1String("Places"))
            continue;
        // Fields: MapPointId, Title, x (longitude), y (latitude), ...
        for (const QJsonValue& row : source.toObject().value("rows").toArray())
            points.append(QPointF(row.toArray().at(2).toString().toDouble(), row.toArray().at(3).toString().toDouble()));
    }
    return points;
}

// The tile (column, row from the north) under a place, by the closed form of spherical Web Mercator.
QPoint tileUnder(const QPointF& place, int zoom)
{
    const double phi = place.y() * M_PI / 180;
    const double count = std::exp2(zoom);
    return QPoint(int((place.x() + 180) / 360 * count), int((1 - std::log(std::tan(phi) + 1 / std::cos(phi)) / M_PI) / 2 * count));
}

QString metadata(const char* name)
{
    sqlite3* db = nullptr;
    QString value;
    sqlite3_stmt* query = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(kTileFile).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "SELECT value FROM metadata WHERE name = ?1", -1, &query, nullptr) == SQLITE_OK
        && sqlite3_bind_text(query, 1, name, -1, SQLITE_STATIC) == SQLITE_OK && sqlite3_step(query) == SQLITE_ROW)
        value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)));
    sqlite3_finalize(query);
    sqlite3_close(db);
    return value;
}

} // namespace

TEST(SampleMapTilesTest, EveryPointHasItsTileAtEveryZoomTheMapAllows)
{
    const auto source = MBTilesSource::open(kTileFile);
    ASSERT_TRUE(source) << "the sample set has no " << kTileFile.toStdString();
    const QList<QPointF> points = venuePoints();
    ASSERT_EQ(points.size(), 7);
    // The map page zooms from its minimum to the file's deepest level.
    ASSERT_LE(source->minZoom(), int(MainViewController::kMinimumZoom));
    for (int zoom = int(MainViewController::kMinimumZoom); zoom <= source->maxZoom(); ++zoom) {
        for (const QPointF& point : points) {
            const QPoint tile = tileUnder(point, zoom);
            EXPECT_FALSE(source->tileData(zoom, tile.x(), tile.y()).isEmpty())
                << "no tile at zoom " << zoom << " under " << point.x() << "," << point.y();
        }
    }
}

TEST(SampleMapTilesTest, TheMetadataGivesBoundsAndZoomLevels)
{
    EXPECT_EQ(metadata("minzoom"), QStringLiteral("11"));
    EXPECT_EQ(metadata("maxzoom"), QStringLiteral("17"));
    EXPECT_EQ(metadata("format"), QStringLiteral("png"));
    const QStringList bounds = metadata("bounds").split(QLatin1Char(','));
    ASSERT_EQ(bounds.size(), 4) << metadata("bounds").toStdString();
    const double west = bounds[0].toDouble(), south = bounds[1].toDouble(), east = bounds[2].toDouble(), north = bounds[3].toDouble();
    for (const QPointF& point : venuePoints()) {
        EXPECT_GT(point.x(), west);
        EXPECT_LT(point.x(), east);
        EXPECT_GT(point.y(), south);
        EXPECT_LT(point.y(), north);
    }
    // The minimum level's tiles under the bounds' corners are in the file: the bounds claim no more than it holds.
    const auto source = MBTilesSource::open(kTileFile);
    ASSERT_TRUE(source);
    for (const QPointF& corner : { QPointF(west, south), QPointF(east, north) }) {
        const QPoint tile = tileUnder(corner, 11);
        EXPECT_FALSE(source->tileData(11, tile.x(), tile.y()).isEmpty()) << corner.x() << "," << corner.y();
    }
}
