// The venue map model read from "m.bin" files made by the generator's writer:
// a table of files, each a small change to one base file, with what the model
// must hold after reading it; the failures that keep no model; and the group
// lookups of the map page.
#include "engine/NorvikException.h"
#include "foundation/DataScanException.h"
#include "foundation/ObjectManagerEnumerator.h"
#include "gen/VenueMapGenerator.h"
#include "pages/InfoManager.h"
#include "platform/PlatformPaths.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

#include <functional>

namespace {

// The colour the model gives an item when no colour key matches; the cases with a misspelt key and
// with no colours at all both expect it.
constexpr int32_t kMagenta = 0xFF00FF;

// The file every case starts from. Each colour key has its own value (0x111111 to 0x777777), so a
// check can tell from an item's colour which key it took. Point 1 carries a title and phone and
// sits at (10, 20); point 2 has no details.
VenueMapSource baseMap()
{
    VenueMapSource map;
    map.mapType = InfoManager::MAP_TYPE_MIDDLE;
    map.title = QStringLiteral("میدان");
    map.zoomSteps = 3;
    map.centreX = 500;
    map.centreY = 400;
    map.centreIcon = true;
    map.defaultPoint = 2;
    map.doorsIcon = false;
    map.baseLongitude = QStringLiteral("51.675");
    map.baseLatitude = QStringLiteral("32.661");
    // The blanks around this value are allowed: the header case expects a width of 51.680 −
    // 51.675, so the number is read without them.
    map.endLongitude = QStringLiteral(" 51.680 ");
    map.endLatitude = QStringLiteral("32.653");
    map.colours = { { "lblZarih", 0x111111 }, { "lblPoints", 0x222222 }, { "lblDoor", 0x333333 }, { "lblMaleLine", 0x444444 },
        { "lblFeMaleLine", 0x555555 }, { "lblPublicLine", 0x666666 }, { "lblLinePoint", 0x777777 } };
    // One group, numbered 1, with steps 1, 2 and 3. A full map adds the door group in front of it.
    map.groups = { { 1, QStringLiteral("بناها"), QList<qint32> { 1, 2, 3 } } };
    map.zooms = { { QStringLiteral("کل"), 1, 0, 0, 400, 300, 400, 300, 0, 0, {} } };
    map.points = { { 1, 2, 10, 20, 1, QStringLiteral("مسجد"), QStringLiteral("031"), QStringLiteral("w"), QStringLiteral("d") },
        { 2, 1, 30, 40, 0, QStringLiteral("در"), {}, {}, {} } };
    return map;
}

// Writes the source with the generator's writer and parses the bytes back, so each case goes
// through the real file layout; any exception reaches the caller.
std::unique_ptr<InfoManager> read(const VenueMapSource& map)
{
    return InfoManager::fromBytes(buildVenueMap(map));
}

// Collects the stored groups in the order the enumeration yields them. The group cases index this
// list, so they rely on that order.
QList<GroupsItemPtr> storedGroups(const GroupsManager& groups)
{
    QList<GroupsItemPtr> list;
    ObjectManagerEnumerator walk = groups.getEnumeration();
    while (walk.hasMoreElements())
        list.append(std::dynamic_pointer_cast<GroupsItem>(walk.nextElement()));
    return list;
}

// Builds a zoom level whose height is half its width in both size pairs. Rows and columns give the
// grid's size, and cells are the tile (row, column) pairs handed to the writer.
VenueMapZoom level(qint32 width, qint32 rows, qint32 columns, QList<QPair<qint32, qint32>> cells)
{
    return VenueMapZoom { QStringLiteral("سطح"), 1, 0, 0, width, width / 2, width, width / 2, rows, columns, std::move(cells) };
}

// Builds a type 3 point with no title or details. Its place follows its id, so linePoint(6) lies
// at (60, 120).
VenueMapPoint linePoint(qint32 id)
{
    VenueMapPoint point;
    point.id = id;
    point.type = 3;
    point.x = id * 10;
    point.y = id * 20;
    return point;
}

} // namespace

// Each case edits a fresh copy of baseMap, reads it back, and checks only what its edit should
// change.
TEST(VenueMapModelTest, ReadsEachSectionOfTheFile)
{
    const struct {
        const char* name;
        std::function<void(VenueMapSource&)> change;
        std::function<void(InfoManager&)> check;
    } cases[] = {
        { "the header", [](VenueMapSource&) {},
            [](InfoManager& model) {
                EXPECT_EQ(model._MapType(), InfoManager::MAP_TYPE_MIDDLE);
                EXPECT_EQ(model._Title(), QStringLiteral("میدان"));
                EXPECT_EQ(model._ZoomSteps(), 3);
                // Comes from centreIcon in the source.
                EXPECT_TRUE(model._HasZarihIcon());
                EXPECT_FALSE(model._HasDoorsIcon());
                EXPECT_EQ(model._DefaultPoint(), 2);
                // Width is end minus base longitude (0.005). Height is base minus end latitude:
                // 32.661 − 32.653 = 0.008.
                EXPECT_DOUBLE_EQ(model.GetRealWidthLong(), 51.680 - 51.675);
                EXPECT_DOUBLE_EQ(model.GetRealHeigthLong(), 32.661 - 32.653);
                // A model read from bytes has no file name.
                EXPECT_TRUE(model._mapFileName().isNull());
                const PointsItem& centre = *model._CenterMapPoint();
                // The centre is a point with id −1 built from centreX and centreY. It is coloured
                // by lblZarih and has no details.
                EXPECT_EQ(centre._MapPointId(), -1);
                EXPECT_EQ(centre._MapPoint()->_Point().x(), 500);
                EXPECT_EQ(centre._MapPoint()->_Point().y(), 400);
                EXPECT_EQ(centre._MapPoint()->_Color(), 0x111111);
                EXPECT_FALSE(centre._PointsInfoItem());
            } },
        { "colour keys lose white space and carets, the first of a key wins",
            [](VenueMapSource& map) {
                // " lbl^Points \n" is cleaned to "lblPoints", and its 0x0A0B0C is kept over the
                // later 0x999999 for the same key.
                map.colours = { { QStringLiteral(" lbl^Points \n"), 0x0A0B0C }, { "lblPoints", 0x999999 }, { "lbldoor", 0x888888 } };
            },
            [](InfoManager& model) {
                EXPECT_EQ(model._ColorManager().lstColorItems().first()._ColorKey(), QStringLiteral("lblPoints"));
                EXPECT_EQ(model._PointsManager().pointColor(), 0x0A0B0C);
                // Keys are matched exactly: "lbldoor" is not "lblDoor".
                EXPECT_EQ(model._PointsManager().getItem(2)->_MapPoint()->_Color(), kMagenta);
            } },
        { "without colours everything is magenta", [](VenueMapSource& map) { map.colours.clear(); map.lines = { { 1, 2, 1, 0, {} } }; },
            [](InfoManager& model) {
                // The centre, a point and a line all fall back to magenta.
                EXPECT_EQ(model._CenterMapPoint()->_MapPoint()->_Color(), kMagenta);
                EXPECT_EQ(model._PointsManager().getItem(1)->_MapPoint()->_Color(), kMagenta);
                EXPECT_EQ(model._LinesManager().lstLinesItems().first()->_MapLine->_Color(), kMagenta);
            } },
        { "a full map puts the door group first", [](VenueMapSource& map) { map.mapType = InfoManager::MAP_TYPE_FULL; },
            [](InfoManager& model) {
                // On a full map the door group is stored first, with id 1, number 0, the fixed
                // title, the icon path shown and steps 1, 2 and 3. The file's group follows with
                // id 2, and its icon path is its number followed by ".bin".
                const QList<GroupsItemPtr> groups = storedGroups(model._GroupsManager());
                ASSERT_EQ(groups.size(), 2);
                EXPECT_EQ(groups[0]->id_(), 1);
                EXPECT_EQ(groups[0]->_MapGroupID(), 0);
                EXPECT_EQ(groups[0]->_Title(), GroupsManager::kDoorGroupTitle);
                EXPECT_EQ(groups[0]->_IconPath(), QStringLiteral("/ps/im/d.bin"));
                EXPECT_EQ(groups[0]->_StepAccess(), QList<int32_t>({ 1, 2, 3 }));
                EXPECT_EQ(groups[1]->id_(), 2);
                EXPECT_EQ(groups[1]->_MapGroupID(), 1);
                EXPECT_EQ(groups[1]->_IconPath(), QStringLiteral("1.bin"));
                // A map page finds the door group by its title as services
                // write it (a blank) and as it is shown (a half-space).
                for (const QString& title : { QStringLiteral("درب هاي ورودي"), QStringLiteral("درب‌هاي ورودي") }) {
                    // Both spellings of the title return the stored door group, not a new one.
                    const GroupsItemPtr door = model._GroupsManager().getNextGroup(title);
                    EXPECT_EQ(door->id_(), 1) << title.toStdString();
                    EXPECT_EQ(door->_MapGroupID(), 0) << title.toStdString();
                }
            } },
        { "other maps have only the file's groups, with or without steps",
            [](VenueMapSource& map) {
                map.mapType = InfoManager::MAP_TYPE_SIMPLE;
                // A group given std::nullopt is read back with no steps, as the empty _StepAccess
                // shows. Ids are given in file order, and the group numbered 3 gets the icon
                // "3.bin".
                map.groups = { { 7, QStringLiteral("بی‌گام"), std::nullopt }, { 3, QStringLiteral("سه گام"), QList<qint32> { 4, 5, 6 } } };
            },
            [](InfoManager& model) {
                const QList<GroupsItemPtr> groups = storedGroups(model._GroupsManager());
                ASSERT_EQ(groups.size(), 2);
                EXPECT_EQ(groups[0]->id_(), 1);
                EXPECT_EQ(groups[0]->_MapGroupID(), 7);
                EXPECT_FALSE(groups[0]->_StepAccess());
                EXPECT_EQ(groups[1]->_StepAccess(), QList<int32_t>({ 4, 5, 6 }));
                EXPECT_EQ(groups[1]->_IconPath(), QStringLiteral("3.bin"));
            } },
        { "a grid of 2 rows and 0 columns reads no tile, the last grid stays, scales follow the last width",
            [](VenueMapSource& map) {
                // Scales are each width over the last one: 400/1600 = 0.25, 800/1600 = 0.5 and
                // 1600/1600 = 1. The largest size is 1600 by 800. Only the last level's grid is
                // kept, 1 row by 2 columns, and its second tile is (7, 8).
                map.zooms = { level(400, 2, 0, { { 9, 9 } }), level(800, 2, 3, { { 0, 0 }, { 0, 1 }, { 0, 2 }, { 1, 0 }, { 1, 1 }, { 1, 2 } }),
                    level(1600, 1, 2, { { 5, 6 }, { 7, 8 } }) };
            },
            [](InfoManager& model) {
                const ZoomsManager& zooms = model._ZoomsManager();
                ASSERT_EQ(zooms.lstZoomsItem().size(), 3);
                EXPECT_DOUBLE_EQ(zooms.lstZoomsItem()[0]._ZoomScale, 0.25);
                EXPECT_DOUBLE_EQ(zooms.lstZoomsItem()[1]._ZoomScale, 0.5);
                EXPECT_DOUBLE_EQ(zooms.lstZoomsItem()[2]._ZoomScale, 1.0);
                EXPECT_EQ(zooms._MaxWidth(), 1600);
                EXPECT_EQ(zooms._MaxHeigth(), 800);
                ASSERT_EQ(zooms.lstZoomPacesItems().size(), 1);
                ASSERT_EQ(zooms.lstZoomPacesItems()[0].size(), 2);
                EXPECT_EQ(zooms.lstZoomPacesItems()[0][1]._ZoomPacesItem._Row, 7);
                EXPECT_EQ(zooms.lstZoomPacesItems()[0][1]._ZoomPacesItem._Col, 8);
                // Nothing was read out of step: the points after the levels are whole.
                EXPECT_EQ(model._PointsManager().getItems().size(), 2);
            } },
        { "a grid of 2 by 3 is read row by row",
            [](VenueMapSource& map) { map.zooms = { level(800, 2, 3, { { 0, 0 }, { 0, 1 }, { 0, 2 }, { 1, 0 }, { 1, 1 }, { 1, 2 } }) }; },
            [](InfoManager& model) {
                // The outer list holds rows and each inner list holds columns, so grid[1][2] is
                // the tile at row 1, column 2.
                const auto& grid = model._ZoomsManager().lstZoomPacesItems();
                ASSERT_EQ(grid.size(), 2);
                ASSERT_EQ(grid[1].size(), 3);
                EXPECT_EQ(grid[1][2]._ZoomPacesItem._Row, 1);
                EXPECT_EQ(grid[1][2]._ZoomPacesItem._Col, 2);
            } },
        { "a point of type 3 ends after its place and has no details",
            [](VenueMapSource& map) { map.points = { linePoint(5), map.points[0], linePoint(6) }; },
            [](InfoManager& model) {
                const PointsManager& points = model._PointsManager();
                EXPECT_EQ(points.pointsCount(), 3);
                ASSERT_EQ(points.getItems().size(), 3);
                EXPECT_FALSE(points.getPoint(0)->_PointsInfoItem());
                EXPECT_EQ(points.getPoint(0)->_MapPoint()->_Color(), 0x333333);
                const auto details = points.getPoint(1)->_PointsInfoItem();
                ASSERT_TRUE(details);
                EXPECT_EQ(details->_Title, QStringLiteral("مسجد"));
                EXPECT_EQ(details->_Phone, QStringLiteral("031"));
                // The details point back, through a weak pointer, to the item that owns them.
                EXPECT_EQ(details->_PointsItem.lock(), points.getPoint(1));
                EXPECT_EQ(points.getPoint(1)->_MapPoint()->_Color(), 0x222222);
                EXPECT_EQ(points.getPoint(2)->_MapPoint()->_Point().y(), 120);
                EXPECT_FALSE(points.getPoint(3));
            } },
        { "lines join points by kind, a missing end is the centre",
            [](VenueMapSource& map) {
                // From 1 to 2 of kind 1 goes to the male lists and lblMaleLine, and kind 2 goes to
                // the female lists and lblFeMaleLine. From 2 to 1 of kind 3 takes lblPublicLine.
                // The line from 99, which has no point, starts at the centre.
                map.lines = { { 1, 2, 5, 1, QStringLiteral("مردانه") }, { 1, 2, 6, 2, {} }, { 2, 1, 7, 3, {} }, { 99, 2, 8, 0, {} } };
            },
            [](InfoManager& model) {
                const PointsItemPtr mosque = model._PointsManager().getItem(1);
                const PointsItemPtr door = model._PointsManager().getItem(2);
                const PointsItemPtr centre = model._CenterMapPoint();
                const auto& lines = model._LinesManager().lstLinesItems();
                ASSERT_EQ(lines.size(), 4);
                EXPECT_EQ(lines[0]->_MapLine->_Color(), 0x444444);
                EXPECT_EQ(lines[1]->_MapLine->_Color(), 0x555555);
                EXPECT_EQ(lines[2]->_MapLine->_Color(), 0x666666);
                // The line itself shares its ends' map points; the copy at the far end has copies.
                EXPECT_EQ(lines[0]->_MapLine->_FromPoint(), mosque->_MapPoint());
                ASSERT_EQ(mosque->adjacenciesMal.size(), 1);
                EXPECT_EQ(mosque->adjacenciesMal[0], lines[0]);
                EXPECT_EQ(lines[0]->targetMal.lock(), door);
                ASSERT_EQ(door->adjacenciesMal.size(), 1);
                EXPECT_EQ(door->adjacenciesMal[0]->targetMal.lock(), mosque);
                EXPECT_EQ(door->adjacenciesMal[0]->_Description, QStringLiteral("مردانه"));
                // The reverse copy at the door has its own map point, though it keeps the mosque's
                // place (x 10).
                EXPECT_NE(door->adjacenciesMal[0]->_MapLine->_FromPoint(), mosque->_MapPoint());
                EXPECT_EQ(door->adjacenciesMal[0]->_MapLine->_FromPoint()->_Point().x(), 10);
                EXPECT_EQ(mosque->adjacenciesFemale.size(), 1);
                // A female line sets only its female target.
                EXPECT_FALSE(lines[1]->targetMal.lock());
                EXPECT_EQ(lines[1]->targetFemale.lock(), door);
                // Type 3 goes to the shared lists of both ends.
                EXPECT_EQ(door->adjacenciesNone.size(), 2);
                // The mosque has one entry: the reverse copy of the kind 3 line. The door's two
                // are that line and the copy of the line from the centre.
                EXPECT_EQ(mosque->adjacenciesNone.size(), 1);
                EXPECT_EQ(lines[3]->_MapLine->_FromPoint(), centre->_MapPoint());
                ASSERT_EQ(centre->adjacenciesNone.size(), 1);
                EXPECT_EQ(centre->adjacenciesNone[0], lines[3]);
                EXPECT_EQ(lines[3]->targetNone.lock(), door);
            } },
    };
    // ASSERT_NO_THROW returns from the whole test, so a case that throws also stops the cases
    // after it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VenueMapSource map = baseMap();
        c.change(map);
        std::unique_ptr<InfoManager> model;
        ASSERT_NO_THROW(model = read(map));
        c.check(*model);
    }
}

TEST(VenueMapModelTest, AFileThatCannotBeReadRaises)
{
    // The whole file is cut to 0 bytes, 3 bytes, 30 bytes, half its length, and all but its last
    // 40 bytes. Each cut must raise DataScanException rather than give a partial model.
    const QByteArray whole = buildVenueMap(baseMap());
    // Cut inside every section: the header, the colours, the groups, the levels, the points.
    for (const qsizetype length : { qsizetype(0), qsizetype(3), qsizetype(30), whole.size() / 2, whole.size() - 40 })
        EXPECT_THROW(InfoManager::fromBytes(whole.left(length)), DataScanException) << length;
    // A latitude that does not parse as a number raises NorvikNumberFormatException.
    VenueMapSource notANumber = baseMap();
    notANumber.baseLatitude = QStringLiteral("شمال");
    EXPECT_THROW(read(notANumber), NorvikNumberFormatException);
    // A grid larger than the file could hold fails at once, without making it.
    // Also one whose byte count would not fit in 64 bits.
    for (const int side : { 100000, std::numeric_limits<int32_t>::max() }) {
        // A side of 100000 already means 10^10 tiles, far beyond the bytes in the file.
        VenueMapSource hugeGrid = baseMap();
        hugeGrid.zooms = { level(400, side, side, {}) };
        EXPECT_THROW(read(hugeGrid), DataScanException) << side;
    }
}

// getInstance reads "m.bin" from the resources directory. With the temporary directory empty it
// throws. Once the file is written, it reads and keeps the model. Later calls return that same
// object even after the file is gone, so the edit to the default point survives.
TEST(VenueMapModelTest, TheSharedModelIsReadOnceAndAgainAfterAFailure)
{
    QTemporaryDir resources;
    PlatformPaths::instance().setResourcesDir(resources.path());
    // Drops any model kept by an earlier test, so the first call here really reads the empty
    // directory.
    InfoManager::resetForTesting();
    EXPECT_THROW(InfoManager::getInstance(), DataScanException);

    QFile file(resources.filePath(QStringLiteral("m.bin")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(buildVenueMap(baseMap()));
    file.close();
    InfoManager& model = InfoManager::getInstance();
    EXPECT_EQ(model._Title(), QStringLiteral("میدان"));
    model.set_DefaultPoint(7);
    ASSERT_TRUE(QFile::remove(file.fileName()));
    EXPECT_EQ(&InfoManager::getInstance(), &model);
    EXPECT_EQ(InfoManager::getInstance()._DefaultPoint(), 7);
    // These resets stop later tests from seeing this model or directory. A failing ASSERT above
    // skips them.
    InfoManager::resetForTesting();
    PlatformPaths::instance().reset();
}

TEST(VenueMapModelTest, GroupsAreFoundByTitleOrNumberedAfterTheHighest)
{
    // getNextGroup returns the stored group with the given title, or else a new unstored group
    // numbered one above the highest stored number.
    GroupsManager groups;
    GroupsItemPtr first = groups.getNextGroup(QStringLiteral("بناها"));
    // With nothing stored, a new group gets number 1 and id −1, and it is not added to the store.
    EXPECT_EQ(first->_MapGroupID(), 1) << "an empty store starts at 1";
    EXPECT_EQ(first->id_(), -1);
    EXPECT_TRUE(groups.items().isEmpty()) << "the answer is not stored";

    for (const auto& [number, title] : { std::pair { 0, "درها" }, std::pair { 4, "بازار" }, std::pair { 2, "خدمات" } })
        groups.add(std::make_shared<GroupsItem>(-1, number, QString::fromUtf8(title), QString(), std::nullopt));
    // The highest stored number is 4, so the new group gets 5. It has id −1, steps 1, 2 and 3, and
    // no icon, and the store still holds 3 groups.
    const GroupsItemPtr next = groups.getNextGroup(QStringLiteral("تازه"));
    EXPECT_EQ(next->_MapGroupID(), 5);
    EXPECT_EQ(next->id_(), -1);
    EXPECT_EQ(next->_StepAccess(), QList<int32_t>({ 1, 2, 3 }));
    EXPECT_TRUE(next->_IconPath().isEmpty());
    EXPECT_EQ(groups.items().size(), 3);

    const GroupsItemPtr market = groups.getNextGroup(QStringLiteral("بازار"));
    // The market group was added second with id −1 and is stored with id 2, so add gives ids in
    // the order of adding.
    EXPECT_EQ(market->id_(), 2);
    EXPECT_EQ(market->_MapGroupID(), 4);
    EXPECT_EQ(std::dynamic_pointer_cast<GroupsItem>(groups.getItem(2))->_Title(), QStringLiteral("خدمات"));
    EXPECT_FALSE(groups.getItem(3));

    // The store record carries the icon's length.
    market->set_IconContent(QByteArray(12, 'i'));
    // update stores the icon length from the content set just before it: 12 bytes.
    groups.update(market);
    EXPECT_EQ(market->_IconLen(), 12);
}
