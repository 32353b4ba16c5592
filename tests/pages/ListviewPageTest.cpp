// The list view page: rows from a data source in the default look and from
// design profiles, a row tap reaching the workflow with the chosen row, and
// the page's own page commands.

#include "PageFixture.h"
#include "RowPageSupport.h"

#include "pages/ListRowLook.h"
#include "pages/NorvikListviewPage.h"
#include "platform/UIButton.h"

using namespace rowpages;

namespace {

const QStringList kFields { QStringLiteral("name"), QStringLiteral("code"), QStringLiteral("kind") };

QByteArray people()
{
    return writeDataSourceDefinitions({
        table(QStringLiteral("People"), kFields,
            { { QStringLiteral("علی رضایی"), QStringLiteral("11"), QStringLiteral("row") },
              { QStringLiteral("System.String"), QStringLiteral("12"), QStringLiteral("row") },
              { QStringLiteral("مريم كاظمی"), QStringLiteral("13"), QStringLiteral("nothing") },
              { QStringLiteral("سارا"), QStringLiteral("14"), QStringLiteral("alt") } }),
        table(QStringLiteral("Others"), kFields, { { QStringLiteral("تنها"), QStringLiteral("99"), QStringLiteral("row") } }),
        table(QStringLiteral("Empty"), kFields, {}),
        table(QStringLiteral("Long"), kFields,
            { { QStringLiteral("کوتاه"), QStringLiteral("1"), QStringLiteral("row") },
              { QStringLiteral("کلمه ").repeated(30).trimmed(), QStringLiteral("2"), QStringLiteral("row") } }),
    });
}

QString listPage(const QString& attributes, const QString& dataSource = QStringLiteral("$people"))
{
    return pages(QStringLiteral("<listview id='p' caption='دفتر تلفن' datasource='%1' displayField='name' %2>"
                                "<generic><commands defaultCommandId='5'><command id='5' caption='انتخاب'/>"
                                "<command id='9' caption='دیگر'/></commands></generic></listview>")
                     .arg(dataSource, attributes));
}

class ListviewPageTest : public PageTest {
protected:
    NorvikListviewPage* run(const QString& page, const QString& extra = {})
    {
        installImage(QStringLiteral("menu_item.png"), solidImage(QSize(320, 44), QColor(0xDD, 0xE6, 0xEE)));
        start(workflow({ QStringLiteral("People"), QStringLiteral("Others"), QStringLiteral("Empty"), QStringLiteral("Long") },
                  QStringLiteral("listview"), 5, extra),
            page, people());
        return frontPageAs<NorvikListviewPage>();
    }

    static QList<int> ids(const NorvikListviewPage* page)
    {
        QList<int> list;
        for (const auto& item : page->listItems())
            list.append(item.id());
        return list;
    }
};

// Rows in row order; "System.String" titles are left out; "id" and names
// that are no field give the row id.
TEST_F(ListviewPageTest, RowsComeFromTheDataSource)
{
    const struct {
        const char* valueField;
        const char* dataSource;
        QList<int> ids;
    } cases[] = {
        { "code", "$people", { 11, 13, 14 } },
        { "id", "$people", { 1, 3, 4 } },
        { "noSuchField", "$people", { 1, 3, 4 } },
        { "code", "$empty", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.valueField) + " " + c.dataSource);
        NorvikListviewPage* page = run(listPage(QStringLiteral("valueField='%1'").arg(QLatin1String(c.valueField)),
            QLatin1String(c.dataSource)));
        ASSERT_TRUE(page);
        EXPECT_EQ(ids(page), c.ids);
        EXPECT_EQ(page->tv()->numberOfRows(), c.ids.size());
        EXPECT_EQ(toolbarIds(page), QList<int>({ 9 })) << "the default command has no button";
        EXPECT_EQ(failureMessages(), 0);
        NorvikModuleRuntime::reset();
    }
}

// The default look: the title with Arabic letters made Persian, a long title
// wraps into a higher row.
TEST_F(ListviewPageTest, DefaultRowsShowTheirTitles)
{
    NorvikListviewPage* page = run(listPage(QStringLiteral("valueField='code'")));
    ASSERT_TRUE(page);
    EXPECT_EQ(rowTexts(page->tv(), 0), QStringList({ QStringLiteral("علی رضایی") }));
    EXPECT_EQ(rowTexts(page->tv(), 1), QStringList({ QStringLiteral("مریم کاظمی") }));
    savePicture(QStringLiteral("listview-default"));
    NorvikModuleRuntime::reset();

    page = run(listPage(QStringLiteral("valueField='code'"), QStringLiteral("$long")));
    ASSERT_TRUE(page);
    const double oneLine = page->tv()->rectForRow(0).height();
    EXPECT_GT(page->tv()->rectForRow(1).height(), 2 * oneLine) << "a title of several lines";
    // The whole title shows in its row.
    EXPECT_EQ(rowTexts(page->tv(), 1), QStringList({ QStringLiteral("کلمه ").repeated(30).trimmed() }));
    UITableViewCell* cell = page->tv()->cellForRowAtIndexPath(1);
    ASSERT_TRUE(cell);
    for (const UITextView* label : cell->contentView()->findChildren<UITextView*>())
        EXPECT_LE(label->frame().bottom(), page->tv()->rectForRow(1).height());
    savePicture(QStringLiteral("listview-long-title"));
}

// A tap records the row and runs the submit command, whose list reads the row
// back; before any tap the read-back gives 0 and the empty text.
TEST_F(ListviewPageTest, RowTapRunsTheSubmitCommandWithTheRow)
{
    const QString read = QStringLiteral("<pageCommand page='$page' commandName='listviewGetSelectedId'><outputParams>"
                                        "<p name='selectedId' value='$sel'/></outputParams></pageCommand>"
                                        "<pageCommand page='$page' commandName='listviewGetSelectedTitle'><outputParams>"
                                        "<p name='selectedTitle' value='$title'/></outputParams></pageCommand>");
    NorvikListviewPage* page = run(listPage(QStringLiteral("valueField='code'")), read);
    ASSERT_TRUE(page);
    globals()->getVariable(QStringLiteral("$title"))->setStringValue(QStringLiteral("unset"));
    ASSERT_TRUE(tapToolbar(page, 9));
    EXPECT_EQ(globalText(QStringLiteral("$sel")), QStringLiteral("0"));
    EXPECT_EQ(globalText(QStringLiteral("$title")), QStringLiteral(""));

    tapRow(page->tv(), 2);
    EXPECT_EQ(globalText(QStringLiteral("$sel")), QStringLiteral("14"));
    EXPECT_EQ(globalText(QStringLiteral("$title")), QStringLiteral("سارا"));
    EXPECT_EQ(page->tv()->indexPathForSelectedRow(), 2);
    EXPECT_EQ(failureMessages(), 0);
}

// Profile rows: one profile for all, an alternate one for odd rows, or a
// profile named per row by a field; "#field" texts show the row's own data,
// also after a "System.String" row was left out.
TEST_F(ListviewPageTest, ProfileRowsTakeTheirRowsData)
{
    installDesign(QStringLiteral("<p><profile name='row' style='box'><i name='m' style='s' text='الف'/><i name='t' style='s' text='#name'/></profile>"
                                 "<profile name='alt' style='box'><i name='m' style='s' text='ب'/><i name='t' style='s' text='#code'/></profile></p>"),
        QStringLiteral("<s><style name='box' width='100%' height='40'/><style name='s' width='150' height='30'/></s>"));
    const struct {
        const char* attributes;
        QList<QStringList> rows;
    } cases[] = {
        { "textProfile='row'", { { "الف", "علی رضایی" }, { "الف", "مريم كاظمی" }, { "الف", "سارا" } } },
        { "textProfile='row' textProfileAlter='alt'", { { "الف", "علی رضایی" }, { "ب", "13" }, { "الف", "سارا" } } },
        { "textProfile='#kind'", { { "الف", "علی رضایی" }, { "مریم کاظمی" }, { "ب", "14" } } },
        { "textProfile='nosuch'", { { "علی رضایی" }, { "مریم کاظمی" }, { "سارا" } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        NorvikListviewPage* page = run(listPage(QStringLiteral("valueField='code' ") + QString::fromUtf8(c.attributes)));
        ASSERT_TRUE(page);
        for (int row = 0; row < c.rows.size(); ++row) {
            QStringList texts = rowTexts(page->tv(), row);
            texts.sort();
            QStringList expected = c.rows[row];
            expected.sort();
            EXPECT_EQ(texts, expected) << "row " << row;
        }
        if (c.rows[1].size() == 2) {
            EXPECT_DOUBLE_EQ(page->tv()->rectForRow(1).height(), 40);
        }
        savePicture(QStringLiteral("listview-profile-%1").arg(&c - cases));
        NorvikModuleRuntime::reset();
    }
}

// A leaf without a command id chooses its row on touch down.
TEST_F(ListviewPageTest, ProfileLeafChoosesItsRow)
{
    installDesign(QStringLiteral("<p><profile name='row' style='box'><i name='t' style='s' text='#name'/></profile></p>"),
        QStringLiteral("<s><style name='box' width='100%' height='40'/><style name='s' width='150' height='30'/></s>"));
    NorvikListviewPage* page = run(listPage(QStringLiteral("valueField='code' textProfile='row'")));
    ASSERT_TRUE(page);
    UITableViewCell* cell = page->tv()->cellForRowAtIndexPath(1);
    ASSERT_TRUE(cell);
    auto buttons = cell->findChildren<UIButton*>();
    ASSERT_FALSE(buttons.isEmpty());
    QTest::mousePress(buttons.first(), Qt::LeftButton);
    EXPECT_EQ(globalText(QStringLiteral("$sel")), QStringLiteral("13"));

    // While a modal dialog is over the page the leaf does nothing.
    page->setHasModal(true);
    cell = page->tv()->cellForRowAtIndexPath(0);
    QTest::mousePress(cell->findChildren<UIButton*>().first(), Qt::LeftButton);
    EXPECT_EQ(globalText(QStringLiteral("$sel")), QStringLiteral("13"));
}

// "listviewSetDatasource" rebuilds and shows the rows; "listViewGoToId" and
// "changeCommandStyle" do nothing and answer NO, and the list goes on.
TEST_F(ListviewPageTest, PageCommandsChangeOrKeepTheRows)
{
    const struct {
        const char* command;
        int rowsAfter;
    } cases[] = {
        { "<pageCommand page='$page' commandName='listviewSetDatasource'><outputParams><p name='datasource' value='$others'/></outputParams></pageCommand>", 1 },
        { "<pageCommand page='$page' commandName='listviewSetDatasource'><outputParams><p name='datasource' value='$empty'/></outputParams></pageCommand>", 0 },
        { "<pageCommand page='$page' commandName='listViewGoToId'/>", 3 },
        { "<pageCommand page='$page' commandName='changeCommandStyle'/>", 3 },
        { "<pageCommand page='$page' commandName='noSuchCommand'/>", 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const QString extra = QString::fromUtf8(c.command) + QStringLiteral("<set variable='$title' value='went on'/>");
        NorvikListviewPage* page = run(listPage(QStringLiteral("valueField='code'")), extra);
        ASSERT_TRUE(page);
        ASSERT_TRUE(tapToolbar(page, 9));
        EXPECT_EQ(page->tv()->numberOfRows(), c.rowsAfter);
        EXPECT_EQ(page->listItems().size(), c.rowsAfter);
        EXPECT_EQ(globalText(QStringLiteral("$title")), QStringLiteral("went on"));
        EXPECT_EQ(failureMessages(), 0);
        NorvikModuleRuntime::reset();
    }
}

// A datasource that names no data source, or an id that is no number: the
// processing message, never a crash.
TEST_F(ListviewPageTest, UnreadableRowsAreReported)
{
    const char* attributes[] = { "valueField='name'" };
    for (const char* attribute : attributes) {
        run(listPage(QLatin1String(attribute)));
        EXPECT_EQ(failureMessages(), 1) << attribute;
        closeMessages();
        NorvikModuleRuntime::reset();
    }
    run(listPage(QStringLiteral("valueField='code'"), QStringLiteral("$nothing")));
    EXPECT_EQ(failureMessages(), 1);
}

} // namespace
