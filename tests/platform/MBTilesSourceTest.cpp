// The offline tile source: MBTiles files written here with SQL of their own,
// so that the row order the source assumes is checked against the format,
// not against our own writer.
#include "platform/MBTilesSource.h"
#include "platform/MapTileKey.h"
#include "support/SolidTile.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

struct StoredTile {
    int zoom, column, tmsRow;
    QByteArray bytes;
};

// An MBTiles store of these metadata pairs and tiles, rows as stored (TMS, from the south).
QString writeStore(const QTemporaryDir& folder, const QList<QPair<QString, QString>>& metadata, const QList<StoredTile>& tiles)
{
    const QString path = folder.filePath(QStringLiteral("t.mbtiles"));
    QFile::remove(path);
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    sqlite3_exec(db,
        "CREATE TABLE metadata (name TEXT, value TEXT);"
        "CREATE TABLE tiles (zoom_level INTEGER, tile_column INTEGER, tile_row INTEGER, tile_data BLOB);",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO metadata VALUES (?1, ?2)", -1, &insert, nullptr);
    for (const auto& [name, value] : metadata) {
        const QByteArray n = name.toUtf8(), v = value.toUtf8();
        sqlite3_bind_text(insert, 1, n.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, v.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_prepare_v2(db, "INSERT INTO tiles VALUES (?1, ?2, ?3, ?4)", -1, &insert, nullptr);
    for (const StoredTile& tile : tiles) {
        sqlite3_bind_int(insert, 1, tile.zoom);
        sqlite3_bind_int(insert, 2, tile.column);
        sqlite3_bind_int(insert, 3, tile.tmsRow);
        sqlite3_bind_blob(insert, 4, tile.bytes.constData(), int(tile.bytes.size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return path;
}

QColor colourOf(const QByteArray& png)
{
    return QImage::fromData(png).pixelColor(128, 128);
}

} // namespace

TEST(MBTilesSourceTest, RowsCountFromTheNorthAndMissingTilesAreEmpty)
{
    QTemporaryDir folder;
    // At zoom 2 the stored row 3 is the northernmost: the map's row 0.
    const QString path = writeStore(folder, {},
        { { 2, 1, 3, solidTilePng(Qt::red) }, { 2, 1, 0, solidTilePng(Qt::blue) }, { 0, 0, 0, solidTilePng(Qt::green) } });
    const auto source = MBTilesSource::open(path);
    ASSERT_TRUE(source);
    EXPECT_EQ(colourOf(source->tileData(2, 1, 0)), QColor(Qt::red));
    EXPECT_EQ(colourOf(source->tileData(2, 1, 3)), QColor(Qt::blue));
    EXPECT_EQ(colourOf(source->tileData(0, 0, 0)), QColor(Qt::green));
    const struct {
        int zoom, x, y;
    } missing[] = { { 2, 1, 1 }, { 2, 0, 0 }, { 3, 2, 0 }, { 2, 4, 0 }, { 2, 1, -1 }, { -1, 0, 0 }, { 31, 0, 0 } };
    for (const auto& tile : missing)
        EXPECT_TRUE(source->tileData(tile.zoom, tile.x, tile.y).isEmpty()) << tile.zoom << "/" << tile.x << "/" << tile.y;
    // The statement is reused: a miss does not spoil the next read.
    EXPECT_EQ(colourOf(source->tileData(2, 1, 0)), QColor(Qt::red));
}

TEST(MBTilesSourceTest, OnlyAnMBTilesStoreOpens)
{
    QTemporaryDir folder;
    const QString junk = folder.filePath(QStringLiteral("junk.mbtiles"));
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    const QString noTiles = folder.filePath(QStringLiteral("plain.sqlite"));
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(noTiles).constData(), &db);
    sqlite3_exec(db, "CREATE TABLE metadata (name TEXT, value TEXT);", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    for (const QString& path : { junk, noTiles, folder.filePath(QStringLiteral("absent.mbtiles")), QString() })
        EXPECT_FALSE(MBTilesSource::open(path)) << path.toStdString();
    // Opening never creates the file it was asked for.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("absent.mbtiles"))));
}

TEST(MBTilesSourceTest, MetadataGivesZoomsAttributionAndCentre)
{
    QTemporaryDir folder;
    const QList<StoredTile> tiles { { 11, 0, 0, solidTilePng(Qt::gray) }, { 14, 0, 0, solidTilePng(Qt::gray) } };
    const struct {
        const char* name;
        QList<QPair<QString, QString>> metadata;
        int minZoom, maxZoom;
        QString attribution;
        std::optional<MapCoordinate> centre;
    } cases[] = {
        { "all given", { { "minzoom", "12" }, { "maxzoom", "17" }, { "attribution", "نقشه" }, { "name", "شهر" }, { "center", "51.5,32.25,15" } },
            12, 17, QStringLiteral("نقشه"), MapCoordinate { 32.25, 51.5 } },
        { "zooms from the tiles, name for attribution, centre of the bounds",
            { { "name", "شهر" }, { "bounds", "51.0,32.0,52.0,33.0" } }, 11, 14, QStringLiteral("شهر"), MapCoordinate { 32.5, 51.5 } },
        { "unreadable zooms fall back to the tiles", { { "minzoom", "low" }, { "maxzoom", "99" }, { "center", "east" } }, 11, 14, QString(),
            std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto source = MBTilesSource::open(writeStore(folder, c.metadata, tiles));
        ASSERT_TRUE(source);
        EXPECT_EQ(source->minZoom(), c.minZoom);
        EXPECT_EQ(source->maxZoom(), c.maxZoom);
        EXPECT_EQ(source->shortAttribution(), c.attribution);
        ASSERT_EQ(source->center().has_value(), c.centre.has_value());
        if (c.centre) {
            EXPECT_DOUBLE_EQ(source->center()->latitude, c.centre->latitude);
            EXPECT_DOUBLE_EQ(source->center()->longitude, c.centre->longitude);
        }
    }
}

// A store that claims deeper levels than a tile key can carry is cut short of
// them: every tile the source may be asked for makes the trip to the tile
// loader and back as itself.
TEST(MBTilesSourceTest, TheDeepestLevelStillFitsATileKey)
{
    QTemporaryDir folder;
    const auto source = MBTilesSource::open(writeStore(folder, { { "minzoom", "0" } }, { { 30, 0, 0, solidTilePng(Qt::gray) } }));
    ASSERT_TRUE(source);
    EXPECT_GE(source->maxZoom(), 24) << "deep levels stay";
    for (int zoom = 0; zoom <= source->maxZoom(); ++zoom) {
        const int last = (1 << zoom) - 1;
        for (const MapTileKey key : { MapTileKey { zoom, last, last }, MapTileKey { zoom, last, 0 }, MapTileKey { zoom, 0, last } })
            EXPECT_EQ(MapTileKey::unpacked(key.packed()), key) << zoom << "/" << key.x << "/" << key.y;
    }
}
