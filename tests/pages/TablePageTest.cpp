// The table page: the HTML document written from the page's table description
// (golden texts on a 320-point screen), and the same document loaded in the
// web engine, whose fixed script runs and whose cells read back.
#include "PageFixture.h"

#include "pages/NorvikTablePage.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include "platform/PersianFonts.h"
#include "platform/UIScrollView.h"
#include "platform/WebView.h"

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

    // Each question goes to the loaded page; the answer arrives through the loop.
    auto ask = [view](const QString& script) {
        QVariant answer;
        bool answered = false;
        view->runJavaScript(script, [&](const QVariant& result) {
            answer = result;
            answered = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 20000)) << script.toStdString();
        return answer;
    };
    // The view first holds an empty page; the table's own document follows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ask(QStringLiteral("!!document.getElementById('tb1')")).toBool(); }, 30000));

    EXPECT_EQ(ask(QStringLiteral("document.getElementById('tb1').rows.length")).toInt(), 3);
    EXPECT_EQ(ask(QStringLiteral("document.getElementById('tb1').rows[2].cells[1].textContent")).toString(), QStringLiteral("۰۲۱-۲۲۲"));
    EXPECT_EQ(ask(QStringLiteral("getComputedStyle(document.getElementById('tb1').rows[0].cells[0]).backgroundColor")).toString(),
        QStringLiteral("rgb(200, 216, 232)"));
    // The script gave the div the table's width (no longer the 3120 it was written with), again once
    // the app font came in; and the table stands at its right edge.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return ask(QStringLiteral("document.getElementById('div1').offsetWidth == document.getElementById('tb1').clientWidth")).toBool();
    }, 20000));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return ask(QStringLiteral("window.scrollX + window.innerWidth >= document.documentElement.scrollWidth - 1")).toBool();
    }, 20000));
    EXPECT_NE(ask(QStringLiteral("document.getElementById('div1').style.width")).toString(), QStringLiteral("3120px"));
    EXPECT_EQ(ask(QStringLiteral("document.scripts.length")).toInt(), 1);
    // The cells draw in the app font: "BYekan" is a face of the page, loaded.
    if (PersianFonts::hasApplicationFont()) {
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return ask(QStringLiteral("Array.from(document.fonts).some(function(f) {"
                                      " return f.family.replace(/[\"']/g, '') == 'BYekan' && f.status == 'loaded'; })")).toBool();
        }, 20000));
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
    EXPECT_TRUE(QTest::qWaitFor(hasInk, 20000));
    savePicture(QStringLiteral("table-page"));
}
