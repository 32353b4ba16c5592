// A service that runs as two copies at once, on the real launch as a
// resident uses it: the notebook opened from its group's list opens itself
// again by gotoModule (its own quick-add row, or a row whose one command list
// opens the copy, lets it enter a note and leave, and goes on), so that its
// two copies, each on a record of its own, enter notes in turn. Every note
// entered in either copy reaches the store.
#include "PortalFixture.h"

#include "engine/NorvikDataSource.h"
#include "foundation/DatabaseHelper.h"
#include "foundation/TobrinDatabaseHelper.h"
#include "gen/DataSourceDefinitionGenerator.h"
#include "pages/Portlet2.h"
#include "support/Waits.h"

#include <QTest>

namespace {

constexpr int kNotebook = 9101;
// A group of many services, whose button opens their list; the stored
// services join it.
constexpr int kGroup = 6;
const QString kTitle = QStringLiteral("دفترچه");
const QString kQuickAdd = QStringLiteral("افزودن سریع");

// State 0 shows the notes (the first copy reads them as it opens). Its rows:
// the quick-add row opens a copy at state 1, whose page saves a note and goes
// back; the other row opens a copy at state 2, which enters a note and leaves
// at once, and then enters a note of its own in the same command list. Its
// toolbar enters a note.
QString notebookWorkflow()
{
    const auto insert = [](const char* note) {
        return QStringLiteral("<dataSourceInsert dataSourceName='Notes'><r><f name='text' value='%1'/></r></dataSourceInsert>")
            .arg(QString::fromUtf8(note));
    };
    const QString back = QStringLiteral("<systemCommand commandName='backToPortal'/>");
    return QStringLiteral(
        "<workflow><globalVars><v name='$shown' type='datasource'/></globalVars><workflowActions>"
        "<showPage stateId='0' pageId='notes'><doCommand>"
        "<dataSourceSelect fromDataSourceName='Notes' toDataSourceName='$shown'/></doCommand><onCommands>"
        "<command id='1'><doCommand><gotoModule moduleId='%1' stateId='1'/></doCommand></command>"
        "<command id='4'><doCommand><gotoModule moduleId='%1' stateId='2'/>%2</doCommand></command>"
        "<command id='2'><doCommand>%2</doCommand></command>"
        "<command id='9'><doCommand>%4</doCommand></command></onCommands></showPage>"
        "<showPage stateId='1' pageId='quick'><onCommands>"
        "<command id='3'><doCommand>%3</doCommand></command>"
        "<command id='9'><doCommand>%4</doCommand></command></onCommands></showPage>"
        "<action stateId='2'><doCommand>%3%4</doCommand></action>"
        "</workflowActions></workflow>")
        .arg(QString::number(kNotebook), insert("یک"), insert("دو"), back);
}

QString notebookPages()
{
    return QStringLiteral(
        "<pages><menu id='notes' caption='%1'><generic><commands returnCommandId='9'>"
        "<command id='9' caption='بازگشت'/><command id='2' caption='افزودن'/></commands></generic>"
        "<options><item id='1' caption='%2'/><item id='4' caption='افزودن دوتایی'/></options></menu>"
        "<menu id='quick' caption='%2'><generic><commands returnCommandId='9'>"
        "<command id='9' caption='بازگشت'/><command id='3' caption='ذخیره'/></commands></generic>"
        "<options/></menu></pages>")
        .arg(kTitle, kQuickAdd);
}

DataSourceDefinition notesDefinition()
{
    DataSourceDefinition notes;
    notes.name = QStringLiteral("Notes");
    notes.fields = { { QStringLiteral("text"), QStringLiteral("System.String") } };
    return notes;
}

// How the resident brings the second copy in.
enum class CopyOpens { ByTheQuickAddRow, InTheFirstCopysCommandList };

class ServiceCopiesTest : public PortalFixture, public ::testing::WithParamInterface<CopyOpens> {
protected:
    void SetUp() override
    {
        PortalFixture::SetUp();
        signUpInStore();
        home = launch();
        ASSERT_TRUE(home);
        ASSERT_TRUE(waitForHiddenChecks());
        // The resident's own service, as the catalogue installs one: its
        // texts and its data-source definition held in the store. (Stored
        // once the launch has seeded the store: a store that has rows is not
        // seeded.)
        MobileServiceItem notebook;
        notebook.setServerID(kNotebook);
        notebook.setShowPlace(kGroup);
        notebook.setDescription(kTitle);
        notebook.setContentType(MobileServiceItem::SERVICE_INTERNET);
        notebook.setWorkflowContent(notebookWorkflow());
        notebook.setPageContent(notebookPages());
        notebook.setDataSContent(writeDataSourceDefinitions({ notesDefinition() }));
        notebook.setDataSLen(int(notebook.dataSContent().size()));
        notebook.setVersion(QStringLiteral("1.0"));
        DatabaseHelper().insertDownloadedServices(notebook);
    }

    // The notes the store holds, in their order, as a reader reads them.
    static std::string storedNotes()
    {
        const QByteArray saved = TobrinDatabaseHelper::getInstance().loadTobrinTable(QStringLiteral("%1_Notes").arg(kNotebook));
        const NorvikDataSourcePtr notes = NorvikDataSource::init(QStringLiteral("Notes"), true, 0, QString(), {});
        notes->addField(NorvikDataSourceField(QStringLiteral("text"), NorvikDataSourceField::TYPE_STRING, QString()));
        if (saved.isNull() || !notes->loadFromStream(saved))
            return "<nothing stored>";
        QStringList texts;
        for (const NorvikDataSourceRowPtr& row : notes->getAllRows())
            texts.append(persian(row->getFieldValue(0)));
        return texts.join(QLatin1Char(' ')).toStdString();
    }

    BrindleViewController* home = nullptr;
};

} // namespace

// The resident opens the notebook from its group's list; a second copy
// enters "two" and is left; the first copy, whose notes were read before
// the second copy's, enters "one". The store holds both.
TEST_P(ServiceCopiesTest, NotesEnteredInTwoCopiesOfTheServiceAllReachTheStore)
{
    ASSERT_TRUE(openGroup(home, kGroup));
    ASSERT_TRUE(openListRow(kTitle));
    ASSERT_TRUE(showing(kTitle));
    if (GetParam() == CopyOpens::ByTheQuickAddRow) {
        ASSERT_TRUE(tapMenuRow(0));
        ASSERT_TRUE(showing(kQuickAdd));
        ASSERT_TRUE(tapToolbar(front(), 3));
        ASSERT_TRUE(tapToolbar(front(), 9));
        ASSERT_TRUE(showing(kTitle));
        ASSERT_TRUE(tapToolbar(front(), 2));
    } else {
        ASSERT_TRUE(tapMenuRow(1));
    }
    EXPECT_TRUE(showing(kTitle));
    EXPECT_TRUE(alertMessages().isEmpty()) << alertMessages().join(u'|').toStdString();
    EXPECT_EQ(storedNotes(), "دو یک");
}

INSTANTIATE_TEST_SUITE_P(Either, ServiceCopiesTest,
    ::testing::Values(CopyOpens::ByTheQuickAddRow, CopyOpens::InTheFirstCopysCommandList),
    [](const ::testing::TestParamInfo<CopyOpens>& info) {
        return info.param == CopyOpens::ByTheQuickAddRow ? "ByTheQuickAddRow" : "InTheFirstCopysCommandList";
    });
