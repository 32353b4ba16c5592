// The gallery page: items in a grid of a fixed number of columns, the
// touch-to-item mapping (an empty slot and the strip past the last column
// choose nothing), the brief shrink of a touched picture, and the chosen
// item read back by the workflow, its picture as Base64 PNG.

#include "PageFixture.h"
#include "RowPageSupport.h"

#include "pages/GalleryTableCell.h"
#include "pages/NorvikGalleryPage.h"
#include "platform/UIImageView.h"
#include "support/Waits.h"

#include <QBuffer>
#include <QTest>

using namespace rowpages;

namespace {

QString base64Png(QColor colour)
{
    QImage image(29, 20, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

QByteArray pictures()
{
    const QStringList fields { QStringLiteral("title"), QStringLiteral("code"), QStringLiteral("pic") };
    return writeDataSourceDefinitions({ table(QStringLiteral("Pics"), fields,
        { { "برج", "1", base64Png(Qt::red) },
          { "پل", "2", "g.png" },
          { "بی تصویر", "3", "" },
          { "باغ", "4", base64Png(Qt::blue) },
          { "موزه", "5", base64Png(Qt::darkYellow) },
          { "System.String", "50", "" },
          { "بازار", "6", "images/g.png" },
          { "میدان", "7", base64Png(Qt::magenta) } }) });
}

QString galleryPage(const QString& columns = QStringLiteral("columnsNumbers='3'"))
{
    return pages(QStringLiteral("<gallery id='p' caption='گالری شهر' datasource='$pics' displayField='title' valueField='code' "
                                "imageField='pic' %1><generic><commands defaultCommandId='5'>"
                                "<command id='5' caption='نمایش'/></commands></generic></gallery>")
                     .arg(columns));
}

class GalleryPageTest : public PageTest {
protected:
    NorvikGalleryPage* run(const QString& page)
    {
        installImage(QStringLiteral("g.png"), solidImage(QSize(29, 20), Qt::green));
        start(workflow({ QStringLiteral("Pics") }, QStringLiteral("listview"), 5, {}, true), page, pictures());
        return frontPageAs<NorvikGalleryPage>();
    }

    // The middle of a grid place (column from the left).
    static QPoint place(const NorvikGalleryPage* page, int row, int column)
    {
        const int w = GalleryTableCell::columnWidth(page->columnsNumbers());
        const QRectF rect = page->tv()->rectForRow(row);
        return QPoint(column * w + w / 2, int(rect.top() + 30));
    }

    static UIImageView* picture(const NorvikGalleryPage* page, int row, int column)
    {
        for (auto* view : page->tv()->cellForRowAtIndexPath(row)->findChildren<UIImageView*>()) {
            if (view->tag() == GalleryTableCell::pictureTag(row, column))
                return view;
        }
        return nullptr;
    }
};

// Seven items in three columns: three grid rows, the last with one item at
// the left; pictures from Base64 and from shipped files.
TEST_F(GalleryPageTest, ItemsFillTheGrid)
{
    NorvikGalleryPage* page = run(galleryPage());
    ASSERT_TRUE(page);
    ASSERT_EQ(page->listItems().size(), 7);
    EXPECT_EQ(page->tv()->numberOfRows(), 3);
    EXPECT_EQ(page->tv()->cellForRowAtIndexPath(2)->findChildren<UIImageView*>().size(), 1);
    const struct {
        int index;
        QRgb colour;
    } cases[] = { { 0, qRgb(255, 0, 0) }, { 1, qRgb(0, 255, 0) }, { 5, qRgb(0, 255, 0) }, { 3, qRgb(0, 0, 255) } };
    for (const auto& c : cases)
        EXPECT_EQ(page->listItems()[c.index]->iconImg().pixel(10, 10), c.colour) << c.index;
    EXPECT_TRUE(page->listItems()[2]->iconImg().isNull());
    EXPECT_EQ(toolbarIds(page), QList<int>()) << "the default command has no button";
    savePicture(QStringLiteral("gallery"));
}

// A touch chooses the item under it and runs the submit command, which reads
// the item back; an empty slot or the strip right of the last column chooses nothing.
TEST_F(GalleryPageTest, TouchChoosesTheItemUnderIt)
{
    NorvikGalleryPage* page = run(galleryPage());
    ASSERT_TRUE(page);
    const int w = GalleryTableCell::columnWidth(3);
    ASSERT_LT(3 * w, 320) << "the screen leaves a strip past the last column";
    const struct {
        QPoint (*where)(const NorvikGalleryPage*);
        const char* sel;
        const char* title;
        QRgb colour; // 0: no picture
    } cases[] = {
        { [](const NorvikGalleryPage* p) { return place(p, 1, 1); }, "5", "موزه", qRgb(128, 128, 0) },
        { [](const NorvikGalleryPage* p) { return place(p, 0, 0); }, "1", "برج", qRgb(255, 0, 0) },
        { [](const NorvikGalleryPage* p) { return place(p, 0, 2); }, "3", "بی تصویر", 0 },
        { [](const NorvikGalleryPage* p) { return place(p, 2, 1); }, "-1", "", 0 },
        { [](const NorvikGalleryPage* p) { return QPoint(319, place(p, 0, 0).y()); }, "-1", "", 0 },
    };
    for (const auto& c : cases) {
        const QPoint point = c.where(page);
        SCOPED_TRACE(std::to_string(point.x()) + "," + std::to_string(point.y()));
        globals()->getVariable(QStringLiteral("$sel"))->setIntValue(-1);
        globals()->getVariable(QStringLiteral("$title"))->setStringValue(QStringLiteral(""));
        QTest::mouseClick(page->tv(), Qt::LeftButton, {}, point);
        EXPECT_EQ(globalText(QStringLiteral("$sel")), QLatin1String(c.sel));
        EXPECT_EQ(globalText(QStringLiteral("$title")), QString::fromUtf8(c.title));
        if (QLatin1String(c.sel) == QLatin1String("-1"))
            continue;
        const QImage chosen = QImage::fromData(QByteArray::fromBase64(globalText(QStringLiteral("$img")).toLatin1()), "PNG");
        if (c.colour)
            EXPECT_EQ(chosen.pixel(5, 5), c.colour);
        else
            EXPECT_EQ(globalText(QStringLiteral("$img")), QStringLiteral(""));
    }
    EXPECT_EQ(failureMessages(), 0);
}

// Two galleries of one service: what a touch chose on one is that page's alone.
TEST_F(GalleryPageTest, EachGalleryKeepsItsOwnChoice)
{
    installImage(QStringLiteral("g.png"), solidImage(QSize(29, 20), Qt::green));
    const QString gallery = QStringLiteral("<gallery id='%1' caption='%2' datasource='$pics' displayField='title' "
                                           "valueField='code' imageField='pic' columnsNumbers='3'><generic>"
                                           "<commands defaultCommandId='5'><command id='5' caption='نمایش'/></commands>"
                                           "</generic></gallery>");
    start(QStringLiteral("<workflow><globalVars><v name='$pics' type='datasource'/></globalVars><workflowActions>"
                         "<action stateId='0'><doCommand><dataSourceSelect fromDataSourceName='Pics' toDataSourceName='$pics'/>"
                         "<goto stateId='1'/></doCommand></action>"
                         "<showPage stateId='1' pageId='a'><onCommands><command id='5'><doCommand><goto stateId='2'/>"
                         "</doCommand></command></onCommands></showPage>"
                         "<showPage stateId='2' pageId='b'/></workflowActions></workflow>"),
        pages(gallery.arg(QStringLiteral("a"), QStringLiteral("اول")) + gallery.arg(QStringLiteral("b"), QStringLiteral("دوم"))),
        pictures());
    auto* first = frontPageAs<NorvikGalleryPage>();
    ASSERT_TRUE(first);
    QTest::mouseClick(first->tv(), Qt::LeftButton, {}, place(first, 1, 1));
    auto* second = frontPageAs<NorvikGalleryPage>();
    ASSERT_TRUE(second);
    ASSERT_NE(second, first);
    EXPECT_EQ(first->getSelectedId(), 5);
    EXPECT_EQ(first->getSelectedTitle(), QStringLiteral("موزه"));
    EXPECT_EQ(second->getSelectedTitle(), QString());

    // An empty slot on the second chooses nothing there and leaves the first's choice.
    const int before = second->getSelectedId();
    QTest::mouseClick(second->tv(), Qt::LeftButton, {}, place(second, 2, 1));
    EXPECT_EQ(second->getSelectedId(), before);
    EXPECT_EQ(first->getSelectedId(), 5);
    EXPECT_EQ(failureMessages(), 0);
}

// A touched picture shrinks to 80 % and returns to its own size; two quick
// touches leave it at its full size.
TEST_F(GalleryPageTest, TouchedPictureShrinksAndReturns)
{
    NorvikGalleryPage* page = run(galleryPage());
    ASSERT_TRUE(page);
    UIImageView* view = picture(page, 1, 0);
    ASSERT_TRUE(view);
    const QSizeF full = view->frame().size();
    QTest::mousePress(page->tv(), Qt::LeftButton, {}, place(page, 1, 0));
    EXPECT_DOUBLE_EQ(view->frame().width(), full.width() * 0.8);
    QTest::mousePress(page->tv(), Qt::LeftButton, {}, place(page, 1, 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->frame().size() == full; }, kComesWithinMs));
    QTest::qWait(GalleryTableView::kRevertMilliseconds + 50);
    EXPECT_EQ(view->frame().size(), full);
}

// Without a usable column count the grid has no rows (and nothing divides by zero).
TEST_F(GalleryPageTest, NoColumnsNoGrid)
{
    const QString columns[] = { QString(), QStringLiteral("columnsNumbers='0'"), QStringLiteral("columnsNumbers='x'") };
    for (const QString& c : columns) {
        NorvikGalleryPage* page = run(galleryPage(c));
        ASSERT_TRUE(page);
        EXPECT_EQ(page->tv()->numberOfRows(), 0);
        QTest::mouseClick(page->tv(), Qt::LeftButton, {}, QPoint(50, 50));
        EXPECT_EQ(globalText(QStringLiteral("$sel")), QStringLiteral("")) << "nothing chosen";
        NorvikModuleRuntime::reset();
    }
}

} // namespace
