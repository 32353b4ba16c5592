// The table model: head and body rows, colours, the slot grid with its border
// flags, the geometry, load failures, and the exact HTML of every cell.
#include "engine/NorvikXMLUtils.h"
#include "toolkit/Table.h"
#include "toolkit/TableLoadException.h"

#include <gtest/gtest.h>

namespace {

// A parse failure is recorded together with the offending XML, but the null root is still returned
// to the caller.
XmlNodePtr parse(const QString& xml)
{
    XmlNodePtr root = NorvikXMLUtils::parseXMLFromString(xml);
    EXPECT_TRUE(root) << xml.toStdString();
    return root;
}

// Collects each cell's `value()` in list order, so the comparisons below also check the order of
// the cells.
QStringList values(const QList<TableCellPtr>& cells)
{
    QStringList out;
    for (const TableCellPtr& cell : cells)
        out << cell->value();
    return out;
}

// The head has three cells and the body has two rows of three, so every column is filled and there
// are no spans.
const QString kHead3 = QStringLiteral("<thead><tr><td>a</td><td>b</td><td>c</td></tr></thead>");
const QString kBody2 = QStringLiteral("<tbody><tr><td>1</td><td>2</td><td>3</td></tr><tr><td>4</td><td>5</td><td>6</td></tr></tbody>");

TEST(TableModelTest, FrozenHeadStaysApartOtherwiseItIsTheLastBodyRow)
{
    Table frozen(parse(QStringLiteral("<table frizzHead='true'>") + kHead3 + kBody2 + QStringLiteral("</table>")), 320, 400);
    EXPECT_TRUE(frozen.frizzHead());
    EXPECT_EQ(values(frozen.getHead()), QStringList({ "a", "b", "c" }));
    ASSERT_EQ(frozen.getRows().size(), 2);
    // The matrix counts the head as its row 0, so its 3 rows are 1 head row plus the 2 body rows.
    EXPECT_EQ(frozen.getMatrixCells().size(), 3);
    EXPECT_EQ(frozen.getMtxColCount(), 3);

    // Without `frizzHead`, the head row is appended after the body rows instead of being kept
    // apart.
    Table plain(parse(QStringLiteral("<table>") + kHead3 + kBody2 + QStringLiteral("</table>")), 320, 400);
    EXPECT_FALSE(plain.frizzHead());
    ASSERT_EQ(plain.getRows().size(), 3);
    EXPECT_EQ(values(plain.getRows().first()->getRowCells()), QStringList({ "1", "2", "3" }));
    EXPECT_EQ(values(plain.getRows().last()->getRowCells()), QStringList({ "a", "b", "c" }));
    EXPECT_EQ(plain.getMtxRowCount(), 3);
}

TEST(TableModelTest, WithoutTheadTheFirstBodyRowIsAlsoTheHead)
{
    // Without `thead`, the first body row is used as the head and also stays as the first of the
    // two body rows.
    Table table(parse(QStringLiteral("<table>") + kBody2 + QStringLiteral("</table>")), 320, 400);
    EXPECT_EQ(values(table.getHead()), QStringList({ "1", "2", "3" }));
    ASSERT_EQ(table.getRows().size(), 2);
    EXPECT_EQ(values(table.getRows().first()->getRowCells()), QStringList({ "1", "2", "3" }));
}

TEST(TableModelTest, RowColoursAlternateAndFirstCellsTakeTheFirstRowColour)
{
    Table table;
    table.setRowBackgroundColor(QStringLiteral("ffffff"));
    table.setRowAlterBackgroundColor(QStringLiteral("eeeeee"));
    table.setHeaderBackgroundColor(QStringLiteral("0000aa"));
    table.setTextColor(QString());
    table.load(parse(QStringLiteral("<table frizzHead='true' firstRowBackgroundColor='ff0000'>") + kHead3
                     + QStringLiteral("<tbody><tr><td backColor='123456'>1</td><td>2</td></tr>"
                                      "<tr><td>3</td><td>4</td></tr><tr><td>5</td><td>6</td></tr></tbody></table>")),
               320, 400);
    ASSERT_EQ(table.getRows().size(), 3);
    // Column 1 alternates by body row: the row colour, then the alternate colour, then the row
    // colour again. Column 0 takes `firstRowBackgroundColor` in every row, which even overrides
    // the `backColor='123456'` written on the first cell.
    const int expectedSecond[] = { 0xffffff, 0xeeeeee, 0xffffff };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(table.getRows().at(i)->getRowCell(0)->backColor(), 0xff0000) << i;
        EXPECT_EQ(table.getRows().at(i)->getRowCell(1)->backColor(), expectedSecond[i]) << i;
    }
    EXPECT_EQ(table.getHead().first()->backColor(), 0x0000aa);
    EXPECT_EQ(table.getHead().first()->textColor(), -2);
}

TEST(TableModelTest, TableAttributesReplaceThePageColoursAndReadTheirKinds)
{
    Table table;
    table.setTextColor(QStringLiteral("111111"));
    // `backColor='255'` comes back as 255 while `textColor='ff0000'` comes back as 0xff0000, so
    // the two attributes are read in different bases. `selectedRow='2'` reads back as 3. The
    // table's text colour replaces the 111111 set beforehand and reaches the body cells.
    table.load(parse(QStringLiteral("<table backColor='255' borderWidth='2' cellspacing='1' selectedRow='2' "
                                    "textColor='ff0000' width='300'>")
                     + kHead3 + kBody2 + QStringLiteral("</table>")),
               320, 400);
    EXPECT_EQ(table.backColor(), 255);
    EXPECT_EQ(table.foreColor(), 0xff0000);
    EXPECT_EQ(table.selectedRow(), 3);
    EXPECT_EQ(table.textColor(), QStringLiteral("ff0000"));
    EXPECT_EQ(table.getRows().first()->getRowCell(0)->textColor(), 0xff0000);
    // 300 / 3 + cellspacing - borderWidth
    EXPECT_EQ(table.defaultCellWidth(), 99);
}

// A selection of the largest numbers names no cell, and a step from it is
// still a number (no overflow for the sanitizer to find).
TEST(TableModelTest, ASelectionPastEveryGridNamesNoCell)
{
    // These are the two ends of the int range, used for both the row and the column.
    const struct {
        const char* row;
        const char* column;
    } cases[] = { { "2147483647", "2147483647" }, { "-2147483648", "-2147483648" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        Table table;
        table.load(parse(QStringLiteral("<table width='300' selectedRow='%1' selectedColumn='%2'>")
                             .arg(QLatin1String(c.row), QLatin1String(c.column))
                         + kHead3 + kBody2 + QStringLiteral("</table>")),
                   320, 400);
        // The positive case lands past the last row and column. The negative case lands below
        // zero.
        const bool pastTheEnd = c.row[0] != '-';
        EXPECT_EQ(table.selectedRow() > table.getMtxRowCount(), pastTheEnd) << table.selectedRow();
        EXPECT_EQ(table.selectedRow() < 0, !pastTheEnd) << table.selectedRow();
        EXPECT_EQ(table.selectedColumn() >= table.getMtxColCount(), pastTheEnd) << table.selectedColumn();
        EXPECT_FALSE(table.cellAt(table.selectedRow(), table.selectedColumn()));
        // A step of one from either end must stay a plain number and still name no cell. With int
        // max plus one, the addition would otherwise wrap around.
        for (const int step : { -1, +1 }) {
            EXPECT_FALSE(table.cellAt(table.selectedRow() + step, table.selectedColumn() + step));
        }
    }
}

TEST(TableModelTest, ColumnWidthsComeFromHeadSecondRowOrTheDefault)
{
    struct Case {
        const char* name;
        QString xml;
        int maxWidth;
        QVector<int> widths;
    };
    // Each case gives the expected width of every column. The 300-wide table splits to 99 per
    // column. A maximum width of 50 caps every column. A head width of 80 over `colspan` 2 gives
    // 40 to each of the two columns. In the last case, the second body row's 55 overrides the
    // head's 80 in column 0, while column 1 keeps the head's 30.
    const Case cases[] = {
        { "default share of the table width",
          QStringLiteral("<table width='300'>") + kHead3 + kBody2 + QStringLiteral("</table>"), 320, { 99, 99, 99 } },
        { "capped at the maximum width",
          QStringLiteral("<table width='300'>") + kHead3 + kBody2 + QStringLiteral("</table>"), 50, { 50, 50, 50 } },
        { "head widths divided by colspan",
          QStringLiteral("<table frizzHead='true'><thead><tr><td width='80' colspan='2'>a</td><td width='30'>b</td></tr></thead>"
                         "<tbody><tr><td>1</td><td>2</td><td>3</td></tr></tbody></table>"), 320, { 40, 40, 30 } },
        { "the second body row's cell widths win",
          QStringLiteral("<table frizzHead='true'><thead><tr><td width='80'>a</td><td width='30'>b</td></tr></thead>"
                         "<tbody><tr><td>1</td><td>2</td></tr><tr><td width='55'>3</td><td>4</td></tr></tbody></table>"), 320, { 55, 30 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table table(parse(c.xml), c.maxWidth, 400);
        EXPECT_EQ(table.headWidths(), c.widths);
    }
}

TEST(TableModelTest, GridFlagsAndSpans)
{
    // Three columns; a colspan 2 cell in row 1, a rowspan 2 cell in row 2 reaching row 3.
    Table table(parse(QStringLiteral("<table frizzHead='true'>") + kHead3
                      + QStringLiteral("<tbody><tr><td colspan='2'>wide</td><td>x</td></tr>"
                                       "<tr><td rowspan='2'>tall</td><td>p</td><td>q</td></tr>"
                                       "<tr><td>r</td><td>s</td></tr></tbody></table>")),
                320, 400);
    // Row 0 is the head and rows 1 to 3 are the body rows, with one flag per column slot. The last
    // body row's flags each carry the extra 8.
    const QVector<QVector<int>> expected = {
        { 11, 11, 15 },
        { 3, 1, 7 },
        { 3, 3, 7 },
        { 2 | 8, 3 | 8, 7 | 8 },
    };
    EXPECT_EQ(table.getMatrixItems(), expected);
    const auto& cells = table.getMatrixCells();
    // A spanning cell fills every slot it covers with the same pointer. `tall` takes column 0 of
    // rows 2 and 3, so row 3's cells `r` and `s` shift into columns 1 and 2.
    EXPECT_EQ(cells[1][0], cells[1][1]);
    EXPECT_EQ(cells[1][0]->value(), QStringLiteral("wide"));
    EXPECT_EQ(cells[2][0], cells[3][0]);
    EXPECT_EQ(cells[3][1]->value(), QStringLiteral("r"));
    EXPECT_EQ(cells[3][2]->value(), QStringLiteral("s"));
    EXPECT_EQ(table.getMatrixHead().size(), 3);
}

TEST(TableModelTest, GeometryPlacesCellsRightToLeftAndTopDown)
{
    Table table(parse(QStringLiteral("<table frizzHead='true' width='300'>"
                                     "<thead><tr><td height='25'>a</td><td>b</td><td>c</td></tr></thead>"
                                     "<tbody><tr><td height='20' colspan='2'>w</td><td>x</td></tr>"
                                     "<tr><td height='30'>p</td><td>q</td><td>r</td></tr></tbody></table>")),
                320, 400);
    // `right()` counts from the table's right edge, so column 0 is at 0 and column 2 is at 2 × 99
    // = 198.
    const auto& cells = table.getMatrixCells();
    EXPECT_EQ(table.getHeadHeigth(), 25);
    EXPECT_EQ(cells[0][2]->right(), 198);
    EXPECT_EQ(cells[0][2]->getRealHeight(), 25);
    const TableCellPtr wide = cells[1][0];
    EXPECT_EQ(wide->right(), 0);
    // The colspan 2 cell is two 99-wide columns, 198 in all, with nothing added between them.
    EXPECT_EQ(wide->getRealWidth(), 198);
    EXPECT_EQ(wide->getRealHeight(), 20);
    EXPECT_EQ(cells[1][2]->right(), 198);
    // Body tops start from 0 below the head, so the head's 25 is not included. Row 2 starts at 20,
    // and its 30 height brings the bottom to 50.
    EXPECT_EQ(cells[2][1]->top(), 20);
    EXPECT_EQ(cells[2][1]->getBottom(), 50);
    EXPECT_EQ(table.getRealWidth(), 3 * (99 + 0 + 1));
    // The real height counts only the two body rows, each with 1 added. The 25-high head is not
    // part of it.
    EXPECT_EQ(table.getRealHeight(), (20 + 1) + (30 + 1));
}

// A head row of one cell spanning `columns` over `rows` one-cell body rows.
QString spanningTable(const QString& columns, int rows)
{
    // `columns` is spliced in as text so that values past the int range can reach the parser
    // unchanged.
    QString xml = QStringLiteral("<table frizzHead='true'><thead><tr><td colspan='%1'>h</td></tr></thead><tbody>").arg(columns);
    for (int r = 0; r < rows; ++r)
        xml += QStringLiteral("<tr><td>1</td></tr>");
    return xml + QStringLiteral("</tbody></table>");
}

TEST(TableModelTest, LoadFailuresLeaveTheTableInvalid)
{
    // Every case must throw `TableLoadException` and leave the table invalid. The last five cases
    // test the column, row and slot limits, and spans whose sums would overflow an int.
    const struct { const char* name; QString xml; } cases[] = {
        { "hash colour", QStringLiteral("<table>") + kHead3 + QStringLiteral("<tbody><tr><td backColor='#ffffff'>1</td></tr></tbody></table>") },
        { "width with a unit", QStringLiteral("<table>") + kHead3 + QStringLiteral("<tbody><tr><td width='100px'>1</td></tr></tbody></table>") },
        { "table number attribute", QStringLiteral("<table borderWidth='x'>") + kHead3 + kBody2 + QStringLiteral("</table>") },
        { "page colour that is no number", QStringLiteral("<table rowBackgroundColor='zz'>") + kHead3 + kBody2 + QStringLiteral("</table>") },
        { "neither thead nor tbody", QStringLiteral("<table><tr><td>1</td></tr></table>") },
        { "head cells but no tbody", QStringLiteral("<table>") + kHead3 + QStringLiteral("</table>") },
        { "tbody without a head row", QStringLiteral("<table><thead/>") + kBody2 + QStringLiteral("</table>") },
        { "more cells than columns", QStringLiteral("<table frizzHead='true'>") + kHead3 + QStringLiteral("<tbody><tr><td>1</td><td>2</td><td>3</td><td>4</td></tr></tbody></table>") },
        { "rowspan past the last row", QStringLiteral("<table frizzHead='true'>") + kHead3 + QStringLiteral("<tbody><tr><td rowspan='2'>1</td></tr></tbody></table>") },
        { "span below one", QStringLiteral("<table frizzHead='true'>") + kHead3 + QStringLiteral("<tbody><tr><td colspan='0'>1</td></tr></tbody></table>") },
        { "head spans past the column limit", spanningTable(QStringLiteral("10001"), 1) },
        { "one head span at the top of the int range", spanningTable(QStringLiteral("2147483647"), 1) },
        { "head spans summing past 2^31", QStringLiteral("<table frizzHead='true'><thead><tr><td colspan='2147483647'>a</td>"
                                                         "<td colspan='2147483647'>b</td><td colspan='3'>c</td></tr></thead>"
                                                         "<tbody><tr><td>1</td></tr></tbody></table>") },
        { "body rows past the row limit", spanningTable(QStringLiteral("1"), 10001) },
        { "a grid of more slots than the limit", spanningTable(QStringLiteral("10000"), 100) },
        { "a body span at the top of the int range", QStringLiteral("<table frizzHead='true'>") + kHead3
              + QStringLiteral("<tbody><tr><td colspan='2147483647' rowspan='2147483647'>1</td></tr></tbody></table>") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table table;
        EXPECT_THROW(table.load(parse(c.xml), 320, 400), TableLoadException);
        EXPECT_FALSE(table.isValid());
    }
    // A null root throws nothing but still leaves the table invalid.
    Table untouched;
    untouched.load(nullptr, 320, 400);
    EXPECT_FALSE(untouched.isValid());
    Table good(parse(QStringLiteral("<table>") + kHead3 + kBody2 + QStringLiteral("</table>")), 320, 400);
    EXPECT_TRUE(good.isValid());
    // The limits themselves still load.
    Table widest(parse(spanningTable(QStringLiteral("10000"), 98)), 320, 400);
    EXPECT_EQ(widest.getMtxColCount(), 10000);
    EXPECT_EQ(widest.getMatrixCells().size(), 99);
}

TEST(TableModelTest, LengthsPastAnyScreenLeaveTheGridAtLeastThatLarge)
{
    // On a 320 x 400 screen, a spacing, border or height at the ends of the int
    // range leaves each column wider than the screen and each row taller: the
    // grid's sums never wrap round to a small or negative number.
    const QString top = QStringLiteral("2147483647");
    // The same value is put into five table lengths at once. The `%1` is filled in separately for
    // each end of the int range.
    const QString lengths = QStringLiteral(" width='%1' height='%1' cellspacing='%1' borderWidth='%1' cellpadding='%1'");
    const QString tallCells = QStringLiteral("<tbody><tr><td height='%1'>1</td><td>2</td><td>3</td></tr>"
                                             "<tr><td>4</td><td width='%1'>5</td><td height='%1'>6</td></tr></tbody>").arg(top);
    const struct { const char* name; QString xml; int columns; int rows; } cases[] = {
        { "table lengths at the top", QStringLiteral("<table frizzHead='true'") + lengths.arg(top) + QStringLiteral(">") + kHead3 + kBody2 + QStringLiteral("</table>"), 3, 2 },
        { "cell lengths at the top", QStringLiteral("<table frizzHead='true' cellspacing='400'>") + kHead3 + tallCells + QStringLiteral("</table>"), 3, 2 },
        { "the widest grid", spanningTable(QStringLiteral("10000"), 2).replace(QStringLiteral("<table frizzHead='true'"), QStringLiteral("<table frizzHead='true'") + lengths.arg(top)), 10000, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table table(parse(c.xml), 320, 400);
        ASSERT_TRUE(table.isValid());
        // The bound is computed in `qint64` so the expectation itself cannot overflow. `GE`
        // requires only that the width did not wrap around, not an exact value.
        EXPECT_GE(table.getRealWidth(), qint64(c.columns) * 320);
        EXPECT_GE(table.getRealHeight(), qint64(c.rows) * 400);
    }
    // The other end of the range loads as well (the sanitized build checks its sums).
    Table negative(parse(QStringLiteral("<table frizzHead='true'") + lengths.arg(QStringLiteral("-2147483648")) + QStringLiteral(">")
                         + kHead3 + QString(tallCells).replace(top, QStringLiteral("-2147483648")) + QStringLiteral("</table>")),
                   320, 400);
    EXPECT_TRUE(negative.isValid());
    // Both results are discarded. The calls are there so that the sums are computed under the
    // sanitized build.
    negative.getRealWidth();
    negative.getRealHeight();
}

TEST(TableCellTest, HtmlIsExactAndEscaped)
{
    struct Case {
        const char* name;
        QString td;
        int width;
        QString html;
    };
    // Digits come out as the Persian digits shown, and colours are padded to six hex digits, so
    // 333 becomes #000333. A 000000 background writes nothing and leaves the `;;` in place. A
    // width of 0 writes no `width` attribute. Whitespace is trimmed at the ends, tabs and line
    // breaks inside are dropped, and the five special characters are escaped.
    const Case cases[] = {
        { "the example cell", QStringLiteral("<td backColor='ffffcc' textColor='333' colspan='2'>12</td>"), 0,
          QStringLiteral("<td dir='auto'  style='text-align:right; background-color:#ffffcc;color:#000333' colspan='2'>۱۲</td>") },
        { "width and rowspan", QStringLiteral("<td rowspan='3'>x</td>"), 40,
          QStringLiteral("<td dir='auto'  width='40px' style='text-align:right;' rowspan='3'>x</td>") },
        { "black writes no colour, 1 writes 000001", QStringLiteral("<td backColor='000000' textColor='1'> 12\n</td>"), 0,
          QStringLiteral("<td dir='auto'  style='text-align:right;;color:#000001'>۱۲</td>") },
        { "empty cell", QStringLiteral("<td/>"), 0, QStringLiteral("<td dir='auto'  style='text-align:right;'></td>") },
        { "markup is shown as text", QStringLiteral("<td><b>bold</b></td>"), 0,
          QStringLiteral("<td dir='auto'  style='text-align:right;'>&lt;b&gt;bold&lt;/b&gt;</td>") },
        { "every special character", QStringLiteral("<td>a &amp; &lt;i&gt; \"q\" 'z' 7</td>"), 0,
          QStringLiteral("<td dir='auto'  style='text-align:right;'>a &amp; &lt;i&gt; &quot;q&quot; &#39;z&#39; ۷</td>") },
        { "tabs and line feeds inside go", QStringLiteral("<td>\t a\tb\r\n </td>"), 0,
          QStringLiteral("<td dir='auto'  style='text-align:right;'>ab</td>") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cell is built from its own `td` only, with empty page colours.
        const TableCellPtr cell = TableCell::init(parse(c.td), QString(), QString());
        cell->setWidth(c.width);
        EXPECT_EQ(cell->description(), c.html);
    }
}

TEST(TableCellTest, DefaultColoursAndPadding)
{
    // The default back colour `fF00` is read as hex regardless of case and written back padded as
    // #00ff00. A text colour of -1 writes no `color`.
    const TableCellPtr cell = TableCell::init(nullptr, QStringLiteral("fF00"), QStringLiteral("-1"));
    EXPECT_EQ(cell->backColor(), 0xff00);
    EXPECT_EQ(cell->textColor(), -1);
    EXPECT_EQ(cell->description(), QStringLiteral("<td dir='auto'  style='text-align:right; background-color:#00ff00'></td>"));
    // `left6Pad` pads with zeros to six characters and leaves longer strings as they are.
    EXPECT_EQ(TableCell::left6Pad(QStringLiteral("abc")), QStringLiteral("000abc"));
    EXPECT_EQ(TableCell::left6Pad(QStringLiteral("1234567")), QStringLiteral("1234567"));
    // A `0x` prefix is not accepted in a colour, so the load throws.
    EXPECT_THROW(TableCell::init(nullptr, QStringLiteral("0x12"), QString()), TableLoadException);
}

} // namespace
