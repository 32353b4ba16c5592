// The tree view page: top rows first, taps that open and close rows with
// children, a leaf tap reaching the workflow, and the page commands that
// replace or empty the tree.

#include "PageFixture.h"
#include "RowPageSupport.h"

#include "pages/NorvikTreeviewPage.h"
#include "platform/UITextView.h"

using namespace rowpages;

namespace {

const QStringList kFields { QStringLiteral("code"), QStringLiteral("parent"), QStringLiteral("title"), QStringLiteral("kids") };

QByteArray districts()
{
    return writeDataSourceDefinitions({
        table(QStringLiteral("Districts"), kFields,
            { { "10", "0", "منطقه یک", "true" },
              { "20", "0", "منطقه دو", "true" },
              { "11", "10", "محله الف", "true" },
              { "12", "10", "محله ب", "false" },
              { "111", "11", "کوچه باغ", "false" },
              { "21", "20", "محله ج", "false" },
              { "30", "0", "بی فرزند", "true" },
              { "40", "0", "برگ", "True" } }),
        table(QStringLiteral("Others"), kFields, { { "7", "0", "شهر دیگر", "false" }, { "8", "0", "روستا", "false" } }),
    });
}

QString treePage(const QString& attributes = {})
{
    return pages(QStringLiteral("<treeview id='p' caption='مناطق شهر' datasource='$districts' displayField='title' "
                                "valueField='code' parentField='parent' hasChildField='kids' %1>"
                                "<generic><commands defaultCommandId='5'><command id='5' caption='انتخاب'/>"
                                "<command id='9' caption='دیگر'/></commands></generic></treeview>")
                     .arg(attributes));
}

class TreeviewPageTest : public PageTest {
protected:
    NorvikTreeviewPage* run(const QString& page, const QString& extra = {})
    {
        installImage(QStringLiteral("menu_item.png"), solidImage(QSize(320, 44), QColor(0xDD, 0xE6, 0xEE)));
        start(workflow({ QStringLiteral("Districts"), QStringLiteral("Others") }, QStringLiteral("treeview"), 5, extra),
            page, districts());
        return frontPageAs<NorvikTreeviewPage>();
    }

    // Each shown row as "id/level".
    static QStringList shown(const NorvikTreeviewPage* page)
    {
        QStringList rows;
        for (const auto& node : page->listItems())
            rows.append(QStringLiteral("%1/%2").arg(node->id()).arg(node->level()));
        return rows;
    }
};

// Opening inserts the children below their parent; closing removes every
// open descendant; a row marked with children but without any flips; only
// "true" marks children.
TEST_F(TreeviewPageTest, TapsOpenAndCloseRows)
{
    NorvikTreeviewPage* page = run(treePage());
    ASSERT_TRUE(page);
    const struct {
        int row;
        QStringList after;
    } steps[] = {
        { -1, { "10/0", "20/0", "30/0", "40/0" } },
        { 0, { "10/0", "11/1", "12/1", "20/0", "30/0", "40/0" } },
        { 1, { "10/0", "11/1", "111/2", "12/1", "20/0", "30/0", "40/0" } },
        { 0, { "10/0", "20/0", "30/0", "40/0" } },
        { 0, { "10/0", "11/1", "12/1", "20/0", "30/0", "40/0" } },
        { 4, { "10/0", "11/1", "12/1", "20/0", "30/0", "40/0" } },
        { 3, { "10/0", "11/1", "12/1", "20/0", "21/1", "30/0", "40/0" } },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.row);
        if (step.row >= 0)
            tapRow(page->tv(), step.row);
        EXPECT_EQ(shown(page), step.after);
        EXPECT_EQ(page->tv()->numberOfRows(), step.after.size());
    }
    EXPECT_TRUE(page->listItems()[5]->isExpanded()) << "the childless row flipped open";
    EXPECT_EQ(globalText(QStringLiteral("$sel")), QStringLiteral("")) << "opening runs no command";
    page->tv()->scrollToRow(0);
    savePicture(QStringLiteral("treeview"));

    // "True" is a leaf: its tap runs the submit command.
    tapRow(page->tv(), 6);
    EXPECT_EQ(globalText(QStringLiteral("$sel")), QStringLiteral("40"));
    EXPECT_EQ(globalText(QStringLiteral("$title")), QStringLiteral("برگ"));
    EXPECT_EQ(toolbarIds(page), QList<int>({ 5, 9 })) << "the default command has a button";
    EXPECT_EQ(failureMessages(), 0);
}

// Each level is indented from the right by indentStep points (40 when absent); all rows are equally high.
TEST_F(TreeviewPageTest, LevelsAreIndented)
{
    const struct {
        const char* attribute;
        double step;
    } cases[] = { { "", 40 }, { "indentStep='0'", 0 }, { "indentStep='25'", 25 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attribute);
        NorvikTreeviewPage* page = run(treePage(QLatin1String(c.attribute)));
        ASSERT_TRUE(page);
        tapRow(page->tv(), 0);
        tapRow(page->tv(), 1);
        for (int row = 0; row < 3; ++row) {
            UITableViewCell* cell = page->tv()->cellForRowAtIndexPath(row);
            ASSERT_TRUE(cell);
            const auto labels = cell->contentView()->findChildren<UITextView*>();
            ASSERT_EQ(labels.size(), 1);
            // The text's right edge moves in by a step per level; the label narrows rather than leaving the row.
            EXPECT_DOUBLE_EQ(labels.first()->frame().right(), cell->contentView()->frame().width() - c.step * row);
            EXPECT_DOUBLE_EQ(labels.first()->frame().x(), 0);
            EXPECT_DOUBLE_EQ(page->tv()->rectForRow(row).height(), page->tv()->rectForRow(0).height());
        }
        NorvikModuleRuntime::reset();
    }
}

// "treeviewSetDatasource" replaces the rows and shows them at once;
// "treeviewClean" empties the tree; the read-back gives the opened row, and 0
// before any tap.
TEST_F(TreeviewPageTest, PageCommandsReplaceOrEmptyTheTree)
{
    const QString readBack = QStringLiteral(
        "<pageCommand page='$page' commandName='treeviewGetSelectedId'><outputParams><p name='selectedId' value='$sel'/></outputParams></pageCommand>");
    const struct {
        QString command;
        bool tapFirst;
        QStringList after;
        const char* sel = "-5";
    } cases[] = {
        { "<pageCommand page='$page' commandName='treeviewSetDatasource'><outputParams><p name='datasource' value='$others'/></outputParams></pageCommand>",
            true, { "7/0", "8/0" } },
        { "<pageCommand page='$page' commandName='treeviewClean'/>", true, {} },
        { readBack, true, { "10/0", "11/1", "12/1", "20/0", "30/0", "40/0" }, "10" },
        { readBack, false, { "10/0", "20/0", "30/0", "40/0" }, "0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command.toStdString() + (c.tapFirst ? " after a tap" : " before any tap"));
        NorvikTreeviewPage* page = run(treePage(), c.command);
        ASSERT_TRUE(page);
        if (c.tapFirst)
            tapRow(page->tv(), 0);
        globals()->getVariable(QStringLiteral("$sel"))->setIntValue(-5);
        ASSERT_TRUE(tapToolbar(page, 9));
        EXPECT_EQ(shown(page), c.after);
        EXPECT_EQ(page->tv()->numberOfRows(), c.after.size());
        EXPECT_EQ(page->tv()->visibleCells().size(), c.after.size());
        EXPECT_EQ(globalText(QStringLiteral("$sel")), QLatin1String(c.sel)) << "the opened row is recorded";
        EXPECT_EQ(failureMessages(), 0);
        NorvikModuleRuntime::reset();
    }
}

} // namespace
