// The menu page: rows written in the page element, shown as written, each
// tap running the command whose id is the row's id.

#include "PageFixture.h"
#include "RowPageSupport.h"

#include "pages/NorvikMenuPage.h"
#include "pages/NorvikPageHolderBase.h"
#include "platform/UIScrollView.h"

using namespace rowpages;

namespace {

QString menuPage(const QString& options)
{
    return pages(QStringLiteral("<menu id='p' caption='خدمات'>%1</menu>").arg(options));
}

const QString kOptions = QStringLiteral("<options><o id='3' caption='اخبار شهر'/><o id='4' caption='$notAVariable'/>"
                                        "<o id='3' caption='@title'/></options>");

class MenuPageTest : public PageTest {
protected:
    NorvikMenuPage* run(const QString& page)
    {
        installImage(QStringLiteral("menu_item.png"), solidImage(QSize(320, 44), QColor(0xDD, 0xE6, 0xEE)));
        start(workflow({}, QStringLiteral("listview"), 3), page);
        return frontPageAs<NorvikMenuPage>();
    }
};

// Captions as written; a tap runs the row's own id (an id without an entry
// runs nothing); two rows of one id run the same command.
TEST_F(MenuPageTest, TapRunsTheRowsCommand)
{
    NorvikMenuPage* page = run(menuPage(kOptions));
    ASSERT_TRUE(page);
    ASSERT_EQ(page->tv()->numberOfRows(), 3);
    EXPECT_EQ(rowTexts(page->tv(), 1), QStringList({ QStringLiteral("$notAVariable") }));
    EXPECT_EQ(rowTexts(page->tv(), 2), QStringList({ QStringLiteral("@title") }));
    savePicture(QStringLiteral("menu"));

    const struct {
        int row;
        const char* sel;
        const char* title;
    } taps[] = {
        { 1, "", "" }, // id 4 has no entry: recorded, nothing runs
        { 0, "3", "اخبار شهر" },
        { 2, "3", "@title" },
    };
    for (const auto& tap : taps) {
        SCOPED_TRACE(tap.row);
        tapRow(page->tv(), tap.row);
        EXPECT_EQ(globalText(QStringLiteral("$sel")), QLatin1String(tap.sel));
        EXPECT_EQ(globalText(QStringLiteral("$title")), QString::fromUtf8(tap.title));
    }
    EXPECT_EQ(page->getSelectedId(), 3);
    EXPECT_EQ(failureMessages(), 0);
}

// Two menu pages of one service: building the second leaves the first with its
// own rows, and a tap on the first, shown again, chooses from those rows.
TEST_F(MenuPageTest, EachMenuPageKeepsItsOwnRows)
{
    installImage(QStringLiteral("menu_item.png"), solidImage(QSize(320, 44), QColor(0xDD, 0xE6, 0xEE)));
    start(QStringLiteral("<workflow><workflowActions>"
                         "<showPage stateId='0' pageId='a'><onCommands><c id='3'><doCommand><goto stateId='1'/></doCommand></c>"
                         "</onCommands></showPage><showPage stateId='1' pageId='b'/></workflowActions></workflow>"),
        QStringLiteral("<pages><menu id='a' caption='اول'><options><o id='3' caption='بعدی'/><o id='4' caption='چهارم'/>"
                       "</options></menu><menu id='b' caption='دوم'><options><o id='7' caption='تنها'/></options></menu></pages>"));
    auto* first = frontPageAs<NorvikMenuPage>();
    ASSERT_TRUE(first);
    tapRow(first->tv(), 0);
    auto* second = frontPageAs<NorvikMenuPage>();
    ASSERT_TRUE(second);
    ASSERT_NE(second, first);
    EXPECT_EQ(second->tv()->numberOfRows(), 1);

    first->holder()->showPage();
    ASSERT_EQ(first->tv()->numberOfRows(), 2);
    EXPECT_EQ(rowTexts(first->tv(), 1), QStringList({ QStringLiteral("چهارم") }));
    tapRow(first->tv(), 1);
    EXPECT_EQ(first->getSelectedId(), 4);
    EXPECT_EQ(first->getSelectedTitle(), QStringLiteral("چهارم"));
    EXPECT_NE(second->getSelectedId(), 4) << "the other page's choice is its own";
    EXPECT_EQ(failureMessages(), 0);
}

// The table fills the content area; empty options show no rows.
TEST_F(MenuPageTest, EmptyOptionsAndTableHeight)
{
    NorvikMenuPage* page = run(menuPage(QStringLiteral("<options/>")));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->tv()->numberOfRows(), 0);
    EXPECT_DOUBLE_EQ(page->tv()->frame().height(), page->scvMain()->frame().height());
}

// A menu without options, or with an id that is no number, is reported.
TEST_F(MenuPageTest, MalformedOptionsAreReported)
{
    const QString bad[] = { menuPage(QString()), menuPage(QStringLiteral("<options><o id='x' caption='a'/></options>")) };
    for (const QString& page : bad) {
        run(page);
        EXPECT_EQ(failureMessages(), 1);
        closeMessages();
        NorvikModuleRuntime::reset();
    }
}

} // namespace
