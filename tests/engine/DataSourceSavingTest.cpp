// When a changed data source reaches the store: once, when the command list
// that changed it ends; before its service ends; before a table is read from
// the store; and never half: a process killed in the middle of a list keeps
// every list that completed, in a store that checks whole.
#include "EngineFixture.h"

#include "engine/MobileDataSourceProvider.h"
#include "foundation/DatabaseHelper.h"
#include "foundation/StoreConnection.h"
#include "foundation/TobrinDatabaseHelper.h"
#include "gen/DataSourceDefinitionGenerator.h"
#include "support/Waits.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <QtEndian>

#include <sqlite3.h>

#include <cstdio>
#include <functional>

namespace {

QByteArray notesDefinition()
{
    DataSourceDefinition notes;
    notes.name = QStringLiteral("Notes");
    notes.fields = { { QStringLiteral("batch"), QStringLiteral("System.Int32") },
        { QStringLiteral("i"), QStringLiteral("System.Int32") } };
    return writeDataSourceDefinitions({ notes });
}

// A state whose entry list inserts `entryRows` notes, one per pass, then
// runs the commands `after`; and a signal "batch" whose list numbers itself
// in $batch and inserts `batchRows` notes.
QString notesWorkflow(int entryRows, int batchRows = 0, const QString& after = QString())
{
    const QString inserts = QStringLiteral(
        "<for variable='$i' from='0' to='%1'><doCommand><dataSourceInsert dataSourceName='Notes'>"
        "<r><f name='batch' value='$batch'/><f name='i' value='$i'/></r></dataSourceInsert></doCommand></for>");
    return QStringLiteral(
        "<w><globalVars><v name='$i' type='int'/><v name='$batch' type='int'/></globalVars><workflowActions>"
        "<action stateId='0'><doCommand>%1%2</doCommand><onSignals><s name='batch'><doCommand>"
        "<set variable='$batch' expression='$batch+1'/>%3</doCommand></s></onSignals></action>"
        "</workflowActions></w>")
        .arg(inserts.arg(entryRows), after, inserts.arg(batchRows));
}

// The rows of a saved table: its second int32; -1 when nothing is saved.
int storedRows()
{
    const QByteArray saved = TobrinDatabaseHelper::getInstance().loadTobrinTable(QStringLiteral("77_Notes"));
    return saved.size() < 8 ? -1 : qFromLittleEndian<qint32>(saved.constData() + 4);
}

// Runs a function of the test for each system command.
class SystemCommands : public NorvikSystemCommandHook {
public:
    explicit SystemCommands(std::function<void(const QString&)> run) : m_run(std::move(run)) {}
    void runSystemCommand(const QString& name, const NorvikScopePtr&, NorvikCommandRunner&, MobileServiceItem*) override
    {
        m_run(name);
    }

private:
    std::function<void(const QString&)> m_run;
};

class DataSourceSavingTest : public EngineTest {
protected:
    void hook(std::function<void(const QString&)> run)
    {
        NorvikSystemCommandHook::install(std::make_shared<SystemCommands>(std::move(run)));
    }
    NorvikDataSourcePtr notes() const
    {
        return NorvikModuleRuntime::dataSourceManager(item.get())->selectDataSourceByName(nullptr, QStringLiteral("Notes"));
    }
};

constexpr int kBatchRows = 400;
const QString kChildOption = QStringLiteral("--brindle-saving-child-store=");

} // namespace

TEST_F(DataSourceSavingTest, ChangesReachTheStoreOnceTheirListEndsAndSurviveARestart)
{
    QList<int> seen;
    hook([&](const QString&) { seen.append(storedRows()); });
    start(notesWorkflow(50, 0, QStringLiteral("<systemCommand commandName='peek'/>")), QStringLiteral("<pages/>"),
        notesDefinition());
    // The empty table saved at its first use; the inserts not yet.
    EXPECT_EQ(seen, QList<int> { 0 });
    EXPECT_EQ(storedRows(), 50);

    // A restart: nothing of the running service, no connection to the store.
    NorvikModuleRuntime::removeModule(item.get());
    StoreConnection::close();
    load(notesWorkflow(0), QStringLiteral("<pages/>"), notesDefinition());
    ASSERT_TRUE(notes());
    EXPECT_EQ(notes()->getRowsCount(), 50);
    EXPECT_EQ(notes()->getRecordByRowId(50)->getFieldValue(QStringLiteral("i")), QStringLiteral("49"));
    EXPECT_EQ(notes()->peekNextId(), 51);
}

TEST_F(DataSourceSavingTest, ChangesReachTheStoreBeforeTheServiceEndsOrATableIsRead)
{
    QList<int> seen;
    hook([&](const QString& name) {
        if (name == QLatin1String("read")) {
            // Another manager of the same service reads the table from the store.
            const auto other = MobileDataSourceProvider::createInstance(notesDefinition(), QStringLiteral("77"));
            seen.append(other->selectDataSourceByName(nullptr, QStringLiteral("Notes"))->getRowsCount());
        } else if (name == QLatin1String("end")) {
            NorvikModuleRuntime::removeModule(item.get());
            seen.append(storedRows());
        }
    });
    start(notesWorkflow(20, 0, QStringLiteral("<systemCommand commandName='read'/><dataSourceInsert dataSourceName='Notes'><r/>"
                                              "</dataSourceInsert><systemCommand commandName='end'/>")),
        QStringLiteral("<pages/>"), notesDefinition());
    EXPECT_EQ(seen, (QList<int> { 20, 21 }));
}

// The child of the next test, started by it with the store to use: it runs
// command lists of kBatchRows inserts each, one after the other, and says
// "done N" after the N-th has ended, until it is killed.
TEST(DataSourceSavingChild, RunsCommandListsUntilKilled)
{
    QString store;
    for (const QString& argument : QCoreApplication::arguments()) {
        if (argument.startsWith(kChildOption))
            store = argument.mid(kChildOption.size());
    }
    if (store.isEmpty())
        GTEST_SKIP() << "runs only as the child of AKilledProcessKeepsEveryListThatEnded";
    DatabaseHelper::setStorePath(store);
    auto item = MobileServiceItem::create();
    item->setServerID(77);
    item->setContentType(MobileServiceItem::SERVICE_INTERNET);
    item->setDataSContent(notesDefinition());
    NorvikModuleRuntime::createObjects(item.get(), notesWorkflow(0, kBatchRows), QStringLiteral("<pages/>"), QString());
    const auto state = NorvikModuleRuntime::workflowEngine(item.get())->runState(0, nullptr);
    for (int batch = 1; batch <= 10000; ++batch) {
        state->doSignal(QStringLiteral("batch"));
        std::printf("done %d\n", batch);
        std::fflush(stdout);
    }
}

TEST_F(DataSourceSavingTest, AKilledProcessKeepsEveryListThatEnded)
{
    const QString store = DatabaseHelper::storePath();
    QProcess child;
    QByteArray output;
    QObject::connect(&child, &QProcess::readyReadStandardOutput, [&] { output += child.readAllStandardOutput(); });
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_filter=DataSourceSavingChild.RunsCommandListsUntilKilled"), kChildOption + store });
    ASSERT_TRUE(child.waitForStarted(kComesWithinMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return output.contains("done 3\n"); }, 60000));
    child.kill();
    ASSERT_TRUE(child.waitForFinished(kComesWithinMs));
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);
    output += child.readAllStandardOutput();
    const int ended = output.count("done ");

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(store).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);

    // Whole lists only, every one that ended, each row where its list put it.
    load(notesWorkflow(0), QStringLiteral("<pages/>"), notesDefinition());
    ASSERT_TRUE(notes());
    const int rows = notes()->getRowsCount();
    EXPECT_EQ(rows % kBatchRows, 0) << rows;
    EXPECT_GE(rows / kBatchRows, ended) << rows;
    for (int id = 1; id <= rows; ++id) {
        const auto row = notes()->getRecordByRowId(id);
        ASSERT_TRUE(row) << id;
        EXPECT_EQ(row->getFieldValue(QStringLiteral("batch")), QString::number((id - 1) / kBatchRows + 1)) << id;
        EXPECT_EQ(row->getFieldValue(QStringLiteral("i")), QString::number((id - 1) % kBatchRows)) << id;
    }
}
