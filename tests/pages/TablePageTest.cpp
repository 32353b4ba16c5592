// The table page: the HTML document written from the page's table description
// (golden texts on a 320-point screen), and the same document loaded in the
// web engine, whose fixed script runs and whose cells read back.
#include "PageFixture.h"

#include "pages/NorvikTablePage.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QTextDocument>
#include <QTest>
#include <QWindow>
#include "platform/DeviceInfo.h"
#include "platform/PersianFonts.h"
#include "platform/UIScrollView.h"
#include "platform/WebView.h"
#include "support/PageQuestions.h"
#include "support/QtWarnings.h"
#include "support/Waits.h"

namespace {

const QString kWorkflow = QStringLiteral(
    "<workflow><globalVars/><workflowActions><showPage stateId='0' pageId='t'/></workflowActions></workflow>");

const QString kPrefix = QStringLiteral(
    "<html><head><style type='text/css'>table {border:1px solid black;}td {border:1px solid black}</style></head><body>");
// On a 320-point screen the table is 312 wide: the div 3120, the font 20, the scroll 3120.
const QString kOpen = QStringLiteral("<div dir='rtl' id='div1'  style='width:3120px'><table id='tb1' style='font-size:20px' >");
const QString kClose = QStringLiteral("</table></div>");
const QString kScript = QStringLiteral(
    "<script type='text/javascript'>document.getElementById('div1').style.width=document.getElementById('tb1').clientWidth;"
    " window.scrollTo(3120,0);</script></html></body>");

QString td(const QString& attributes, const QString& text)
{
    return QStringLiteral("<td dir='auto' ") + attributes + QLatin1Char('>') + text + QStringLiteral("</td>");
}

// A tablePage element; the description goes into the content value as written.
QString pagesWith(const QString& attributes, const std::optional<QString>& description)
{
    QString page = QStringLiteral("<pages><tablePage id='t' caption='جدول' ") + attributes + QLatin1Char('>');
    if (description)
        page += QStringLiteral("<content value=\"") + description->toHtmlEscaped() + QStringLiteral("\"/>");
    return page + QStringLiteral("</tablePage></pages>");
}

} // namespace

class TablePageTest : public PageTest {
protected:
    NorvikTablePage* show(const QString& attributes, const std::optional<QString>& description)
    {
        start(kWorkflow, pagesWith(attributes, description));
        auto* page = frontPageAs<NorvikTablePage>();
        EXPECT_TRUE(page);
        return page;
    }
    QString documentOf(const QString& attributes, const std::optional<QString>& description)
    {
        NorvikTablePage* page = show(attributes, description);
        return page ? page->androidGetTableContent() : QString();
    }
    // Each question goes to the loaded page; the answer arrives through the loop.
    static QVariant ask(WebView* view, const QString& script) { return askPage(view, script); }
    // The view first holds an empty page; the table's own document follows.
    static bool tableLoaded(WebView* view)
    {
        return QTest::qWaitFor([&] { return ask(view, QStringLiteral("!!document.getElementById('tb1')")).toBool(); }, kComesWithinMs);
    }
    // The web view of a page showing the description, once the table was
    // laid out again in the app font; null when it never was.
    WebView* fittedTable(const QString& description)
    {
        NorvikTablePage* page = show(QString(), description);
        WebView* view = page ? page->webView() : nullptr;
        if (!view || !tableLoaded(view))
            return nullptr;
        // The div no longer has the width the document fixed: the page's
        // scripts (the drag first, then the refit) have run.
        const bool fitted = QTest::qWaitFor([&] {
            return ask(view, QStringLiteral("document.readyState == 'complete' && document.fonts.status == 'loaded'"
                                            " && document.getElementById('div1').style.minWidth == 'min-content'"))
                .toBool();
        }, kComesWithinMs);
        return fitted ? view : nullptr;
    }
    // Whether the cell of the first row in that column (0: the right-hand one)
    // lies whole in the part of the view that is not a scroll bar.
    static bool columnInView(WebView* view, int column)
    {
        return ask(view, QStringLiteral("(function() { var r = document.getElementById('tb1').rows[0].cells[%1]"
                                        ".getBoundingClientRect(); return r.left >= 0"
                                        " && r.right <= document.documentElement.clientWidth; })()")
                             .arg(column)).toBool();
    }
};

TEST_F(TablePageTest, DocumentsAreWrittenExactly)
{
    struct Case {
        const char* what;
        QString attributes;
        std::optional<QString> description;
        QString expected;
    };
    const QString head = QStringLiteral("<thead><tr><td width='100'>نام</td><td>تلفن</td></tr></thead>");
    const Case cases[] = {
        { "frozen head keeps its widths, body cells lose theirs, digits turn Persian",
            QStringLiteral("textColor='112233' headerBackgroundColor='aabbcc' rowBackgroundColor='ffffff' "
                           "rowAlterBackgroundColor='eeeeee' firstRowBackgroundColor='ddeeff'"),
            QStringLiteral("<table frizzHead='true'>") + head
                + QStringLiteral("<tbody><tr><td width='120'>شهردار</td><td>137</td></tr>"
                                 "<tr><td colspan='2'>اورژانس 115</td></tr></tbody></table>"),
            kPrefix + kOpen + QStringLiteral("<tr>")
                + td(QStringLiteral(" width='100px' style='text-align:right; background-color:#aabbcc;color:#112233'"), QStringLiteral("نام"))
                + td(QStringLiteral(" style='text-align:right; background-color:#aabbcc;color:#112233'"), QStringLiteral("تلفن"))
                + QStringLiteral("</tr><tr>")
                + td(QStringLiteral(" style='text-align:right; background-color:#ddeeff;color:#112233'"), QStringLiteral("شهردار"))
                + td(QStringLiteral(" style='text-align:right; background-color:#ffffff;color:#112233'"), QStringLiteral("۱۳۷"))
                + QStringLiteral("</tr><tr>")
                + td(QStringLiteral(" style='text-align:right; background-color:#ddeeff;color:#112233' colspan='2'"), QStringLiteral("اورژانس ۱۱۵"))
                + QStringLiteral("</tr>") + kClose + kScript },
        { "no colours on the page: the description's own, and black (six zeros) is no colour",
            QStringLiteral("textColor='000000'"),
            QStringLiteral("<table><tbody><tr><td backColor='00ff00'>1</td></tr></tbody></table>"),
            kPrefix + kOpen + QStringLiteral("<tr>") + td(QStringLiteral(" style='text-align:right; background-color:#00ff00'"), QStringLiteral("۱"))
                + QStringLiteral("</tr>") + kClose + kScript },
        { "cell text is escaped, so the page's own script stays the only one",
            QString(),
            QStringLiteral("<table><tbody><tr><td>&lt;script&gt;alert(1)&lt;/script&gt; &amp; 'q'</td></tr></tbody></table>"),
            kPrefix + kOpen + QStringLiteral("<tr>")
                + td(QStringLiteral(" style='text-align:right;'"), QStringLiteral("&lt;script&gt;alert(۱)&lt;/script&gt; &amp; &#39;q&#39;"))
                + QStringLiteral("</tr>") + kClose + kScript },
        { "no content child: the frame and the script", QString(), std::nullopt, kPrefix + kScript },
        { "an empty description: the frame and the script", QString(), QStringLiteral(""), kPrefix + kScript },
        { "a description that is not XML", QString(), QStringLiteral("<table><tr>"), NorvikTablePage::kEmptyDocument },
        { "a description the table cannot read", QString(),
            QStringLiteral("<table><tbody><tr><td colspan='0'>x</td></tr></tbody></table>"), NorvikTablePage::kEmptyDocument },
    };
    for (const Case& c : cases) {
        const QString html = documentOf(c.attributes, c.description);
        EXPECT_EQ(html, c.expected) << c.what << "\n" << html.toStdString();
    }
}

// The page's own document (head row, then the body cells without widths),
// laid out offscreen for a person to look at.
TEST_F(TablePageTest, SavesAPictureOfThePagesDocument)
{
    PersianFonts::install();
    const QString html = documentOf(QStringLiteral("headerBackgroundColor='336699' rowAlterBackgroundColor='eeeeee' textColor='000000'"),
        QStringLiteral("<table frizzHead='true'><thead><tr><td textColor='ffffff'>شهر</td><td textColor='ffffff'>جمعیت</td>"
                       "<td textColor='ffffff'>یادداشت</td></tr></thead><tbody>"
                       "<tr><td>تهران</td><td>8700000</td><td>&lt;b&gt;پایتخت&lt;/b&gt;</td></tr>"
                       "<tr><td>اصفهان</td><td>1960000</td><td backColor='ffffcc'>نصف جهان</td></tr>"
                       "<tr><td>شیراز</td><td>1560000</td><td>a &amp; b</td></tr></tbody></table>"));
    EXPECT_TRUE(html.contains(QStringLiteral("<tr><td dir='auto'  style='text-align:right; background-color:#336699;color:#ffffff'>شهر</td>")))
        << html.toStdString();
    // Escaped, and with the Arabic yeh that the engine keeps in its texts.
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;پايتخت&lt;/b&gt;"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("۸۷۰۰۰۰۰")));
    EXPECT_EQ(html.count(QStringLiteral("<tr>")), 4);

    QTextDocument document;
    document.setDefaultFont(PersianFonts::byekan(15));
    document.setHtml(html);
    document.setTextWidth(320);
    QImage picture(320, int(document.size().height()) + 1, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    document.drawContents(&painter);
    painter.end();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/pages-pictures");
    QDir().mkpath(folder);
    EXPECT_TRUE(picture.save(folder + QStringLiteral("/table-document.png")));
}

TEST_F(TablePageTest, BackslashNPairsInTheContentReadAsLineBreaks)
{
    const QString lines = QStringLiteral("<table>\\n<tbody>\\n<tr><td>الف</td><td>ب</td></tr>\\n</tbody>\\n</table>");
    QString broken = lines;
    broken.replace(QLatin1String("\\n"), QLatin1String("\n"));
    const QString fromPairs = documentOf(QString(), lines);
    EXPECT_TRUE(fromPairs.contains(QStringLiteral("<td dir='auto'  style='text-align:right;'>الف</td>"))) << fromPairs.toStdString();
    EXPECT_EQ(fromPairs, documentOf(QString(), broken));
}

TEST_F(TablePageTest, ColoursAreReadThroughTheHolderWhenThePageIsBuilt)
{
    const QString workflow = QStringLiteral(
        "<workflow><globalVars><v name='$ink' type='string'/></globalVars><workflowActions>"
        "<action stateId='0'><doCommand><set variable='$ink' value='123456'/><goto stateId='1'/></doCommand></action>"
        "<showPage stateId='1' pageId='t'/></workflowActions></workflow>");
    start(workflow, pagesWith(QStringLiteral("textColor='$ink'"), QStringLiteral("<table><tbody><tr><td>x</td></tr></tbody></table>")));
    auto* page = frontPageAs<NorvikTablePage>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->textColor(), QStringLiteral("123456"));
    EXPECT_TRUE(page->headerBackgroundColor().isNull());
    EXPECT_TRUE(page->androidGetTableContent().contains(QLatin1String("color:#123456'")));
}

TEST_F(TablePageTest, TheWebEngineShowsTheTableAndRunsItsScript)
{
    NorvikTablePage* page = show(QStringLiteral("headerBackgroundColor='c8d8e8' rowAlterBackgroundColor='f0f0f0'"),
        QStringLiteral("<table frizzHead='true'><thead><tr><td>ناحیه</td><td>تلفن</td></tr></thead><tbody>"
                       "<tr><td>منطقه یک</td><td>021-111</td></tr><tr><td>منطقه دو</td><td>021-222</td></tr>"
                       "</tbody></table>"));
    ASSERT_TRUE(page);
    WebView* view = page->webView();
    ASSERT_TRUE(view);
    // The web view fills the content area and scrolls the table within it.
    EXPECT_EQ(view->geometry(), page->scvMain()->rect());

    const auto ask = [view](const QString& script) { return TablePageTest::ask(view, script); };
    ASSERT_TRUE(tableLoaded(view));

    EXPECT_EQ(ask(QStringLiteral("document.getElementById('tb1').rows.length")).toInt(), 3);
    EXPECT_EQ(ask(QStringLiteral("document.getElementById('tb1').rows[2].cells[1].textContent")).toString(), QStringLiteral("۰۲۱-۲۲۲"));
    EXPECT_EQ(ask(QStringLiteral("getComputedStyle(document.getElementById('tb1').rows[0].cells[0]).backgroundColor")).toString(),
        QStringLiteral("rgb(200, 216, 232)"));
    // Once the app font came in, the div has the page's width (no longer the 3120 it was written
    // with): the page does not scroll sideways, and the narrow table stands at the div's right edge.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return ask(QStringLiteral("document.fonts.status == 'loaded'"
                                  " && document.documentElement.scrollWidth <= document.documentElement.clientWidth"
                                  " && document.getElementById('tb1').getBoundingClientRect().right"
                                  " == document.getElementById('div1').getBoundingClientRect().right")).toBool();
    }, kComesWithinMs));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return ask(QStringLiteral("window.scrollX + window.innerWidth >= document.documentElement.scrollWidth - 1")).toBool();
    }, kComesWithinMs));
    EXPECT_NE(ask(QStringLiteral("document.getElementById('div1').style.width")).toString(), QStringLiteral("3120px"));
    EXPECT_EQ(ask(QStringLiteral("document.scripts.length")).toInt(), 1);
    // The cells draw in the app font: "BYekan" is a face of the page, loaded.
    if (PersianFonts::hasApplicationFont()) {
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return ask(QStringLiteral("Array.from(document.fonts).some(function(f) {"
                                      " return f.family.replace(/[\"']/g, '') == 'BYekan' && f.status == 'loaded'; })")).toBool();
        }, kComesWithinMs));
    }

    // Wait for a painted frame that shows the table's black borders, then keep a picture.
    auto hasInk = [view] {
        const QImage shot = view->grab().toImage();
        for (int y = 0; y < shot.height(); y += 2) {
            for (int x = 0; x < shot.width(); x += 2) {
                if (qGray(shot.pixel(x, y)) < 60)
                    return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(QTest::qWaitFor(hasInk, kComesWithinMs));
    savePicture(QStringLiteral("table-page"));
}

// The engine starts (once in a process, as each test runs under ctest) on a
// machine without GL, as offscreen, and says nothing a user would have to act
// on: it draws without the GPU, told so before it starts.
TEST_F(TablePageTest, TheWebEngineStartsWithoutWarningsWhereNoGlContextCanBeMade)
{
    const QtWarnings warnings;
    NorvikTablePage* page = show(QString(), QStringLiteral("<table><thead><tr><td>ناحیه</td></tr></thead><tbody><tr><td>یک</td></tr></tbody></table>"));
    ASSERT_TRUE(page && page->webView());
    ASSERT_TRUE(tableLoaded(page->webView()));
    EXPECT_TRUE(warnings.all().filter(QStringLiteral("WebEngineContext")).isEmpty()) << warnings.all().join('\n').toStdString();
}

// The bus timetable's three columns are wider than the page together, and
// its rows taller than the page, so a scroll bar takes a strip of the
// page's width: the texts wrap and the table fits the rest, on a phone and
// on a tablet, each cell whole in view and nothing to scroll sideways.
TEST_F(TablePageTest, TheWebEngineFitsTheColumnsToThePage)
{
    QString rows;
    for (const char* row : { "<tr><td>۱</td><td>امام حسین – کاوه</td><td>۶ تا ۲۲</td></tr>",
             "<tr><td>۲</td><td>آزادی – دروازه دولت</td><td>۶ تا ۲۲:۳۰</td></tr>",
             "<tr><td>۳</td><td>جمهوری – صفه</td><td>۵:۴۵ تا ۲۱:۳۰</td></tr>",
             "<tr><td>۴</td><td>جی – احمدآباد</td><td>۶:۱۵ تا ۲۱</td></tr>",
             "<tr><td>۵</td><td>انقلاب – جلفا</td><td>۶:۳۰ تا ۲۳</td></tr>",
             "<tr><td>۶</td><td>دانشگاه – امام حسین</td><td>۶ تا ۲۲</td></tr>",
             "<tr><td colspan='3'>کرایه با کارت شهروندی</td></tr>" })
        rows += QString::fromUtf8(row);
    const QString timetable = QStringLiteral("<table frizzHead='true'><thead><tr><td>خط</td><td>مسیر</td><td>ساعت کار</td>"
                                             "</tr></thead><tbody>") + rows + QStringLiteral("</tbody></table>");
    for (const DeviceIdiom idiom : { DeviceIdiom::Phone, DeviceIdiom::Tablet }) {
        SCOPED_TRACE(idiom == DeviceIdiom::Phone ? "phone" : "tablet");
        DeviceInfo::instance().setIdiom(idiom);
        NorvikTablePage* page = show(QString(), timetable);
        WebView* view = page ? page->webView() : nullptr;
        ASSERT_TRUE(view && tableLoaded(view));
        const auto ask = [view](const QString& script) { return TablePageTest::ask(view, script); };
        EXPECT_TRUE(QTest::qWaitFor([&] { return ask(kTableFitsPageScript).toBool(); }, kComesWithinMs))
            << "the page is " << ask(QStringLiteral("document.documentElement.scrollWidth")).toInt() << " wide in a view of "
            << ask(QStringLiteral("document.documentElement.clientWidth")).toInt();
        if (idiom == DeviceIdiom::Phone) {
            EXPECT_GT(ask(QStringLiteral("window.innerWidth")).toInt(), ask(QStringLiteral("document.documentElement.clientWidth")).toInt())
                << "the table should be taller than the page, with a scroll bar beside it";
            savePicture(QStringLiteral("table-page-timetable"));
        }
    }
}

// A table whose words alone are wider than the page keeps its width and
// stands with its first (right-hand) column whole in view; a mouse drag to
// the right brings its last column in, as a finger would, and selects nothing.
TEST_F(TablePageTest, TheWebEngineScrollsAWideTableByDrag)
{
    WebView* view = fittedTable(QStringLiteral(
        "<table><tbody><tr><td>۱۱۱۱۱۱۱۱۱۱۱۱</td><td>۲۲۲۲۲۲۲۲۲۲۲۲</td><td>۳۳۳۳۳۳۳۳۳۳۳۳</td><td>۴۴۴۴۴۴۴۴۴۴۴۴</td>"
        "</tr></tbody></table>"));
    ASSERT_TRUE(view);
    ASSERT_GT(ask(view, QStringLiteral("document.getElementById('tb1').offsetWidth")).toInt(),
        ask(view, QStringLiteral("window.innerWidth")).toInt());
    EXPECT_TRUE(columnInView(view, 0));
    EXPECT_FALSE(columnInView(view, 3));
    const int before = ask(view, QStringLiteral("window.scrollX")).toInt();

    // The drag goes to the window, which hands it to whatever lies under the pointer.
    QWindow* window = view->window()->windowHandle();
    const QPoint start = view->mapTo(view->window(), QPoint(20, 40));
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(window, start + QPoint(25 * step, 0));
    QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(250, 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ask(view, QStringLiteral("window.scrollX")).toInt() <= before - 200; }, kComesWithinMs))
        << "scrolled from " << before << " to " << ask(view, QStringLiteral("window.scrollX")).toInt();
    EXPECT_TRUE(columnInView(view, 3));
    EXPECT_EQ(ask(view, QStringLiteral("String(window.getSelection())")).toString(), QString()) << "the drag selected text";
}
