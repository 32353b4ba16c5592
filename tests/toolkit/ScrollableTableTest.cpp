// The scrollable table grid's bookkeeping: selection by keys and presses, the
// visible window, drag scrolling with its preview on the main loop, and the
// scroll bar arithmetic.
#include "engine/NorvikXMLUtils.h"
#include "toolkit/ScrollableTable.h"
#include "support/Waits.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A frozen-head table of 4 columns 50 wide and `rows` body rows 20 high; extra
// attributes go on the cell at (row, column) when given.
std::shared_ptr<Table> makeTable(int rows, const QMap<QPair<int, int>, QString>& extra = {}, const QSet<QPair<int, int>>& skip = {})
{
    QString xml = QStringLiteral("<table frizzHead='true' width='200'><thead><tr>");
    for (int c = 0; c < 4; ++c)
        xml += QStringLiteral("<td width='50' height='20'>h%1</td>").arg(c);
    xml += QStringLiteral("</tr></thead><tbody>");
    for (int r = 1; r <= rows; ++r) {
        xml += QStringLiteral("<tr>");
        for (int c = 0; c < 4; ++c) {
            if (skip.contains({ r, c }))
                continue;
            xml += QStringLiteral("<td height='20' %1>%2.%3</td>").arg(extra.value({ r, c })).arg(r).arg(c);
        }
        xml += QStringLiteral("</tr>");
    }
    xml += QStringLiteral("</tbody></table>");
    auto table = std::make_shared<Table>();
    table->load(NorvikXMLUtils::parseXMLFromString(xml), 320, 1000);
    EXPECT_TRUE(table->isValid());
    return table;
}

struct Grid {
    explicit Grid(std::shared_ptr<Table> t, int width = 120, int height = 100) : view(nullptr, std::move(t), 0, 0, width, height)
    {
        view.paint();
    }
    ScrollableTable view;
};

TEST(ScrollableTableTest, PaintTakesTheModelSelectionAndWindow)
{
    Grid grid(makeTable(6));
    ScrollableTable& v = grid.view;
    EXPECT_EQ(v.currentMtxRow(), 1);
    EXPECT_EQ(v.currentMtxCol(), 0);
    EXPECT_EQ(v.selectedCell(), v.cellAt(1, 0));
    EXPECT_EQ(v.firstCell(), v.cellAt(1, 0));
    EXPECT_EQ(v.endMtxCol(), 3);
    EXPECT_EQ(v.endMtxRow(), 6);
    EXPECT_EQ(v.getSelectedData(), QStringLiteral(""));
    EXPECT_TRUE(v.pointInBounds(120, 100));
    EXPECT_FALSE(v.pointInBounds(121, 0));
}

TEST(ScrollableTableTest, KeysMoveTheSelectionWithinTheGrid)
{
    Grid grid(makeTable(3));
    ScrollableTable& v = grid.view;
    struct Step {
        int key;
        int row, col;
    };
    const Step steps[] = {
        { 1, 1, 0 }, // off the right edge: nothing
        { 3, 1, 0 }, // above the first row: nothing
        { 0, 1, 1 }, { 0, 1, 2 }, { 0, 1, 3 },
        { 0, 1, 3 }, // past the last column: nothing
        { 2, 2, 3 }, { 2, 3, 3 },
        { 2, 3, 3 }, // past the last row: nothing
        { 3, 2, 3 }, { 1, 2, 2 },
        { 9, 2, 2 }, // no such key
    };
    for (const Step& s : steps) {
        v.keyPressed(s.key);
        EXPECT_EQ(v.currentMtxRow(), s.row) << "key " << s.key;
        EXPECT_EQ(v.currentMtxCol(), s.col) << "key " << s.key;
        EXPECT_EQ(v.selectedCell(), v.cellAt(s.row, s.col));
    }
    // The window followed the selection to the far (left) columns.
    EXPECT_GT(v.startMtxCol(), 0);
}

TEST(ScrollableTableTest, MovingOntoASpanningSelectionStepsPastIt)
{
    // Row 1: a colspan 2 cell over columns 0-1; row 2: a rowspan 2 cell in column 3.
    Grid grid(makeTable(4, { { { 1, 0 }, QStringLiteral("colspan='2'") }, { { 2, 3 }, QStringLiteral("rowspan='2'") } },
                        { { 1, 3 }, { 3, 2 } }));
    ScrollableTable& v = grid.view;
    ASSERT_EQ(v.cellAt(1, 0), v.cellAt(1, 1));
    v.keyPressed(0);
    EXPECT_EQ(v.currentMtxCol(), 2);
    EXPECT_EQ(v.selectedCell()->value(), QStringLiteral("1.1")); // the third cell of the row stands in column 2

    v.setCurrentMtxRow(2);
    v.setCurrentMtxCol(3);
    v.setSelectedCellObject(v.cellAt(2, 3));
    ASSERT_EQ(v.cellAt(2, 3), v.cellAt(3, 3));
    v.keyPressed(2);
    EXPECT_EQ(v.currentMtxRow(), 4);
    EXPECT_EQ(v.currentMtxCol(), 3);
}

TEST(ScrollableTableTest, PressSelectsTheCellUnderThePoint)
{
    Grid grid(makeTable(6));
    ScrollableTable& v = grid.view;
    // Column 1 spans x 20..70 from the right edge at 120; row 2 spans y 40..60 below the 20-high head.
    EXPECT_TRUE(v.pointerPressed(45, 50));
    EXPECT_EQ(v.currentMtxRow(), 2);
    EXPECT_EQ(v.currentMtxCol(), 1);
    EXPECT_FALSE(v.selectCell(45, 10));
    EXPECT_FALSE(v.selectCell(70, 50)); // on the border: not strictly inside
}

TEST(ScrollableTableTest, SmallMovesAreNoDrag)
{
    Grid grid(makeTable(6));
    ScrollableTable& v = grid.view;
    v.pointerPressed(60, 60);
    EXPECT_TRUE(v.pointerDragged(74, 46));
    EXPECT_FALSE(v.draged());
    EXPECT_FALSE(v.scrollRunning());
    EXPECT_TRUE(v.pointerReleased(74, 46));
    EXPECT_EQ(v.startMtxRow(), 1);
    EXPECT_EQ(v.startMtxCol(), 0);
}

TEST(ScrollableTableTest, DragsScrollByWholeRowsAndClampAtBothEnds)
{
    Grid grid(makeTable(20), 120, 60);
    ScrollableTable& v = grid.view;
    v.pointerPressed(60, 50);
    v.pointerDragged(60, -1000);
    EXPECT_TRUE(v.draged());
    EXPECT_TRUE(v.scrollRunning());
    v.pointerReleased(60, -1000);
    // The release waits for the queued preview, which finishes it on the main loop.
    EXPECT_TRUE(v.releasePending());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !v.scrollRunning() && !v.releasePending(); }, kComesWithinMs));
    EXPECT_EQ(v.startMtxRow(), 20);
    EXPECT_EQ(v.firstCell(), v.cellAt(20, 0));
    EXPECT_FALSE(v.draged());
    // The preview put the home geometry back.
    EXPECT_EQ(v.width(), 120);
    EXPECT_EQ(v.height(), 60);
    EXPECT_EQ(v.top(), 0);

    v.pointerPressed(60, 10);
    v.pointerDragged(60, 1010);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !v.scrollRunning(); }, kComesWithinMs));
    v.pointerReleased(60, 1010);
    EXPECT_EQ(v.startMtxRow(), 1);
}

TEST(ScrollableTableTest, WideSelectionAnswersKeyZeroWithADragFirst)
{
    Grid grid(makeTable(3), 40, 100);
    ScrollableTable& v = grid.view;
    ASSERT_GT(v.selectedCell()->getRealWidth(), v.width());
    v.keyPressed(0);
    EXPECT_EQ(v.currentMtxCol(), 0);
    EXPECT_TRUE(v.draged());
    EXPECT_EQ(v.thisX(), 40);
    v.keyPressed(0);
    EXPECT_EQ(v.currentMtxCol(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !v.scrollRunning(); }, kComesWithinMs));
}

// A preview still queued when the grid goes away must go with it: run late,
// it would write into a grid that no longer exists. The grid lives in storage
// the test owns, so a late preview shows as bytes changed after the grid's end.
TEST(ScrollableTableTest, QueuedPreviewIsDroppedWithTheGrid)
{
    const std::shared_ptr<Table> table = makeTable(6);
    alignas(ScrollableTable) unsigned char storage[sizeof(ScrollableTable)];
    auto* view = new (storage) ScrollableTable(nullptr, table, 0, 0, 120, 100);
    view->paint();
    view->pointerPressed(60, 50);
    view->pointerDragged(0, 0);
    ASSERT_TRUE(view->scrollRunning());
    view->~ScrollableTable();
    const QByteArray atEnd(reinterpret_cast<const char*>(storage), sizeof storage);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(storage), sizeof storage), atEnd);
}

TEST(ScrollBarsTest, BarsOnlyForDirectionsThatDoNotFit)
{
    ScrollBars fits(nullptr, 0, 0, 100, 100, 50, 50);
    fits.paint(10, 10);
    EXPECT_TRUE(fits.verticalTrack().isNull());
    EXPECT_TRUE(fits.horizontalTrack().isNull());

    ScrollBars tall(nullptr, 10, 5, 100, 96, 100, 200);
    EXPECT_DOUBLE_EQ(tall.heightPercent(), 0.5);
    EXPECT_EQ(tall.scrollHeigh(), 100 * 100 / 200);
    tall.paint(40, 0);
    EXPECT_EQ(tall.verticalTrack(), QRect(5, 9, 4, 96));
    EXPECT_DOUBLE_EQ(tall.verticalThumb(), 20.0);
    EXPECT_TRUE(tall.horizontalTrack().isNull());

    ScrollBars wide(nullptr, 0, 0, 100, 100, 400, 10);
    wide.paint(0, 80);
    EXPECT_EQ(wide.horizontalTrack(), QRect(0, 96, 99, 4));
    EXPECT_DOUBLE_EQ(wide.horizontalThumb(), 20.0);

    ScrollBars empty(nullptr, 0, 0, 100, 100, 100, 0);
    EXPECT_EQ(empty.scrollHeigh(), 0);
    EXPECT_EQ(ScrollBars::_ScrollWidth(), 4);
    ScrollBars::set_ScrollBtnWidth(9);
    EXPECT_EQ(ScrollBars::_ScrollBtnWidth(), 9);
    ScrollBars::set_ScrollBtnWidth(4);
}

} // namespace
