// The map page run by a workflow on the offscreen page host: the holder feeds
// the venue map model from the page's data source, the map screen puts one
// marker per point on the tiled map view half a second later, and taps on
// markers, the bare map and the toolbar reach the workflow. Pages that cannot
// have their model, data or tiles still show, empty, with their toolbar.
#include "PageFixture.h"
#include "RowPageSupport.h"
#include "support/SolidTile.h"

#include "engine/NorvikPageProvider.h"
#include "gen/MapTilesGenerator.h"
#include "gen/VenueMapGenerator.h"
#include "pages/InfoManager.h"
#include "pages/MainViewController.h"
#include "pages/MapPointAnnotation.h"
#include "pages/NorvikMapPage.h"
#include "pages/RootViewController.h"
#include "platform/PersianFonts.h"
#include "platform/TiledMapView.h"
#include "support/Waits.h"

#include <QRegularExpression>

using namespace rowpages;

namespace {

// Latitude comes first, then longitude. These values match the y and x columns of the rows
// numbered 1 and 2 in places(), so a map centred on one of those points can be compared with them.
const MapCoordinate kMosque { 32.6544, 51.6777 };
const MapCoordinate kPalace { 32.6500, 51.6900 };
// The row whose id is no number: its point is numbered 0.
const MapCoordinate kPointZero { 32.6620, 51.6950 };

// The header's default point is 2; groups 0 (doors, for a full map) and 1 come from the file.
QByteArray venueFile()
{
    // This is the file model installed as "m.bin". Its default point 2 is where the map falls back
    // when the page gives no usable defaultPointId.
    VenueMapSource map;
    map.mapType = InfoManager::MAP_TYPE_FULL;
    map.title = QStringLiteral("میدان");
    map.defaultPoint = 2;
    map.baseLongitude = map.endLongitude = QStringLiteral("51.6");
    map.baseLatitude = map.endLatitude = QStringLiteral("32.6");
    // The colour keyed "lblPoints" is what the first test reads back as the mosque point's colour.
    map.colours = { { "lblPoints", 0x2E7D32 } };
    // File group 1 holds point 1. A page title not found here gets the number after the highest
    // group, which the first test expects to be 2.
    map.groups = { { 1, QStringLiteral("بناها"), QList<qint32> { 1 } } };
    return buildVenueMap(map);
}

// There are five rows. The third has no title and makes no point, the fourth has an empty id, and
// the fifth has the non-number "x7", so the points come out numbered 1, 2, -1 and 0. Column x is
// the longitude and y the latitude.
QByteArray places()
{
    const QStringList fields { "MapPointId", "Title", "x", "y", "Phone", "Website", "Description" };
    return writeDataSourceDefinitions({ table(QStringLiteral("Places"), fields,
        { { "1", "مسجد امام", "51.6777", "32.6544", "031-1", "", "جنوب میدان" },
            { "2", "کاخ", "51.6900", "32.6500", "", "w", "شرق" },
            { "3", "", "51.6600", "32.6600", "", "", "بی‌نام" },
            { "", "بی‌شماره", "51.6600", "32.6650", "", "", "" },
            { "x7", "نادرست", "51.6950", "32.6620", "", "", "" } }) });
}

// A map page of these attributes and `generic` child over the data source "Places".
QString mapPages(const QString& attributes, const QString& generic = QStringLiteral("<generic><commands returnCommandId='0'/></generic>"))
{
    // %1 takes the attributes and %2 the generic child. The default generic's returnCommandId 0 is
    // what gives the toolbar its single button 0.
    return pages(QStringLiteral("<mapPage id='map' caption='نقشه' %1>%2</mapPage>").arg(attributes, generic));
}

// groupData names the variable that state 0 fills from "Places", and defaultPointId 1 overrides
// the file's 2. A marker tap writes its point id into "$point" and raises the signal "detail",
// which the workflow handles.
const QString kAttributes = QStringLiteral("groupData='$places' groupIcon='$icon' groupTitle='بناهای میدان' defaultPointId='1' "
                                           "mapFileName='venue.mbtiles' detailPointId='$point' detailSignalName='detail'");

QString mapWorkflow()
{
    // Each command and signal writes its own text to "$log", so a test learns which one ran by
    // reading it. The "detail" handler appends "$point", giving "detail 2" after a tap on point 2.
    return QStringLiteral(
        "<workflow><globalVars><v name='$places' type='datasource'/><v name='$icon' type='image'/>"
        "<v name='$point' type='int'/><v name='$log' type='string'/><v name='$text' type='string'/></globalVars><workflowActions>"
        "<action stateId='0'><doCommand><dataSourceSelect fromDataSourceName='Places' toDataSourceName='$places'/>"
        "<goto stateId='1'/></doCommand></action>"
        "<showPage stateId='1' pageId='map'><pageOutputParams><p name='$places' value='$places'/><p name='$icon' value='$icon'/>"
        "<p name='$point' value='$point'/><p name='$text' value='$text'/></pageOutputParams>"
        "<onCommands><command id='0'><doCommand><set variable='$log' value='command 0'/></doCommand></command>"
        "<command id='1'><doCommand><set variable='$log' value='command 1'/></doCommand></command></onCommands>"
        "<onSignals><s name='detail'><doCommand><setStringValue variable='$log'><p value='detail '/><p value='$point'/>"
        "</setStringValue></doCommand></s><s name='layers'><doCommand><set variable='$log' value='layers'/></doCommand></s>"
        "</onSignals></showPage></workflowActions></workflow>");
}

class MapPageTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // The map model is a process-wide instance whose groups and points would otherwise carry
        // over from an earlier test.
        InfoManager::resetForTesting();
        installResource(QStringLiteral("m.bin"), venueFile());
        QMap<MapTileAddress, QByteArray> tiles;
        // Tiles are written for zooms 11 to 15, the range the store's metadata declares, each as a
        // 5×5 block around the tile that holds the venue's centre.
        for (int zoom = 11; zoom <= 15; ++zoom) {
            const int n = 1 << zoom;
            // Column from longitude: at zoom 13, n = 8192 and (51.68 + 180) / 360 × 8192 =
            // 5272.007, so the centre column is 5272 and columns 5270 to 5274 are written.
            const int x = int((51.68 + 180) / 360 * n);
            const double phi = 32.655 * M_PI / 180;
            // Row from latitude 32.655° on the Mercator projection, counted down from the top edge
            // and truncated like the column.
            const int y = int((1 - std::log(std::tan(phi) + 1 / std::cos(phi)) / M_PI) / 2 * n);
            // The hue varies with zoom and offset so neighbouring tiles differ in the saved
            // pictures. At zoom 13 with dx = dy = 0 it is (520 + 360) % 360 = 160, and the sum is
            // never negative, so the hue stays within 0 to 359.
            for (int dy = -2; dy <= 2; ++dy) {
                for (int dx = -2; dx <= 2; ++dx)
                    tiles.insert(MapTileAddress { zoom, x + dx, y + dy }, solidTilePng(QColor::fromHsv((zoom * 40 + (dx + dy) * 12 + 360) % 360, 40, 240)));
            }
        }
        // These zoom bounds match the loop above, so every zoom the store declares has tiles
        // around the venue.
        writeMBTiles(resources.filePath(QStringLiteral("venue.mbtiles")), { { "minzoom", "11" }, { "maxzoom", "15" } }, tiles);
    }
    void TearDown() override
    {
        PageTest::TearDown();
        // Resetting again after the base teardown keeps this test's groups and points out of the
        // next test.
        InfoManager::resetForTesting();
    }

    // Loads the service, gives "$icon" a picture, then runs state 0.
    NorvikMapPage* run(const QString& pagesText, const QImage& icon = QImage())
    {
        // The icon has to be in "$icon" before state 0 runs, because state 1 shows the page, which
        // reads groupIcon while it is built.
        load(mapWorkflow(), pagesText, places());
        if (!icon.isNull())
            globals()->getVariable(QStringLiteral("$icon"))->setImageValue(icon);
        // A throw from the state is recorded as a failure instead of ending the test, and whatever
        // page is then in front is still returned.
        try {
            engine().runState(0, nullptr);
        } catch (const std::exception& error) {
            ADD_FAILURE() << "state 0 failed: " << error.what();
        }
        return frontPageAs<NorvikMapPage>();
    }

    // Returns null when there is no page or the page has no map controller, so callers can assert
    // on the result.
    static MainViewController* screenOf(NorvikMapPage* page)
    {
        return page && page->mapViewController() ? page->mapViewController()->mainViewController() : nullptr;
    }

    // Waits for the markers that come half a second after the screen.
    static TiledMapView* mapWithMarkers(NorvikMapPage* page, int markers)
    {
        MainViewController* screen = screenOf(page);
        if (!screen)
            return nullptr;
        TiledMapView* map = screen->mapView();
        // Waits until exactly `markers` annotations exist and the view is not animating, so centre
        // and zoom are final when read. Returns null on timeout.
        if (!QTest::qWaitFor([&] { return map->annotations().size() == markers && !map->isAnimating(); }, kComesWithinMs))
            return nullptr;
        return map;
    }

    // Looks only at point annotations and returns the first with this id, or null when none has
    // it.
    static MapPointAnnotation* annotationOf(TiledMapView* map, int pointId)
    {
        for (const MapAnnotationPtr& annotation : map->annotations()) {
            auto* point = dynamic_cast<MapPointAnnotation*>(annotation.get());
            if (point && point->pointId() == pointId)
                return point;
        }
        return nullptr;
    }

    static void expectCentredOn(TiledMapView* map, const MapCoordinate& place)
    {
        // Both coordinates are compared to within 1e-7 degrees.
        EXPECT_NEAR(map->centerCoordinate().latitude, place.latitude, 1e-7);
        EXPECT_NEAR(map->centerCoordinate().longitude, place.longitude, 1e-7);
    }

    // An 18 × 26 image of one colour, so any pixel read back from a group or marker image shows
    // which icon was used.
    static QImage icon(QColor colour)
    {
        QImage image(18, 26, QImage::Format_ARGB32_Premultiplied);
        image.fill(colour);
        return image;
    }
};

} // namespace

TEST_F(MapPageTest, RowsBecomeThePointsOfTheGroupAndItsMarkers)
{
    NorvikMapPage* page = run(mapPages(kAttributes), icon(Qt::darkBlue));
    ASSERT_TRUE(page);
    InfoManager& model = InfoManager::getInstance();
    EXPECT_EQ(model._mapFileName(), QStringLiteral("venue.mbtiles"));
    // The page's defaultPointId 1 wins over the file's default 2.
    EXPECT_EQ(model._DefaultPoint(), 1);

    // Rows with a title, in row order: an empty id is -1, a non-number 0.
    const PointsManager& points = model._PointsManager();
    // Points come in row order, and getPoint below indexes this list, so getPoint(0) is the first
    // row.
    QList<int> ids;
    for (const PointsItemPtr& point : points.getItems())
        ids.append(point->_MapPointId());
    EXPECT_EQ(ids, QList<int>({ 1, 2, -1, 0 }));
    const PointsItemPtr mosque = points.getPoint(0);
    EXPECT_EQ(mosque->_PointType(), PointsItem::PointTypes_Others);
    EXPECT_DOUBLE_EQ(mosque->_MapPoint()->_Point().x(), 51.6777);
    EXPECT_DOUBLE_EQ(mosque->_MapPoint()->_Point().y(), 32.6544);
    // This is the colour given for "lblPoints" in the venue file.
    EXPECT_EQ(mosque->_MapPoint()->_Color(), 0x2E7D32);
    EXPECT_EQ(mosque->_PointsInfoItem()->_Phone, QStringLiteral("031-1"));
    EXPECT_EQ(mosque->_PointsInfoItem()->_Description, QStringLiteral("جنوب میدان"));
    EXPECT_EQ(points.getPoint(1)->_PointsInfoItem()->_Website, QStringLiteral("w"));

    // A new title makes the group after the file's highest (doors 0, file group 1).
    const int groupNumber = mosque->_PointsInfoItem()->_MapGroupID;
    EXPECT_EQ(groupNumber, 2);
    const auto group = std::dynamic_pointer_cast<GroupsItem>(model._GroupsManager().getItem(groupNumber));
    ASSERT_TRUE(group);
    // The group is looked up by its number 2, but its own id_ is expected to be 3.
    EXPECT_EQ(group->id_(), 3);
    EXPECT_EQ(group->icon().pixelColor(5, 5), QColor(Qt::darkBlue));

    // Half a second later: one marker per point, the map on the default point, whose marker alone shows its title.
    MainViewController* screen = screenOf(page);
    ASSERT_TRUE(screen);
    // Right after the page shows, no marker is there yet.
    EXPECT_TRUE(screen->mapView()->annotations().isEmpty());
    TiledMapView* map = mapWithMarkers(page, 4);
    ASSERT_TRUE(map);
    EXPECT_TRUE(map->hasTileSource());
    EXPECT_EQ(map->zoom(), MainViewController::kInitialZoom);
    EXPECT_EQ(map->minZoom(), MainViewController::kMinimumZoom);
    expectCentredOn(map, kMosque);
    // The default point counts as clicked, which is why only its marker carries a title.
    EXPECT_EQ(screen->clickedPointId(), 1);
    MapPointAnnotation* first = annotationOf(map, 1);
    ASSERT_TRUE(first && first->layer());
    EXPECT_EQ(first->annotationType(), QStringLiteral("normalAnnotation"));
    EXPECT_EQ(first->groupId(), groupNumber);
    EXPECT_EQ(first->layer()->labelText(), QStringLiteral("مسجد امام"));
    EXPECT_EQ(first->layer()->textBackgroundColor(), QColor(Qt::white));
    // The marker is anchored at its bottom centre, so its tip sits on its coordinate.
    EXPECT_EQ(first->layer()->anchorPoint(), QPointF(0.5, 1.0));
    EXPECT_EQ(first->layer()->image().pixelColor(5, 5), QColor(Qt::darkBlue));
    ASSERT_TRUE(annotationOf(map, 2)->layer());
    EXPECT_FALSE(annotationOf(map, 2)->layer()->hasLabel());
    EXPECT_EQ(toolbarIds(page), QList<int>({ 0 }));
    EXPECT_EQ(failureMessages(), 0);
    // The picture is saved only once no tile is pending, so it shows the tiles and not a bare map.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (map->pendingTileCount()) == (0); }, kComesWithinMs));
    savePicture(QStringLiteral("map-page"));
}

TEST_F(MapPageTest, AMarkerTapZoomsInCentresAndRaisesTheDetailSignal)
{
    NorvikMapPage* page = run(mapPages(kAttributes));
    TiledMapView* map = mapWithMarkers(page, 4);
    ASSERT_TRUE(map);
    MapPointAnnotation* palace = annotationOf(map, 2);
    ASSERT_TRUE(palace && palace->layer());
    // The marker's image rectangle is placed from the palace's pixel position, and the click goes
    // to its centre.
    const QRectF marker = palace->layer()->imageRect(map->coordinateToPixel(kPalace));
    QTest::mouseClick(map, Qt::LeftButton, {}, marker.center().toPoint());

    // The tap writes the point id into "$point" before the signal runs, so the handler reads "2".
    EXPECT_EQ(globalText(QStringLiteral("$point")), QStringLiteral("2"));
    EXPECT_EQ(globalText(QStringLiteral("$log")), QStringLiteral("detail 2"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !map->isAnimating(); }, kComesWithinMs));
    // A marker tap zooms one step in from the initial zoom and centres on the marker.
    EXPECT_EQ(map->zoom(), MainViewController::kInitialZoom + 1);
    expectCentredOn(map, kPalace);
    // Only the tapped marker shows its title now.
    EXPECT_EQ(palace->layer()->labelText(), QStringLiteral("کاخ"));
    MapPointAnnotation* mosque = annotationOf(map, 1);
    EXPECT_TRUE(!mosque->layer() || !mosque->layer()->hasLabel());
    savePicture(QStringLiteral("map-page-tapped"));

    // The bare map only moves the centre there.
    const QPointF spot(60, 90);
    // The coordinate under the spot is taken before the click, since the click moves the map.
    const MapCoordinate place = map->pixelToCoordinate(spot);
    QTest::mouseClick(map, Qt::LeftButton, {}, spot.toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !map->isAnimating(); }, kComesWithinMs));
    expectCentredOn(map, place);
    EXPECT_EQ(map->zoom(), MainViewController::kInitialZoom + 1);
    // The log is unchanged: a tap on the bare map raises no signal and keeps the zoom.
    EXPECT_EQ(globalText(QStringLiteral("$log")), QStringLiteral("detail 2"));
    EXPECT_EQ(failureMessages(), 0);
}

TEST_F(MapPageTest, WithoutADetailVariableTheSignalStillComes)
{
    // When detailPointId names no variable or is plain text, the signal still comes but "$point"
    // stays null, so the log is "detail " alone. Without a signal name, "$point" is set to "2" and
    // the log stays null.
    const struct {
        const char* name;
        QString detail;
        QString log;
        QString point;
    } cases[] = {
        { "a reference to no variable", QStringLiteral("detailPointId='$nothing' detailSignalName='detail'"), QStringLiteral("detail "), QString() },
        { "plain text", QStringLiteral("detailPointId='7' detailSignalName='detail'"), QStringLiteral("detail "), QString() },
        { "no signal", QStringLiteral("detailPointId='$point'"), QString(), QStringLiteral("2") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // There is no defaultPointId here, so the map starts on the file's point 2.
        NorvikMapPage* page = run(mapPages(QStringLiteral("groupData='$places' groupIcon='$icon' groupTitle='بناها' "
                                                          "mapFileName='venue.mbtiles' %1")
                                               .arg(c.detail)));
        TiledMapView* map = mapWithMarkers(page, 4);
        ASSERT_TRUE(map);
        MapPointAnnotation* palace = annotationOf(map, 2);
        // The tap goes to the centre of the palace marker's image, as in the test above.
        QTest::mouseClick(map, Qt::LeftButton, {}, palace->layer()->imageRect(map->coordinateToPixel(kPalace)).center().toPoint());
        EXPECT_EQ(globalText(QStringLiteral("$log")), c.log);
        EXPECT_EQ(globalText(QStringLiteral("$point")), c.point);
        EXPECT_EQ(failureMessages(), 0);
    }
}

TEST_F(MapPageTest, TheToolbarGoesBackOrRaisesTheLayersSignal)
{
    // A layersSignalName adds button 1. When the back command's id is also 1, both buttons 0 and 1
    // run command 1 instead of the layers signal.
    const struct {
        const char* name;
        QString layers;
        QString generic;
        QList<int> toolbar;
        int tap;
        QString log;
    } cases[] = {
        { "back command 0", {}, QStringLiteral("<generic><commands returnCommandId='0'/></generic>"), { 0 }, 0, QStringLiteral("command 0") },
        { "layers", QStringLiteral("layersSignalName='layers'"), QStringLiteral("<generic><commands returnCommandId='0'/></generic>"),
            { 0, 1 }, 1, QStringLiteral("layers") },
        { "back command 1 takes the layers button's id", QStringLiteral("layersSignalName='layers'"),
            QStringLiteral("<generic><commands returnCommandId='1'/></generic>"), { 0, 1 }, 1, QStringLiteral("command 1") },
        { "button 0 runs back command 1", QStringLiteral("layersSignalName='layers'"),
            QStringLiteral("<generic><commands returnCommandId='1'/></generic>"), { 0, 1 }, 0, QStringLiteral("command 1") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's layers attribute is appended to the shared attributes; an empty one leaves
        // only a trailing blank.
        NorvikMapPage* page = run(mapPages(kAttributes + QLatin1Char(' ') + c.layers, c.generic));
        ASSERT_TRUE(page);
        EXPECT_EQ(toolbarIds(page), c.toolbar);
        ASSERT_TRUE(tapToolbar(page, c.tap));
        EXPECT_EQ(globalText(QStringLiteral("$log")), c.log);
        EXPECT_EQ(failureMessages(), 0);
    }
}

TEST_F(MapPageTest, WithoutABackCommandButtonZeroClosesThePage)
{
    // An empty generic gives the page no back command.
    NorvikMapPage* page = run(mapPages(kAttributes, QString()));
    ASSERT_TRUE(page);
    // A QPointer becomes null once the view is deleted, which the last wait relies on.
    QPointer<UIView> view = page->view();
    ASSERT_EQ(view->parentWidget(), host->contentView());
    ASSERT_TRUE(tapToolbar(page, 0));
    // Button 0 takes the page off the shown list at once and runs no command, so "$log" is still
    // null. The view itself is deleted later.
    EXPECT_TRUE(shownPages().isEmpty());
    EXPECT_TRUE(globalText(QStringLiteral("$log")).isNull());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view; }, kComesWithinMs));
}

TEST_F(MapPageTest, APageThatCannotHaveItsDataShowsAnEmptyMap)
{
    // A file with the tile store's extension whose bytes are no MBTiles store.
    QFile junk(resources.filePath(QStringLiteral("junk.mbtiles")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("no tiles here");
    junk.close();
    // Each case gives whether the venue file exists, whether a tile source is expected, how many
    // markers and how many failure messages. Without a data source or without the venue file no
    // markers come, while a bad tile file name still leaves the four markers with one message.
    const struct {
        const char* name;
        QString attributes;
        bool venueFile;
        bool tiles;
        int points;
        int messages;
    } cases[] = {
        { "no data source named", QStringLiteral("groupIcon='$icon' groupTitle='بناها' mapFileName='venue.mbtiles'"), true, true, 0, 0 },
        { "data that is no data source", QStringLiteral("groupData='$text' groupIcon='$icon' groupTitle='بناها' mapFileName='venue.mbtiles'"),
            true, true, 0, 1 },
        { "an unreadable m.bin", kAttributes, false, false, 0, 1 },
        { "a tile file with a path", QString(kAttributes).replace(QStringLiteral("'venue.mbtiles'"), QStringLiteral("'../venue.mbtiles'")),
            true, false, 4, 1 },
        { "a tile file that is no MBTiles store", QString(kAttributes).replace(QStringLiteral("venue.mbtiles"), QStringLiteral("junk.mbtiles")),
            true, false, 4, 1 },
        { "no tile file", QString(kAttributes).remove(QStringLiteral("mapFileName='venue.mbtiles'")), true, false, 4, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no open message and a fresh model, so message counts and groups
        // from the case before do not add up.
        closeMessages();
        InfoManager::resetForTesting();
        // Removing "m.bin" leaves the model with no venue file to read, which is reported once.
        if (c.venueFile)
            installResource(QStringLiteral("m.bin"), venueFile());
        else
            QFile::remove(resources.filePath(QStringLiteral("m.bin")));
        NorvikMapPage* page = run(mapPages(c.attributes));
        ASSERT_TRUE(page);
        MainViewController* screen = screenOf(page);
        ASSERT_TRUE(screen);
        // The markers come on a timer, which a busy machine may fire late.
        if (c.points > 0)
            EXPECT_TRUE(QTest::qWaitFor([&] { return screen->mapView()->annotations().size() >= c.points; }, kComesWithinMs));
        else
            QTest::qWait(MainViewController::kMarkerDelayMilliseconds + 100);
        // When no marker is expected, the wait above lasts 100 ms past the marker delay, so a
        // marker that came anyway would be counted here.
        EXPECT_EQ(screen->mapView()->annotations().size(), c.points);
        EXPECT_EQ(screen->mapView()->hasTileSource(), c.tiles);
        // The back button is there in every case, whatever failed.
        EXPECT_EQ(toolbarIds(page), QList<int>({ 0 }));
        EXPECT_EQ(failureMessages(), c.messages);
    }
}

TEST_F(MapPageTest, TheDefaultPointComesFromThePageOrStays)
{
    // An empty, non-numeric or absent defaultPointId keeps the file's point 2, the palace. A value
    // below 1 picks the point numbered 0, the row whose id was "x7".
    const struct {
        const char* name;
        QString defaultPoint;
        MapCoordinate centre;
    } cases[] = {
        { "the page's point", QStringLiteral("defaultPointId='1'"), kMosque },
        { "empty: the file's point", QStringLiteral("defaultPointId=''"), kPalace },
        { "not a number: the file's point", QStringLiteral("defaultPointId='اول'"), kPalace },
        { "absent: the file's point", QString(), kPalace },
        { "below 1: the point numbered 0", QStringLiteral("defaultPointId='-3'"), kPointZero },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The model is reset so the default point from the previous case is not kept.
        InfoManager::resetForTesting();
        // The shared attributes lose their own defaultPointId and take the case's instead.
        NorvikMapPage* page = run(mapPages(QString(kAttributes).remove(QStringLiteral("defaultPointId='1'")) + QLatin1Char(' ') + c.defaultPoint));
        TiledMapView* map = mapWithMarkers(page, 4);
        ASSERT_TRUE(map);
        expectCentredOn(map, c.centre);
        EXPECT_EQ(failureMessages(), 0);
    }
}

TEST_F(MapPageTest, AGroupTitleSeenBeforeKeepsItsNumberAndTakesTheNewIcon)
{
    run(mapPages(kAttributes), icon(Qt::red));
    InfoManager& model = InfoManager::getInstance();
    // The group number and group count after the first run, kept for comparison with the second
    // run.
    const int number = model._PointsManager().getPoint(0)->_PointsInfoItem()->_MapGroupID;
    const qsizetype groups = model._GroupsManager().items().size();

    // Attributes are read with the yeh made Arabic: either spelling names the same group.
    run(mapPages(QString(kAttributes).replace(QChar(0x06CC), QChar(0x064A))), icon(Qt::blue));
    EXPECT_EQ(model._PointsManager().getPoint(0)->_PointsInfoItem()->_MapGroupID, number);
    EXPECT_EQ(model._GroupsManager().items().size(), groups);
    const auto group = std::dynamic_pointer_cast<GroupsItem>(model._GroupsManager().getItem(number));
    EXPECT_EQ(group->icon().pixelColor(1, 1), QColor(Qt::blue));

    // A title not seen before gets the next group number.
    run(mapPages(QString(kAttributes).replace(QStringLiteral("بناهای میدان"), QStringLiteral("بازار"))));
    EXPECT_EQ(model._PointsManager().getPoint(0)->_PointsInfoItem()->_MapGroupID, number + 1);
}

TEST_F(MapPageTest, TheInfoAndTheScaleArePersianWithPersianDigits)
{
    NorvikMapPage* page = run(mapPages(kAttributes));
    ASSERT_TRUE(mapWithMarkers(page, 4));
    MainViewController* screen = screenOf(page);
    const QString info = screen->infoTextView()->text();
    // At zoom 13 a pixel spans 1/2^21 of the parallel, whose radius on WGS 84 at
    // 32.6544° is a cos φ / √(1 − e² sin² φ) = 5375252 m: 16.1046 m of ground. The
    // 80-pixel bar covers 1288 m, and a 0.28 mm pixel makes the scale 1:57516.
    EXPECT_TRUE(info.startsWith(QStringLiteral(
        "طول جغرافیایی: ۵۱٫۶۷۷۷۰۰\nعرض جغرافیایی: ۳۲٫۶۵۴۴۰۰\nبزرگ‌نمایی: ۱۳٫۰۰\nمقیاس: ۱:۵۷۵۱۶\n")))
        << info.toStdString();
    // No ASCII digit or Latin letter appears anywhere in the info text.
    EXPECT_FALSE(info.contains(QRegularExpression(QStringLiteral("[0-9A-Za-z]")))) << info.toStdString();
    EXPECT_EQ(screen->mppImage()->bounds().width(), 80);
    // This is the 1288 m worked out above (80 × 16.1046 = 1288.37), written in Persian digits.
    EXPECT_EQ(screen->mppLabel()->text(), QStringLiteral("۱۲۸۸ متر"));
    EXPECT_EQ(screen->infoTextView()->textFont().family(), PersianFonts::byekan(10).family());
}
