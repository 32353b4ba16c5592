// The tiled map view, offscreen: where it puts places (against the closed
// forms of Web Mercator), how its tiles arrive from the loader's thread and
// stay in a bounded cache, and what the user's drag, wheel and taps do.
#include "gen/MapTilesGenerator.h"
#include "platform/MBTilesSource.h"
#include "platform/MapTileLoader.h"
#include "platform/TiledMapView.h"
#include "platform/TiledMapViewDelegate.h"
#include "support/SolidTile.h"
#include "support/Waits.h"

#include <QBuffer>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

// WGS 84 equatorial radius in metres. It and kFlattening feed only groundMetresPerPixel, the
// test's own reference that the view's metersPerPixel is checked against.
constexpr double kSemiMajorAxis = 6378137.0;
constexpr double kFlattening = 1 / 298.257223563;
// Latitude comes first, as MapCoordinate { latitude, 51.6777 } in the scale test shows. Most tests
// centre the view here.
const MapCoordinate kIsfahan { 32.6575, 51.6777 };

// Spherical Web Mercator in pixels of the whole world at a zoom level.
QPointF worldPixel(const MapCoordinate& place, double zoom)
{
    // The world is one 256-pixel tile at zoom 0 and doubles per level. At zoom 12 that gives 256 ·
    // 4096 = 1,048,576 pixels. exp2 of a double also serves fractional zooms such as 12.3.
    const double size = 256 * std::exp2(zoom);
    const double phi = place.latitude * M_PI / 180;
    // x runs linearly from 0 at longitude -180 to size at +180. y uses the Mercator ordinate
    // ln(tan φ + sec φ), so north is smaller. At the equator the logarithm is ln(1) = 0, which
    // gives y = size / 2.
    return QPointF((place.longitude + 180) / 360 * size, (1 - std::log(std::tan(phi) + 1 / std::cos(phi)) / M_PI) / 2 * size);
}

// Ground metres along the parallel (on the WGS 84 ellipsoid) that one pixel covers.
double groundMetresPerPixel(double latitude, double zoom)
{
    // First eccentricity squared, e² = f(2 − f), from the flattening.
    const double e2 = kFlattening * (2 - kFlattening);
    const double phi = latitude * M_PI / 180;
    // The radius of the parallel is the prime-vertical radius a / √(1 − e² sin²φ) times cos φ. At
    // the equator it equals a, and at 60° it is a little over half of a.
    const double parallelRadius = kSemiMajorAxis * std::cos(phi) / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
    // The parallel's circumference is spread over the world's width in pixels. At the equator,
    // zoom 0 gives 2π · 6378137 / 256 ≈ 156,543 m, and zoom 12 gives about 38.2 m.
    return 2 * M_PI * parallelRadius / (256 * std::exp2(zoom));
}

// Each zoom-12 tile gets a hue from its indices. One column east adds 47° and one row south adds
// 91°, so neighbouring tiles never share a colour. Saturation 200 and value 220 keep these apart
// from coarseColour's.
QColor tileColour(int x, int y)
{
    return QColor::fromHsv((x * 47 + y * 91) % 360, 200, 220);
}

// The colour a coarser tile shows over the zoom-12 tile at (x, y): its own in each part.
QColor coarseColour(int x, int y)
{
    // Same hue as tileColour for the same (x, y), but the lower saturation and value (90, 120)
    // mean a coarse tile showing through can never pass for the deep tile itself.
    return QColor::fromHsv((x * 47 + y * 91) % 360, 90, 120);
}

// The tile at (zoom, x, y) of a level coarser than 12, as PNG bytes: one square of coarseColour per zoom-12 tile it covers.
QByteArray coarseTilePng(int zoom, int x, int y)
{
    // The number of zoom-12 tiles along each side of this tile: zoom 11 gives 2 with squares of
    // 128 px, and zoom 10 gives 4 with squares of 64 px.
    const int parts = 1 << (12 - zoom);
    const int side = 256 / parts;
    QImage image(256, 256, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int row = 0; row < parts; ++row) {
        for (int column = 0; column < parts; ++column)
            painter.fillRect(column * side, row * side, side, side, coarseColour(x * parts + column, y * parts + row));
    }
    // Painting has to finish before the image is encoded, so the PNG holds every square.
    painter.end();
    return pngOf(image);
}

// What the view told its delegate.
class Recorder : public TiledMapViewDelegate {
public:
    // Records each title in the order the view asks for it, so the tests can see which annotations
    // got a marker and when. The anchor (0.5, 1.0) is what puts the marker's bottom middle on the
    // place. The label gives the marker a labelRect to tap.
    std::unique_ptr<MapMarker> layerForAnnotation(TiledMapView&, MapAnnotation& annotation) override
    {
        asked.append(annotation.title());
        auto marker = std::make_unique<MapMarker>(QImage(), QPointF(0.5, 1.0));
        marker->changeLabelUsingText(QStringLiteral("برچسب"));
        return marker;
    }
    // Marker and label taps log different words, so one list shows which of the two a click
    // reached.
    void tapOnAnnotation(TiledMapView&, MapAnnotation& annotation) override { events.append("marker " + annotation.title()); }
    void tapOnLabelForAnnotation(TiledMapView&, MapAnnotation& annotation) override { events.append("label " + annotation.title()); }
    void singleTapOnMap(TiledMapView&, const QPointF& pixel) override
    {
        // QString::arg prints whole doubles without decimals, so a click at (40, 350) logs as "map
        // 40,350".
        events.append(QStringLiteral("map %1,%2").arg(pixel.x()).arg(pixel.y()));
    }
    // Counted only; the drag test needs at least one change, not an exact number.
    void mapViewRegionDidChange(TiledMapView&) override { ++regionChanges; }
    // The tests flip this to choose whether a press that starts on a marker drags the marker or
    // pans the map.
    bool shouldDragAnnotation(TiledMapView&, MapAnnotation&) override { return mayDrag; }

    QStringList asked;
    QStringList events;
    int regionChanges = 0;
    bool mayDrag = false;
};

// Each test gets a fresh temporary folder and a 320 × 400 view, whose middle pixel (160, 200) is
// where the view's centre coordinate lands.
class TiledMapViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every tile store is written into this folder, so the test stops here if it could not be
        // made.
        ASSERT_TRUE(folder.isValid());
        view.setFrame(QRectF(0, 0, 320, 400));
        view.setDelegate(&recorder);
        view.show();
    }
    // Members are destroyed in reverse order, so recorder goes before view. Clearing the delegate
    // first keeps the view from calling a destroyed recorder while it is torn down.
    void TearDown() override { view.setDelegate(nullptr); }

    // The tile east of the centre's: missing, or opaque only on its western
    // kEdgeColumns (the edge of the detailed area).
    enum class Hole { Missing, Edge };
    // The edge tile is opaque on its columns 0–99 of 256. Samples within 2 px of column 100 are
    // skipped because of antialiasing there.
    static constexpr int kEdgeColumns = 100;

    // Solid tiles of zoom 12 over a 5 x 5 block around Isfahan but for the
    // hole, and the tile of level `coarse` (10 or 11) over the hole when it
    // is given.
    QString writeTiles(std::optional<int> coarse = std::nullopt, Hole hole = Hole::Missing)
    {
        QMap<MapTileAddress, QByteArray> tiles;
        // Isfahan's position in units of zoom-12 tiles; truncating it gives the index of the tile
        // that holds it.
        const QPointF centre = worldPixel(kIsfahan, 12) / 256;
        // Two tiles each way from the centre tile. That is more than a 320 × 400 view centred
        // inside that tile can reach, whatever the offset within the tile.
        for (int y = int(centre.y()) - 2; y <= int(centre.y()) + 2; ++y) {
            for (int x = int(centre.x()) - 2; x <= int(centre.x()) + 2; ++x) {
                // The hole is the centre tile's eastern neighbour. With Hole::Missing it is simply
                // left out of the file.
                const bool inHole = x == int(centre.x()) + 1 && y == int(centre.y());
                if (inHole && hole == Hole::Edge)
                    tiles.insert(MapTileAddress { 12, x, y }, edgeTilePng(tileColour(x, y), kEdgeColumns));
                else if (!inHole)
                    tiles.insert(MapTileAddress { 12, x, y }, solidTilePng(tileColour(x, y)));
            }
        }
        if (coarse) {
            const int shift = 12 - *coarse;
            // A parent tile's index is the child's shifted right by the level difference. For
            // coarse 10 the shift is 2, so hole column x becomes x >> 2. Only this one coarse tile
            // is written, and its other children still show their own zoom-12 colours.
            const int x = (int(centre.x()) + 1) >> shift, y = int(centre.y()) >> shift;
            tiles.insert(MapTileAddress { *coarse, x, y }, coarseTilePng(*coarse, x, y));
        }
        const QString path = folder.filePath(QStringLiteral("city.mbtiles"));
        // The attribution is read back through shortAttribution.
        writeMBTiles(path, { { "minzoom", "10" }, { "maxzoom", "12" }, { "attribution", "نمونه" } }, tiles);
        return path;
    }

    void waitForTiles()
    {
        // Painting is what makes the view request the tiles it lacks.
        view.repaint();
        // Requiring a cached tile as well keeps the wait from passing before any request has gone
        // out, when nothing is pending yet.
        ASSERT_TRUE(QTest::qWaitFor([this] { return view.pendingTileCount() == 0 && view.cachedTileCount() > 0; }, kComesWithinMs));
    }

    QTemporaryDir folder;
    TiledMapView view;
    Recorder recorder;
};

} // namespace

TEST_F(TiledMapViewTest, PlacesFollowWebMercatorAtEveryZoom)
{
    // Isfahan itself is among the places, so the centre round-trips as well.
    const MapCoordinate places[] = { { 32.6612, 51.6702 }, { 32.6402, 51.6911 }, { 32.6575, 51.6777 } };
    for (int zoom = 11; zoom <= 18; ++zoom) {
        SCOPED_TRACE(zoom);
        // Lowers the bound ahead of setZoom, since the zoom is clamped to the minimum (as the
        // wheel test shows).
        view.setMinZoom(0);
        view.setZoom(zoom);
        view.setCenterCoordinate(kIsfahan);
        EXPECT_DOUBLE_EQ(view.zoom(), zoom);
        const QPointF middle(160, 200);
        EXPECT_NEAR(QLineF(view.coordinateToPixel(kIsfahan), middle).length(), 0, 1e-6);
        for (const MapCoordinate& place : places) {
            const QPointF pixel = view.coordinateToPixel(place);
            // The closed form, offset so that Isfahan sits on the middle pixel; positions must
            // agree to a millionth of a pixel.
            const QPointF expected = middle + worldPixel(place, zoom) - worldPixel(kIsfahan, zoom);
            EXPECT_NEAR(pixel.x(), expected.x(), 1e-6);
            EXPECT_NEAR(pixel.y(), expected.y(), 1e-6);
            // Pixel back to coordinate must return the place to within 1e-9 degrees.
            const MapCoordinate back = view.pixelToCoordinate(pixel);
            EXPECT_NEAR(back.latitude, place.latitude, 1e-9);
            EXPECT_NEAR(back.longitude, place.longitude, 1e-9);
        }
    }
}

TEST_F(TiledMapViewTest, MetresPerPixelAreGroundMetresAlongTheParallel)
{
    view.setMinZoom(0);
    for (const double latitude : { 0.0, 32.6575, 60.0 }) {
        for (int zoom = 11; zoom <= 18; ++zoom) {
            view.setZoom(zoom);
            view.setCenterCoordinate(MapCoordinate { latitude, 51.6777 });
            const double expected = groundMetresPerPixel(latitude, zoom);
            // Compared as a ratio because the value ranges from about 38 m at zoom 12 on the
            // equator down to well under a metre at zoom 18.
            EXPECT_NEAR(view.metersPerPixel() / expected, 1.0, 1e-6) << latitude << " at " << zoom;
            // The scale takes a rendered pixel as 0.28 mm. For example, 38.2 m per pixel / 0.00028
            // m gives a denominator of about 136,000. The tolerance is one part in a million of
            // that.
            EXPECT_NEAR(view.scaleDenominator(), expected / 0.00028, expected / 0.00028 * 1e-6);
        }
    }
}

// Tiles arrive from the loader's thread and each pixel shows the tile the
// closed form puts there. Where the deeper tile is missing, or exists but is
// transparent beyond the edge of a detailed area, the nearest coarser tile
// shows through; only where the file has no coarser tile does the background.
TEST_F(TiledMapViewTest, TilesArriveAndTheNearestCoarserTileFillsAMissingOrPartlyTransparentOne)
{
    // The colour the test expects where no tile of any level covers a pixel.
    const QColor background(0xEE, 0xEA, 0xE2);
    const QPointF tile = worldPixel(kIsfahan, 12) / 256;
    const QPoint hole(int(tile.x()) + 1, int(tile.y()));
    const struct {
        Hole hole;
        std::optional<int> coarse;
        QColor throughHole;
    } cases[] = {
        { Hole::Missing, 11, coarseColour(hole.x(), hole.y()) },
        { Hole::Missing, 10, coarseColour(hole.x(), hole.y()) },
        { Hole::Missing, std::nullopt, background },
        { Hole::Edge, 11, coarseColour(hole.x(), hole.y()) },
        { Hole::Edge, 10, coarseColour(hole.x(), hole.y()) },
        { Hole::Edge, std::nullopt, background },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.hole == Hole::Edge ? "edge tile, coarser " : "missing tile, coarser ") << c.coarse.value_or(0));
        // Clearing the source between cases, so tiles of the previous case's file cannot show in
        // this one; every case rewrites the same city.mbtiles path.
        ASSERT_TRUE(view.setTileSourcePath(QString()));
        ASSERT_TRUE(view.setTileSourcePath(writeTiles(c.coarse, c.hole)));
        EXPECT_EQ(view.shortAttribution(), QStringLiteral("نمونه"));
        view.setZoom(12);
        view.setCenterCoordinate(kIsfahan);
        waitForTiles();

        const QImage frame = view.grab().toImage();
        int ownPixels = 0;
        int throughPixels = 0;
        // Samples every 12 px, starting 4 px in from the frame's corner.
        for (int py = 4; py < 400; py += 12) {
            for (int px = 4; px < 320; px += 12) {
                // Maps a frame pixel to a world pixel the way the first test does: offset from the
                // middle, which sits on Isfahan.
                const QPointF world = worldPixel(kIsfahan, 12) + QPointF(px, py) - QPointF(160, 200);
                const QPointF within(std::fmod(world.x(), 256), std::fmod(world.y(), 256));
                // Skips samples within 2 px of a tile border, where scaling or rounding may blend
                // in the neighbour.
                if (within.x() < 2 || within.x() > 254 || within.y() < 2 || within.y() > 254)
                    continue;
                // The zoom-12 tile index under the sample. World coordinates are positive here, so
                // int truncates the same way floor would.
                const QPoint column(int(world.x() / 256), int(world.y() / 256));
                if (column != hole) {
                    EXPECT_EQ(frame.pixel(px, py), tileColour(column.x(), column.y()).rgb()) << px << "," << py;
                    continue;
                }
                if (c.hole == Hole::Edge && std::abs(within.x() - kEdgeColumns) < 2)
                    continue;
                // A missing hole shows through everywhere. An edge tile shows through only east of
                // its opaque columns; for example, within.x = 150 expects the coarse colour or the
                // background, and within.x = 40 expects the tile's own colour.
                const bool through = c.hole == Hole::Missing || within.x() > kEdgeColumns;
                ownPixels += !through;
                throughPixels += through;
                const QColor expected = through ? c.throughHole : tileColour(hole.x(), hole.y());
                EXPECT_EQ(frame.pixel(px, py), expected.rgb()) << px << "," << py;
            }
        }
        // Proves the grid actually landed in the hole, so the per-pixel checks above tested it.
        EXPECT_GT(throughPixels, 0);
        if (c.hole == Hole::Edge) {
            EXPECT_GT(ownPixels, 0);
        }
        // A further paint after every answer has arrived, including the null one for the hole,
        // must not send the tile out again.
        view.repaint();
        EXPECT_EQ(view.pendingTileCount(), 0);
    }
}

TEST_F(TiledMapViewTest, TheCacheKeepsOnlyItsCapacity)
{
    ASSERT_TRUE(view.setTileSourcePath(writeTiles()));
    // Every position below needs more than six tiles in view, so the cache has to evict to stay
    // within the cap.
    view.setTileCacheCapacity(6);
    view.setZoom(12);
    // Each step moves the centre one 256-px tile from wherever it stands: not at all, then east,
    // south, west, and finally north-west.
    for (const QPointF step : { QPointF(0, 0), QPointF(256, 0), QPointF(0, 256), QPointF(-256, 0), QPointF(-256, -256) }) {
        const MapCoordinate centre = view.pixelToCoordinate(QPointF(160, 200) + step);
        view.setCenterCoordinate(centre);
        waitForTiles();
        EXPECT_LE(view.cachedTileCount(), 6);
    }
}

TEST_F(TiledMapViewTest, ANonMBTilesFileGivesNoSource)
{
    const QString junk = folder.filePath(QStringLiteral("junk.mbtiles"));
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a tile store");
    file.close();
    // The file exists but cannot be read as a store, so the path is refused and no source is left
    // behind.
    EXPECT_FALSE(view.setTileSourcePath(junk));
    EXPECT_FALSE(view.hasTileSource());
    view.repaint();
    // Without a source, painting requests nothing.
    EXPECT_EQ(view.pendingTileCount(), 0);
}

TEST_F(TiledMapViewTest, DecodingRunsOffTheMainThreadAndAnswersOnIt)
{
    MapTileLoader loader(writeTiles());
    QThread* answeredOn = nullptr;
    // The slot runs in the thread of its context object, the loader, which is the test's thread.
    // answeredOn therefore shows where the answer was delivered.
    QObject::connect(&loader, &MapTileLoader::tileLoaded, &loader, [&](quint64, const QImage&) { answeredOn = QThread::currentThread(); });
    QSignalSpy answers(&loader, &MapTileLoader::tileLoaded);
    const QPointF tile = worldPixel(kIsfahan, 12) / 256;
    // With no arguments, writeTiles leaves out the centre tile's eastern neighbour, so this pair
    // is one present tile and one absent tile.
    const MapTileKey present { 12, int(tile.x()), int(tile.y()) };
    const MapTileKey missing { 12, int(tile.x()) + 1, int(tile.y()) };
    loader.requestTile(present.packed());
    loader.requestTile(missing.packed());
    // The absent tile is answered too, so two answers must come.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (answers.size()) == (2); }, kComesWithinMs));
    EXPECT_EQ(answeredOn, QThread::currentThread());
    // The workers answer in any order.
    QHash<quint64, QImage> byKey;
    for (const QList<QVariant>& answer : answers)
        byKey.insert(answer.at(0).value<quint64>(), answer.at(1).value<QImage>());
    // A solid tile, so any pixel shows its colour.
    EXPECT_EQ(byKey.value(present.packed()).pixel(10, 10), tileColour(present.x, present.y).rgb());
    ASSERT_TRUE(byKey.contains(missing.packed()));
    // An absent tile is answered with a null image rather than left unanswered.
    EXPECT_TRUE(byKey.value(missing.packed()).isNull());
}

// MBTiles stores tiles as PNG, JPEG or WebP.
TEST(MapTileDecodingTest, PngJpegAndWebPTilesDecode)
{
    const QColor colour(0x3C, 0x8D, 0xB5);
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(colour);
    for (const char* format : { "png", "jpg", "webp" }) {
        SCOPED_TRACE(format);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // Quality 90 applies to the lossy JPEG and WebP. The save fails if the WebP image plugin
        // is not present.
        ASSERT_TRUE(image.save(&buffer, format, 90));
        const QImage tile = MapTileWorker::decodeTile(bytes);
        ASSERT_EQ(tile.size(), QSize(256, 256));
        const QColor decoded = tile.pixelColor(128, 128);
        // JPEG and WebP may shift a channel slightly, so each is allowed 4 levels.
        EXPECT_NEAR(decoded.red(), colour.red(), 4);
        EXPECT_NEAR(decoded.green(), colour.green(), 4);
        EXPECT_NEAR(decoded.blue(), colour.blue(), 4);
    }
    // An alpha channel with every pixel opaque draws as an opaque tile;
    // one transparent pixel keeps the channel.
    QImage withAlpha(256, 256, QImage::Format_ARGB32);
    withAlpha.fill(colour);
    EXPECT_FALSE(MapTileWorker::decodeTile(pngOf(withAlpha)).hasAlphaChannel());
    withAlpha.setPixelColor(255, 255, Qt::transparent);
    EXPECT_TRUE(MapTileWorker::decodeTile(pngOf(withAlpha)).hasAlphaChannel());
    static const char broken[] = "RIFF\0\0\0\0WEBPVP8 broken";
    // The bytes begin as a WebP container does but hold no decodable image. Taking sizeof − 1
    // keeps the embedded zero bytes and drops only the closing null.
    EXPECT_TRUE(MapTileWorker::decodeTile(QByteArray(broken, sizeof broken - 1)).isNull());
}

TEST_F(TiledMapViewTest, DraggingPansAndTheWheelZoomsAboutThePointer)
{
    view.setZoom(14);
    view.setCenterCoordinate(kIsfahan);
    // The coordinate first under the pointer must still be under it after the drag.
    const MapCoordinate grabbed = view.pixelToCoordinate(QPointF(100, 100));
    // Press, two moves and a release, 60 px right and 40 px down in all.
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(&view, QPoint(130, 120));
    QTest::mouseMove(&view, QPoint(160, 140));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(160, 140));
    const QPointF under = view.coordinateToPixel(grabbed);
    EXPECT_NEAR(under.x(), 160, 1e-6);
    EXPECT_NEAR(under.y(), 140, 1e-6);
    EXPECT_TRUE(recorder.events.isEmpty()) << "a drag is no tap";
    EXPECT_GT(recorder.regionChanges, 0);

    const QPointF pointer(80, 300);
    const MapCoordinate pointed = view.pixelToCoordinate(pointer);
    // An angle delta of 240 is two notches of 120, and a positive value zooms in.
    QWheelEvent wheel(pointer, view.mapToGlobal(pointer), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &wheel);
    EXPECT_DOUBLE_EQ(view.zoom(), 14 + 2 * TiledMapView::kWheelZoomPerNotch);
    // Zooming about the pointer keeps the pointed place under it.
    EXPECT_NEAR(QLineF(view.coordinateToPixel(pointed), pointer).length(), 0, 1e-6);
    // Never past the limits.
    view.setMinZoom(12);
    // 40 notches outward would go far below 12, so the zoom must stop at exactly 12.
    QWheelEvent far(pointer, view.mapToGlobal(pointer), QPoint(), QPoint(0, -120 * 40), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &far);
    EXPECT_DOUBLE_EQ(view.zoom(), 12);
}

TEST_F(TiledMapViewTest, TapsReachTheMarkerTheLabelOrTheMap)
{
    view.setZoom(15);
    view.setCenterCoordinate(kIsfahan);
    view.addAnnotation(std::make_shared<MapAnnotation>(kIsfahan, QStringLiteral("میدان")));
    // 1680 px east of the middle, far outside the 320-px-wide frame.
    const MapCoordinate farAway = view.pixelToCoordinate(QPointF(2000, 200));
    view.addAnnotation(std::make_shared<MapAnnotation>(farAway, QStringLiteral("دور")));
    // Only the annotation in view was asked for its marker.
    EXPECT_EQ(recorder.asked, QStringList({ QStringLiteral("میدان") }));
    ASSERT_EQ(view.visibleAnnotations().size(), 1);

    // annotations() is read in insertion order here, so first() is the annotation at Isfahan.
    const MapMarker* marker = view.annotations().first()->layer();
    ASSERT_TRUE(marker);
    const QPointF at = view.coordinateToPixel(kIsfahan);
    // The pin stands on its point: the middle of its bottom edge is the place.
    EXPECT_EQ(marker->imageRect(at).bottom(), at.y());
    EXPECT_EQ(marker->imageRect(at).center().x(), at.x());
    // Clicks the marker's centre, then its label's, then empty map. Each must reach its own
    // delegate call, in this order.
    QTest::mouseClick(&view, Qt::LeftButton, {}, marker->imageRect(at).center().toPoint());
    QTest::mouseClick(&view, Qt::LeftButton, {}, marker->labelRect(at).center().toPoint());
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(40, 350));
    EXPECT_EQ(recorder.events, QStringList({ QStringLiteral("marker میدان"), QStringLiteral("label میدان"), QStringLiteral("map 40,350") }));

    // Leaving the view lets the marker go; coming back asks for a new one.
    view.setCenterCoordinate(farAway);
    EXPECT_FALSE(view.annotations().first()->layer());
    EXPECT_TRUE(view.annotations().last()->layer());
    view.setCenterCoordinate(kIsfahan);
    // Only the return to Isfahan asks again, so a third request for the same title shows the
    // earlier marker was not kept.
    EXPECT_EQ(recorder.asked, QStringList({ QStringLiteral("میدان"), QStringLiteral("دور"), QStringLiteral("میدان") }));
}

// The points may be reloaded while a finger is on one of their markers.
TEST_F(TiledMapViewTest, MarkersClearedUnderAPressLeaveATapOnTheMap)
{
    view.setZoom(15);
    view.setCenterCoordinate(kIsfahan);
    for (const bool mayDrag : { false, true }) {
        SCOPED_TRACE(mayDrag);
        recorder.mayDrag = mayDrag;
        recorder.events.clear();
        // The previous round removed everything, so first() is this round's new annotation.
        view.addAnnotation(std::make_shared<MapAnnotation>(kIsfahan, QStringLiteral("میدان")));
        const QPoint grip = view.annotations().first()->layer()->imageRect(view.coordinateToPixel(kIsfahan)).center().toPoint();
        QTest::mousePress(&view, Qt::LeftButton, {}, grip);
        // When dragging is allowed, the marker's drag is already under way when the annotations
        // are removed.
        if (mayDrag)
            QTest::mouseMove(&view, grip + QPoint(30, 0));
        // The removal happens with the button still down, over where the marker was.
        view.removeAllAnnotations();
        QTest::mouseMove(&view, grip + QPoint(40, 0));
        QTest::mouseRelease(&view, Qt::LeftButton, {}, grip + QPoint(40, 0));
        if (!mayDrag) {
            // Without a drag, the release may produce nothing or a map tap, never a marker tap on
            // an annotation that is gone.
            EXPECT_TRUE(recorder.events.isEmpty() || recorder.events.last().startsWith(QStringLiteral("map")));
        }
        EXPECT_TRUE(view.annotations().isEmpty());
    }
}

TEST_F(TiledMapViewTest, AMarkerMovesOnlyWhenTheDelegateLetsIt)
{
    view.setZoom(15);
    view.setCenterCoordinate(kIsfahan);
    view.addAnnotation(std::make_shared<MapAnnotation>(kIsfahan, QStringLiteral("میدان")));
    const MapAnnotationPtr annotation = view.annotations().first();
    const QPoint grip = annotation->layer()->imageRect(view.coordinateToPixel(kIsfahan)).center().toPoint();

    for (const bool mayDrag : { false, true }) {
        SCOPED_TRACE(mayDrag);
        recorder.mayDrag = mayDrag;
        // Each round resets both the map and the marker, since the previous round moved one of
        // them.
        view.setCenterCoordinate(kIsfahan);
        annotation->setCoordinate(kIsfahan);
        // Taken before the press, while the view still has its starting centre.
        const MapCoordinate target = view.pixelToCoordinate(grip + QPoint(50, 30));
        QTest::mousePress(&view, Qt::LeftButton, {}, grip);
        QTest::mouseMove(&view, grip + QPoint(25, 15));
        QTest::mouseMove(&view, grip + QPoint(50, 30));
        QTest::mouseRelease(&view, Qt::LeftButton, {}, grip + QPoint(50, 30));
        const MapCoordinate centre = view.centerCoordinate();
        if (mayDrag) {
            EXPECT_NEAR(annotation->coordinate().latitude, target.latitude, 1e-9);
            EXPECT_NEAR(centre.latitude, kIsfahan.latitude, 1e-9);
        } else {
            EXPECT_DOUBLE_EQ(annotation->coordinate().latitude, kIsfahan.latitude);
            // When the drag pans instead, the content moves 30 px down, so the middle shows a
            // point further north and the latitude rises.
            EXPECT_GT(centre.latitude, kIsfahan.latitude);
        }
    }
    // Neither drag counts as a tap.
    EXPECT_TRUE(recorder.events.isEmpty());
}

TEST_F(TiledMapViewTest, ZoomingInAboutAPointAndCentringAnimate)
{
    // A fractional zoom, so the next native level is 13.
    view.setZoom(12.3);
    view.setCenterCoordinate(kIsfahan);
    const QPointF pixel(250, 90);
    const MapCoordinate pointed = view.pixelToCoordinate(pixel);
    view.zoomInToNextNativeZoomAt(pixel, TiledMapView::Motion::Animated);
    // The animation has begun as soon as the call returns.
    EXPECT_TRUE(view.isAnimating());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.isAnimating(); }, kComesWithinMs));
    EXPECT_DOUBLE_EQ(view.zoom(), 13);
    // The animation ends with the pointed place still under the pixel it was zoomed about.
    EXPECT_NEAR(QLineF(view.coordinateToPixel(pointed), pixel).length(), 0, 1e-6);

    // Centring while a zoom runs keeps the zoom it was heading for.
    view.zoomInToNextNativeZoomAt(pixel, TiledMapView::Motion::Animated);
    // Centring starts while the zoom to 14 is still running.
    view.setCenterCoordinate(pointed, TiledMapView::Motion::Animated);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.isAnimating(); }, kComesWithinMs));
    EXPECT_DOUBLE_EQ(view.zoom(), 14);
    EXPECT_NEAR(QLineF(view.coordinateToPixel(pointed), QPointF(160, 200)).length(), 0, 1e-6);
}

// Drags westward across 120 tiles, a tile's width a drag, a frame drawn and
// the events handled between moves but never waiting for the tiles. The view
// is hidden, so that it draws only the frames the test asks for: tiles in view
// must not wait for another paint to be asked for.
TEST_F(TiledMapViewTest, AFastPanLeavesNoTileInViewUndrawn)
{
    view.hide();
    // A premultiplied ARGB image the size of the view; each render draws into it.
    QImage frame(view.size(), QImage::Format_ARGB32_Premultiplied);
    const QPointF start = worldPixel(kIsfahan, 12) / 256;
    QMap<MapTileAddress, QByteArray> tiles;
    for (int y = int(start.y()) - 2; y <= int(start.y()) + 2; ++y) {
        // Columns from start − 2 to start + 124, enough for a view that ends 120 tiles east of
        // where it began.
        for (int x = int(start.x()) - 2; x <= int(start.x()) + 124; ++x)
            tiles.insert(MapTileAddress { 12, x, y }, solidTilePng(tileColour(x, y)));
    }
    const QString path = folder.filePath(QStringLiteral("strip.mbtiles"));
    // Only level 12 is offered, so no coarser tile can fill in for one that has not been drawn.
    writeMBTiles(path, { { "minzoom", "12" }, { "maxzoom", "12" } }, tiles);
    ASSERT_TRUE(view.setTileSourcePath(path));
    view.setZoom(12);
    view.setCenterCoordinate(kIsfahan);

    for (int step = 0; step < 120; ++step) {
        // Pressing at 288 and ending at 32 drags 256 px west, one tile. Each drag moves the centre
        // a tile east.
        QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(288, 200));
        for (int x = 224; x >= 32; x -= 64) {
            QTest::mouseMove(&view, QPoint(x, 200));
            view.render(&frame);
            // Delivers the loader's answers between moves without waiting for them.
            QCoreApplication::processEvents();
        }
        QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(32, 200));
    }
    const QPointF centre = worldPixel(view.centerCoordinate(), 12);
    // 120 drags of 256 px put the centre 30,720 world pixels east of Isfahan.
    ASSERT_NEAR(centre.x(), worldPixel(kIsfahan, 12).x() + 120 * 256, 1e-3);

    // Once nothing is outstanding, every tile in view is drawn, and drawing asks for nothing more.
    ASSERT_TRUE(QTest::qWaitFor([this] { return view.pendingTileCount() == 0; }, kComesWithinMs));
    view.render(&frame);
    for (int py = 5; py < 400; py += 30) {
        for (int px = 5; px < 320; px += 30) {
            const QPointF world = centre + QPointF(px, py) - QPointF(160, 200);
            const QPointF within(std::fmod(world.x(), 256), std::fmod(world.y(), 256));
            if (within.x() < 2 || within.x() > 254 || within.y() < 2 || within.y() > 254)
                continue;
            const QPoint column(int(world.x() / 256), int(world.y() / 256));
            EXPECT_EQ(frame.pixel(px, py), tileColour(column.x(), column.y()).rgb()) << px << "," << py;
        }
    }
    // Drawing a view whose tiles are all cached asks for none of them again.
    EXPECT_EQ(view.pendingTileCount(), 0);
}
