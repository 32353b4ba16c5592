// When a changed data source reaches the store: once, when the command list
// that changed it ends; before its service ends; before a table is read from
// the store; and never half: a process killed in the middle of a list keeps
// every list that completed, in a store that checks whole. A table that the
// store refuses (another process holds its write lock) is not lost: it waits
// for the next save point, the user is told, and a quit waits for it; a
// service opened again meanwhile reads it, not the store's older rows. Two
// copies of one service running side by side share their tables, so that
// the notes entered in each reach the store.
#include "EngineFixture.h"

#include "engine/MobileDataSourceProvider.h"
#include "engine/NorvikDataSourceSaver.h"
#include "foundation/DatabaseHelper.h"
#include "foundation/StoreConnection.h"
#include "foundation/TobrinDatabaseHelper.h"
#include "gen/DataSourceDefinitionGenerator.h"
#include "platform/AlertView.h"
#include "platform/PageHostWindow.h"
#include "support/StoreLockHolder.h"
#include "support/Waits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QtEndian>

#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

namespace {

// The notes: two int fields, "batch" and "i"; another version of the
// service may name them otherwise.
QByteArray notesDefinition(const QString& first = QStringLiteral("batch"), const QString& second = QStringLiteral("i"))
{
    DataSourceDefinition notes;
    notes.name = QStringLiteral("Notes");
    notes.fields = { { first, QStringLiteral("System.Int32") }, { second, QStringLiteral("System.Int32") } };
    return writeDataSourceDefinitions({ notes });
}

// The notes of another version of the service: fields of other names.
QByteArray taggedNotesDefinition()
{
    return notesDefinition(QStringLiteral("i"), QStringLiteral("tag"));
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
    // Shows `window` on a run whose store then stays held by another process
    // (`heldStore`) while the run adds two rows, and closes the window: the
    // alert that holds the quit back is returned.
    AlertView* quitWhileTheStoreHoldsAnAddBack(PageHostWindow& window);
    // Shows `window` on a run of threeTablesWorkflow, then raises `signal`
    // while the store is held by another process (`heldStore`) and checks
    // that the run went to its end, waiting on the store once, its changes
    // kept waiting and the user told once.
    void runWhileTheStoreIsHeld(PageHostWindow& window, const QString& signal);
    void TearDown() override
    {
        heldStore.reset();
        state.reset();
        EngineTest::TearDown();
    }

    std::shared_ptr<NorvikWorkflowAction> state;
    std::optional<StoreLockHolder> heldStore;
};

// State 0 saves one note; the signal "add" inserts two more; the signal
// "other" changes no data source.
QString twoListsWorkflow()
{
    return QStringLiteral(
        "<w><globalVars><v name='$n' type='int'/></globalVars><workflowActions><action stateId='0'>"
        "<doCommand><dataSourceInsert dataSourceName='Notes'><r><f name='i' value='1'/></r></dataSourceInsert></doCommand>"
        "<onSignals><s name='add'><doCommand><dataSourceInsert dataSourceName='Notes'><r><f name='i' value='2'/></r>"
        "<r><f name='i' value='3'/></r></dataSourceInsert></doCommand></s>"
        "<s name='other'><doCommand><set variable='$n' expression='$n+1'/></doCommand></s></onSignals>"
        "</action></workflowActions></w>");
}

// The rows of a saved table of the service (the notes unless named) as the
// store file holds them, read by a connection of the test's own; -1 when
// nothing is saved.
int rowsInStoreFile(const QString& store, const QString& table = QStringLiteral("Notes"))
{
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    int rows = -1;
    const QByteArray name = "77_" + table.toUtf8();
    if (sqlite3_open_v2(QFile::encodeName(store).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "SELECT value FROM tobrinTable WHERE name = ?", -1, &select, nullptr) == SQLITE_OK
        && sqlite3_bind_text(select, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT) == SQLITE_OK
        && sqlite3_step(select) == SQLITE_ROW && sqlite3_column_bytes(select, 0) >= 8)
        rows = qFromLittleEndian<qint32>(static_cast<const char*>(sqlite3_column_blob(select, 0)) + 4);
    sqlite3_finalize(select);
    sqlite3_close(db);
    return rows;
}

// Three tables of one int field: Notes, Tags and Log.
QByteArray threeTablesDefinition()
{
    QList<DataSourceDefinition> tables;
    for (const char* name : { "Notes", "Tags", "Log" }) {
        DataSourceDefinition table;
        table.name = QLatin1String(name);
        table.fields = { { QStringLiteral("i"), QStringLiteral("System.Int32") } };
        tables.append(table);
    }
    return writeDataSourceDefinitions(tables);
}

// State 0 saves a note. The signal "writeThenRead" adds a note, then reads
// the tags for the first time; "spread" adds a note, reads the tags for the
// first time, adds a tag, reads the log for the first time and adds to it:
// a save point before each first read and one at the end. Both then run
// enough commands for the run's clock to be read, and count them in $done.
// The signal "other" changes no table.
QString threeTablesWorkflow()
{
    const auto insert = [](const char* table) {
        return QStringLiteral("<dataSourceInsert dataSourceName='%1'><r><f name='i' value='2'/></r></dataSourceInsert>")
            .arg(QLatin1String(table));
    };
    const auto read = [](const char* table) {
        return QStringLiteral("<dataSourceSelect fromDataSourceName='%1' toDataSourceName='$sel'/>").arg(QLatin1String(table));
    };
    const QString count = QStringLiteral(
        "<for variable='$n' from='0' to='40'><doCommand><set variable='$done' expression='$done+1'/></doCommand></for>");
    return QStringLiteral(
        "<w><globalVars><v name='$n' type='int'/><v name='$done' type='int'/><v name='$sel' type='datasource'/></globalVars>"
        "<workflowActions><action stateId='0'>"
        "<doCommand><dataSourceInsert dataSourceName='Notes'><r><f name='i' value='1'/></r></dataSourceInsert></doCommand>"
        "<onSignals><s name='writeThenRead'><doCommand>%1</doCommand></s><s name='spread'><doCommand>%2</doCommand></s>"
        "<s name='other'><doCommand><set variable='$n' expression='$n+1'/></doCommand></s></onSignals>"
        "</action></workflowActions></w>")
        .arg(insert("Notes") + read("Tags") + count,
            insert("Notes") + read("Tags") + insert("Tags") + read("Log") + insert("Log") + count);
}

// The one alert on screen, which must be drawn in the window and read as
// Persian: its texts hold Persian letters and no Latin one.
AlertView* persianAlertIn(const QWidget& window)
{
    const QList<AlertView*> alerts = AlertView::visibleAlerts();
    EXPECT_EQ(alerts.size(), 1);
    if (alerts.size() != 1)
        return nullptr;
    AlertView* alert = alerts.first();
    EXPECT_EQ(alert->window(), &window);
    QStringList texts { alert->title(), alert->message() };
    for (int index = 0; index < alert->numberOfButtons(); ++index)
        texts.append(alert->buttonTitleAtIndex(index));
    static const QRegularExpression persianLetter(QStringLiteral("[\\x{0627}-\\x{06CC}]"));
    static const QRegularExpression latinLetter(QStringLiteral("[A-Za-z]"));
    for (const QString& text : texts) {
        EXPECT_TRUE(text.contains(persianLetter)) << text.toStdString();
        EXPECT_FALSE(text.contains(latinLetter)) << text.toStdString();
    }
    return alert;
}

// What closing the window does, for the length of a test.
class RecordedQuits {
public:
    RecordedQuits() { PageHostWindow::setQuitAction([this] { ++count; }); }
    ~RecordedQuits() { PageHostWindow::setQuitAction(nullptr); }
    int count = 0;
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
            // A copy of another version of the service reads the table from
            // the store (a copy of this version would take the running one's).
            const auto other = MobileDataSourceProvider::createInstance(taggedNotesDefinition(), QStringLiteral("77"));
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return output.contains("done 3\n"); }, kComesWithinMs));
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

TEST_F(DataSourceSavingTest, ATableTheStoreRefusesWaitsForTheNextSavePointAndTheUserIsTold)
{
    PageHostWindow window(QSize(320, 480));
    window.show();
    const auto state = start(twoListsWorkflow(), QStringLiteral("<pages/>"), notesDefinition());
    const QString store = DatabaseHelper::storePath();
    ASSERT_EQ(rowsInStoreFile(store), 1);
    {
        StoreLockHolder lock(QStringLiteral(BRINDLE_STORE_LOCKER_PATH), store);
        ASSERT_TRUE(lock.isHolding()) << lock.failure().toStdString();
        state->doSignal(QStringLiteral("add"));
        AlertView* alert = persianAlertIn(window);
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->message(), NorvikDataSourceSaver::kNotSavedMessage);
        EXPECT_EQ(rowsInStoreFile(store), 1);
        ASSERT_TRUE(lock.release());
    }
    closeMessages();

    // A list that changes nothing ends: a save point.
    state->doSignal(QStringLiteral("other"));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    StoreConnection::close();
    EXPECT_EQ(rowsInStoreFile(store), 3);
}

AlertView* DataSourceSavingTest::quitWhileTheStoreHoldsAnAddBack(PageHostWindow& window)
{
    window.show();
    state = start(twoListsWorkflow(), QStringLiteral("<pages/>"), notesDefinition());
    heldStore.emplace(QStringLiteral(BRINDLE_STORE_LOCKER_PATH), DatabaseHelper::storePath());
    EXPECT_TRUE(heldStore->isHolding()) << heldStore->failure().toStdString();
    state->doSignal(QStringLiteral("add"));
    closeMessages();
    window.close();
    return persianAlertIn(window);
}

TEST_F(DataSourceSavingTest, AQuitWaitsUntilATableTheStoreRefusedIsWritten)
{
    RecordedQuits quits;
    PageHostWindow window(QSize(320, 480));

    // The user quits while the store is still held: the window stays and says why.
    AlertView* alert = quitWhileTheStoreHoldsAnAddBack(window);
    EXPECT_EQ(quits.count, 0);
    EXPECT_TRUE(window.isVisible());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), NorvikDataSourceSaver::kQuitNotSavedMessage);
    ASSERT_EQ(alert->numberOfButtons(), 2);
    QTest::mouseClick(alert->buttonAtIndex(0), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([] { return AlertView::visibleAlerts().isEmpty(); }, kComesWithinMs));
    EXPECT_EQ(quits.count, 0);

    // Once the lock has gone, the quit writes the table and goes ahead.
    ASSERT_TRUE(heldStore->release());
    window.close();
    EXPECT_EQ(quits.count, 1);
    EXPECT_FALSE(NorvikDataSourceSaver::hasWaiting());
    StoreConnection::close();
    EXPECT_EQ(rowsInStoreFile(DatabaseHelper::storePath()), 3);
}

TEST_F(DataSourceSavingTest, AUserWhoLeavesWithoutSavingQuits)
{
    RecordedQuits quits;
    PageHostWindow window(QSize(320, 480));
    AlertView* alert = quitWhileTheStoreHoldsAnAddBack(window);
    ASSERT_TRUE(alert);
    ASSERT_EQ(alert->numberOfButtons(), 2);
    QTest::mouseClick(alert->buttonAtIndex(1), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return quits.count == 1; }, kComesWithinMs));
    EXPECT_FALSE(NorvikDataSourceSaver::hasWaiting());
    ASSERT_TRUE(heldStore->release());
    EXPECT_EQ(rowsInStoreFile(DatabaseHelper::storePath()), 1);
}

void DataSourceSavingTest::runWhileTheStoreIsHeld(PageHostWindow& window, const QString& signal)
{
    window.show();
    state = start(threeTablesWorkflow(), QStringLiteral("<pages/>"), threeTablesDefinition());
    const QString store = DatabaseHelper::storePath();
    ASSERT_EQ(rowsInStoreFile(store), 1);
    heldStore.emplace(QStringLiteral(BRINDLE_STORE_LOCKER_PATH), store);
    ASSERT_TRUE(heldStore->isHolding()) << heldStore->failure().toStdString();

    QElapsedTimer run;
    run.start();
    state->doSignal(signal);
    // One busy wait is 5 s; a second would make it 10.
    EXPECT_LT(run.elapsed(), 8500);
    EXPECT_EQ(failureMessages(), 0);
    EXPECT_EQ(textOf(globals(), QStringLiteral("$done")), QStringLiteral("40"));
    AlertView* alert = persianAlertIn(window);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), NorvikDataSourceSaver::kNotSavedMessage);
    EXPECT_TRUE(NorvikDataSourceSaver::hasWaiting());
    EXPECT_EQ(rowsInStoreFile(store), 1);
    EXPECT_EQ(rowsInStoreFile(store, QStringLiteral("Tags")), -1);
    EXPECT_EQ(rowsInStoreFile(store, QStringLiteral("Log")), -1);
}

TEST_F(DataSourceSavingTest, ARunThatWritesThenReadsWaitsOnAHeldStoreOnceAndItsTableIsWrittenAtTheNextSavePoint)
{
    PageHostWindow window(QSize(320, 480));
    runWhileTheStoreIsHeld(window, QStringLiteral("writeThenRead"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(heldStore->release());
    closeMessages();

    state->doSignal(QStringLiteral("other"));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_FALSE(NorvikDataSourceSaver::hasWaiting());
    StoreConnection::close();
    EXPECT_EQ(rowsInStoreFile(DatabaseHelper::storePath()), 2);
}

TEST_F(DataSourceSavingTest, ARunOfSeveralSavePointsWaitsOnAHeldStoreOnceAndItsTablesAreWrittenAtQuit)
{
    RecordedQuits quits;
    PageHostWindow window(QSize(320, 480));
    runWhileTheStoreIsHeld(window, QStringLiteral("spread"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(heldStore->release());
    closeMessages();

    window.close();
    EXPECT_EQ(quits.count, 1);
    EXPECT_FALSE(NorvikDataSourceSaver::hasWaiting());
    StoreConnection::close();
    const QString store = DatabaseHelper::storePath();
    EXPECT_EQ(rowsInStoreFile(store), 2);
    EXPECT_EQ(rowsInStoreFile(store, QStringLiteral("Tags")), 1);
    EXPECT_EQ(rowsInStoreFile(store, QStringLiteral("Log")), 1);
}

TEST_F(DataSourceSavingTest, AQuitAskedAgainWhileTheQuitAlertIsUpNeitherWaitsNorShowsAnotherAlert)
{
    RecordedQuits quits;
    PageHostWindow window(QSize(320, 480));
    AlertView* alert = quitWhileTheStoreHoldsAnAddBack(window);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), NorvikDataSourceSaver::kQuitNotSavedMessage);

    QElapsedTimer quitsAgain;
    quitsAgain.start();
    window.close();
    window.close();
    // A busy wait is 5 s.
    EXPECT_LT(quitsAgain.elapsed(), 2500);
    EXPECT_EQ(persianAlertIn(window), alert);
    EXPECT_EQ(quits.count, 0);

    // The one alert still carries the quit out.
    QTest::mouseClick(alert->buttonAtIndex(1), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return quits.count == 1; }, kComesWithinMs));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

namespace {

// A notebook: every state shows the notes in $shown; the signal "add" enters
// the note the user typed in $note.
QString notebookWorkflow()
{
    const QString show = QStringLiteral("<dataSourceSelect fromDataSourceName='Notes' toDataSourceName='$shown'/>");
    return QStringLiteral(
        "<w><globalVars><v name='$note' type='string'/><v name='$shown' type='datasource'/></globalVars>"
        "<workflowActions><action stateId='0'><doCommand>%1</doCommand><onSignals><s name='add'><doCommand>"
        "<dataSourceInsert dataSourceName='Notes'><r><f name='i' value='$note'/></r></dataSourceInsert>%1"
        "</doCommand></s></onSignals></action></workflowActions></w>")
        .arg(show);
}

NorvikScopePtr globalsOf(const MobileServiceItem& record)
{
    return NorvikModuleRuntime::workflowEngine(&record)->getLocalVariableProvidor();
}

// The user enters a note in the notebook that the record runs.
void addNote(const MobileServiceItem& record, NorvikWorkflowAction& state, const char* note)
{
    globalsOf(record)->getVariable(QStringLiteral("$note"))->setStringValue(QLatin1String(note));
    state.doSignal(QStringLiteral("add"));
}

// The notes that the notebook the record runs shows, as "id:note" in their order.
std::string shownNotes(const MobileServiceItem& record)
{
    QStringList notes;
    const auto shown = globalsOf(record)->getVariable(QStringLiteral("$shown"))->getDataSourceValue();
    for (const NorvikDataSourceRowPtr& row : shown ? shown->getAllRows() : QList<NorvikDataSourceRowPtr>())
        notes.append(QStringLiteral("%1:%2").arg(row->getRowId()).arg(row->getFieldValue(QStringLiteral("i"))));
    return notes.join(QLatin1Char(' ')).toStdString();
}

// When the other process lets the store go, beside the service's reopening
// and the first change after it.
enum class StoreLetGo { BeforeTheReopen, AfterTheReopen, AfterTheNextChange };

class ReopenedWhileNotesWaitTest : public DataSourceSavingTest, public ::testing::WithParamInterface<StoreLetGo> {
protected:
    void open() { state = start(notebookWorkflow(), QStringLiteral("<pages/>"), notesDefinition()); }
    // The user leaves the service: a save point.
    void leave()
    {
        state.reset();
        NorvikModuleRuntime::removeModule(item.get());
    }
    void add(const char* note) { addNote(*item, *state, note); }
    std::string shown() const { return shownNotes(*item); }
};

} // namespace

// Notes 2 and 3 are entered while another process holds the store: they wait
// to be saved later. The service is left and opened again, and note 4
// entered. Whenever the store is let go, the service shows
// every note after its reopening, each under its own id, and the store ends
// with all four.
TEST_P(ReopenedWhileNotesWaitTest, NotesToBeSavedLaterAreShownAfterAReopenAndAllReachTheStore)
{
    const std::string firstThree = "1:1 2:2 3:3";
    const std::string all = "1:1 2:2 3:3 4:4";
    const QString store = DatabaseHelper::storePath();
    open();
    add("1");
    ASSERT_EQ(rowsInStoreFile(store), 1);
    heldStore.emplace(QStringLiteral(BRINDLE_STORE_LOCKER_PATH), store);
    ASSERT_TRUE(heldStore->isHolding()) << heldStore->failure().toStdString();
    add("2");
    add("3");
    ASSERT_TRUE(NorvikDataSourceSaver::hasWaiting());
    ASSERT_EQ(rowsInStoreFile(store), 1);

    leave();
    if (GetParam() == StoreLetGo::BeforeTheReopen) {
        ASSERT_TRUE(heldStore->release());
    }
    open();
    EXPECT_EQ(shown(), firstThree);
    if (GetParam() == StoreLetGo::AfterTheReopen) {
        ASSERT_TRUE(heldStore->release());
    }
    add("4");
    EXPECT_EQ(shown(), all);
    if (GetParam() == StoreLetGo::AfterTheNextChange) {
        // Opened once more while note 4 waits with the others.
        leave();
        open();
        EXPECT_EQ(shown(), all);
        ASSERT_TRUE(heldStore->release());
    }

    leave();
    EXPECT_FALSE(NorvikDataSourceSaver::hasWaiting());
    EXPECT_EQ(rowsInStoreFile(store), 4);
    open();
    EXPECT_EQ(shown(), all);
}

INSTANTIATE_TEST_SUITE_P(WheneverTheStoreIsLetGo, ReopenedWhileNotesWaitTest,
    ::testing::Values(StoreLetGo::BeforeTheReopen, StoreLetGo::AfterTheReopen, StoreLetGo::AfterTheNextChange),
    [](const ::testing::TestParamInfo<StoreLetGo>& info) {
        switch (info.param) {
        case StoreLetGo::BeforeTheReopen:
            return "LetGoBeforeTheReopen";
        case StoreLetGo::AfterTheReopen:
            return "LetGoAfterTheReopen";
        case StoreLetGo::AfterTheNextChange:
            break;
        }
        return "LetGoAfterTheNextChange";
    });

namespace {

// One running copy of a service: a record of the service's id with objects
// of its own, and the state it shows.
struct ServiceCopy {
    std::shared_ptr<MobileServiceItem> record;
    std::shared_ptr<NorvikWorkflowAction> state;
};

// Copies of the notebook run side by side, each on a record of the service's
// own, as a service that opens itself by gotoModule and the module cache's
// keys make them: the fixture's record is the first copy.
class TwoCopiesTest : public DataSourceSavingTest {
protected:
    void SetUp() override
    {
        DataSourceSavingTest::SetUp();
        first.record = item;
        second.record = MobileServiceItem::create();
        second.record->setServerID(item->serverID());
        second.record->setContentType(item->contentType());
    }
    void TearDown() override
    {
        first.state.reset();
        second.state.reset();
        DataSourceSavingTest::TearDown();
    }
    static void open(ServiceCopy& copy, const QString& workflow = notebookWorkflow(),
        const QByteArray& definition = notesDefinition())
    {
        copy.record->setDataSContent(definition);
        NorvikModuleRuntime::createObjects(copy.record.get(), workflow, QStringLiteral("<pages/>"), QString());
        copy.state = NorvikModuleRuntime::workflowEngine(copy.record.get())->runState(0, nullptr);
    }
    // The user leaves the copy: its objects go, a save point.
    static void leave(ServiceCopy& copy)
    {
        copy.state.reset();
        NorvikModuleRuntime::removeModule(copy.record.get());
    }

    ServiceCopy first;
    ServiceCopy second;
};

struct TwoCopiesCase {
    const char* name;
    // The copy opened second enters the first note (as the quick-add row's does).
    bool secondCopyAddsFirst;
    // The copy that entered the first note is left before the other enters the second.
    bool firstNoteTakerLeaves;
    // Another process holds the store while both notes are entered, and lets it go once both copies are left.
    bool storeHeld;
};

class TwoCopiesEnterNotesTest : public TwoCopiesTest, public ::testing::WithParamInterface<TwoCopiesCase> { };

} // namespace

// Both copies have read the notes (each shows them) before either enters
// one; each then enters a note in turn. Every note reaches the store, each
// under an id of its own, and the copy still open shows both.
TEST_P(TwoCopiesEnterNotesTest, EveryNoteEnteredInEitherCopyReachesTheStore)
{
    const TwoCopiesCase& c = GetParam();
    const QString store = DatabaseHelper::storePath();
    open(first);
    open(second);
    ASSERT_EQ(rowsInStoreFile(store), 0);
    if (c.storeHeld) {
        heldStore.emplace(QStringLiteral(BRINDLE_STORE_LOCKER_PATH), store);
        ASSERT_TRUE(heldStore->isHolding()) << heldStore->failure().toStdString();
    }
    ServiceCopy& firstTaker = c.secondCopyAddsFirst ? second : first;
    ServiceCopy& secondTaker = c.secondCopyAddsFirst ? first : second;
    addNote(*firstTaker.record, *firstTaker.state, "1");
    if (c.firstNoteTakerLeaves)
        leave(firstTaker);
    addNote(*secondTaker.record, *secondTaker.state, "2");
    EXPECT_EQ(shownNotes(*secondTaker.record), "1:1 2:2");

    leave(secondTaker);
    if (!c.firstNoteTakerLeaves)
        leave(firstTaker);
    if (c.storeHeld) {
        EXPECT_EQ(rowsInStoreFile(store), 0);
        ASSERT_TRUE(heldStore->release());
    }
    // Opened again: a save point once its first list ends.
    open(first);
    EXPECT_EQ(shownNotes(*first.record), "1:1 2:2");
    leave(first);
    EXPECT_FALSE(NorvikDataSourceSaver::hasWaiting());
    EXPECT_EQ(rowsInStoreFile(store), 2);
}

INSTANTIATE_TEST_SUITE_P(InTurn, TwoCopiesEnterNotesTest,
    ::testing::Values(TwoCopiesCase { "TheSecondCopyAddsAndIsLeftThenTheFirstAdds", true, true, false },
        TwoCopiesCase { "TheFirstCopyAddsThenTheSecondAdds", false, false, false },
        TwoCopiesCase { "TheFirstCopyAddsAndIsLeftThenTheSecondAdds", false, true, false },
        TwoCopiesCase { "TheSecondCopyAddsThenTheFirstAdds", true, false, false },
        TwoCopiesCase { "TheSecondCopyAddsAndIsLeftThenTheFirstAddsWhileTheStoreIsHeld", true, true, true }),
    [](const ::testing::TestParamInfo<TwoCopiesCase>& info) { return std::string(info.param.name); });

// The second copy's first use of the notes is a loop that enters two of
// them, between notes of the first copy: all four reach the store.
TEST_F(TwoCopiesTest, ACopyWhoseFirstUseEntersSeveralNotesEntersThemAllBesideTheOtherCopys)
{
    open(first);
    addNote(*first.record, *first.state, "1");
    open(second, notesWorkflow(2));
    addNote(*first.record, *first.state, "2");
    EXPECT_EQ(shownNotes(*first.record), "1:1 2:0 3:1 4:2");
    leave(second);
    leave(first);
    EXPECT_EQ(rowsInStoreFile(DatabaseHelper::storePath()), 4);
}

// A copy of another version of the service, whose notes have other fields,
// keeps a table of its own: its notes keep every field it gives them, and
// the first copy's table is not changed by them.
TEST_F(TwoCopiesTest, ACopyOfAnotherVersionWithOtherFieldsKeepsItsOwnTable)
{
    open(first);
    addNote(*first.record, *first.state, "1");
    open(second, notebookWorkflow(), taggedNotesDefinition());
    const auto notes = NorvikModuleRuntime::dataSourceManager(second.record.get())->selectDataSourceByName(nullptr, QStringLiteral("Notes"));
    ASSERT_TRUE(notes);
    NorvikDataSourceSlots values = notes->createEmptyNameValueStructure();
    NorvikDataSource::prepareRowForStore(values, QStringLiteral("i"), QStringLiteral("2"));
    NorvikDataSource::prepareRowForStore(values, QStringLiteral("tag"), QStringLiteral("x"));
    const int id = notes->insertRow(NorvikDataSourceRow::init(notes, values));
    EXPECT_EQ(notes->getRecordByRowId(id)->getFieldValue(QStringLiteral("tag")), QStringLiteral("x"));

    addNote(*first.record, *first.state, "3");
    EXPECT_EQ(shownNotes(*first.record), "1:1 2:3");
}
