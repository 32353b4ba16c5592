// The price of saving a data source, two ways:
// - a workflow inserts 1,000 rows into a permanent data source, one insert
//   per pass of a `for`, once with auto-save on (the default) and once with
//   it off (isAutoSave="false"). The same engine runs both, so the ratio is
//   the price of saving. Every run starts from an empty table saved in a real
//   store and is checked: its rows in memory and, with auto-save on, every
//   row in the store;
// - one insert command, the whole of a state's command list, into a saved
//   table of 1,000, 10,000 and 100,000 rows with auto-save on, against the
//   floor of any save of that table: the same table's bytes written as one
//   blob into a store of the same schema and settings (write-ahead log,
//   synchronous=NORMAL) with plain SQLite, bound without a copy, in a
//   transaction of its own. Each save writes the whole table, so both grow
//   with it; the ratio at every size is the engine's own share.
// The last line is the ratio at 100,000 rows.

#include "engine/NorvikDataSourceManager.h"
#include "engine/NorvikModuleRuntime.h"
#include "engine/NorvikWorkflowEngine.h"
#include "foundation/DatabaseHelper.h"
#include "foundation/IO.h"
#include "foundation/MobileServiceItem.h"
#include "foundation/TobrinDatabaseHelper.h"
#include "gen/DataSourceDefinitionGenerator.h"
#include "gen/PortalDbGenerator.h"

#include "support/OffscreenApplication.h"
#include "support/PeerRatioReporter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

namespace {

constexpr int kRows = 1000;
// Five repetitions of twenty runs each side; the ratio is of the medians, so
// that the store's occasional checkpoint (a sync of its file) weighs as it
// does over a day of use and not as the luck of one repetition.
constexpr int kRuns = 20;
constexpr int kRepetitions = 5;

QString workflowText(bool autoSave)
{
    return QStringLiteral(
        "<workflow><globalVars><v name='$i' type='int'/></globalVars><workflowActions>"
        "<action stateId='0'><doCommand><for variable='$i' from='0' to='%1'><doCommand>"
        "<dataSourceInsert dataSourceName='Notes'%2><row><f name='n' value='$i'/>"
        "<f name='text' value='یادداشتی برای فردا، ساعت نه'/></row></dataSourceInsert>"
        "</doCommand></for></doCommand></action></workflowActions></workflow>")
        .arg(kRows)
        .arg(autoSave ? QString() : QStringLiteral(" isAutoSave='false'"));
}

QByteArray notesDefinition()
{
    DataSourceDefinition notes;
    notes.name = QStringLiteral("Notes");
    notes.permanent = true;
    notes.fields = { { QStringLiteral("n"), QStringLiteral("System.Int32") },
        { QStringLiteral("text"), QStringLiteral("System.String") } };
    return writeDataSourceDefinitions({ notes });
}

// The row count of a saved table: its second int32, after the next row id.
int savedRows(const QByteArray& saved)
{
    return saved.size() < 8 ? -1 : qFromLittleEndian<qint32>(saved.constData() + 4);
}

QByteArray emptyTable()
{
    QByteArray saved(8, '\0');
    qToLittleEndian<qint32>(1, saved.data());
    return saved;
}

void runInserts(benchmark::State& state, bool autoSave)
{
    QTemporaryDir folder;
    const QString store = folder.filePath(QStringLiteral("portalDB.sqlite"));
    generatePortalDb(store);
    DatabaseHelper::setStorePath(store);
    const QString workflow = workflowText(autoSave);
    auto item = MobileServiceItem::create();
    item->setContentType(MobileServiceItem::SERVICE_INTERNET);
    item->setDataSContent(notesDefinition());
    item->setServerID(20001);
    const QString storedName = QStringLiteral("20001_Notes");
    for (auto _ : state) {
        state.PauseTiming();
        TobrinDatabaseHelper::getInstance().saveTobrinTable(storedName, emptyTable());
        NorvikModuleRuntime::createObjects(item.get(), workflow, QStringLiteral("<pages/>"), QStringLiteral(""));
        state.ResumeTiming();
        NorvikModuleRuntime::workflowEngine(item.get())->runState(0, nullptr);
        state.PauseTiming();
        const auto notes = NorvikModuleRuntime::dataSourceManager(item.get())->dataSource(QStringLiteral("Notes"));
        const int stored = savedRows(TobrinDatabaseHelper::getInstance().loadTobrinTable(storedName));
        const bool reached = notes && notes->getRowsCount() == kRows && stored == (autoSave ? kRows : 0);
        state.ResumeTiming();
        if (!reached) {
            state.SkipWithError("the rows are not where they should be");
            break;
        }
    }
    NorvikModuleRuntime::removeModule(item.get());
    DatabaseHelper::setStorePath(QString());
}

void BM_InsertsAutoSaved(benchmark::State& state)
{
    runInserts(state, true);
}

void BM_InsertsNotSaved(benchmark::State& state)
{
    runInserts(state, false);
}

BENCHMARK(BM_InsertsAutoSaved)->Unit(benchmark::kMillisecond)->Iterations(kRuns)->Repetitions(kRepetitions)->DisplayAggregatesOnly();
BENCHMARK(BM_InsertsNotSaved)->Unit(benchmark::kMillisecond)->Iterations(kRuns)->Repetitions(kRepetitions)->DisplayAggregatesOnly();

// The saved tables of the one-insert runs, and the runs of each size.
constexpr int kTableSizes[] = { 1000, 10000, 100000 };

int runsOf(int rows)
{
    return rows >= 100000 ? 10 : rows >= 10000 ? 40 : 200;
}

std::string named(const char* what, int rows)
{
    return std::string(what) + "_" + std::to_string(rows);
}

// A saved Notes table of that many rows, in its stored format.
QByteArray savedTable(int rows)
{
    QByteArray saved;
    IO::writeInt(saved, rows + 1);
    IO::writeInt(saved, rows);
    for (int id = 1; id <= rows; ++id) {
        IO::writeInt(saved, id);
        IO::writeString(saved, QString::number(id));
        IO::writeString(saved, QStringLiteral("یادداشتی برای فردا، ساعت نه"));
    }
    return saved;
}

const QString kOneInsert = QStringLiteral(
    "<workflow><workflowActions><action stateId='0'><doCommand>"
    "<dataSourceInsert dataSourceName='Notes'><row><f name='n' value='1'/>"
    "<f name='text' value='یادداشتی برای فردا، ساعت نه'/></row></dataSourceInsert>"
    "</doCommand></action></workflowActions></workflow>");

void BM_OneInsertAutoSaved(benchmark::State& state, int rows)
{
    QTemporaryDir folder;
    const QString store = folder.filePath(QStringLiteral("portalDB.sqlite"));
    generatePortalDb(store);
    DatabaseHelper::setStorePath(store);
    auto item = MobileServiceItem::create();
    item->setContentType(MobileServiceItem::SERVICE_INTERNET);
    item->setDataSContent(notesDefinition());
    item->setServerID(20001);
    const QString storedName = QStringLiteral("20001_Notes");
    TobrinDatabaseHelper::getInstance().saveTobrinTable(storedName, savedTable(rows));
    NorvikModuleRuntime::createObjects(item.get(), kOneInsert, QStringLiteral("<pages/>"), QStringLiteral(""));
    NorvikWorkflowEngine* engine = NorvikModuleRuntime::workflowEngine(item.get());
    // The first insert reads the table from the store; the measured ones find it loaded.
    engine->runState(0, nullptr);
    for (auto _ : state)
        engine->runState(0, nullptr);
    const int stored = savedRows(TobrinDatabaseHelper::getInstance().loadTobrinTable(storedName));
    if (stored != rows + 1 + int(state.iterations()))
        state.SkipWithError("the store does not hold every inserted row");
    NorvikModuleRuntime::removeModule(item.get());
    DatabaseHelper::setStorePath(QString());
}

// The peer: the table's bytes after each insert (one row longer each time,
// as the engine's are: a blob of unchanged size and content would be left
// in place by SQLite) replace one blob in a store of the same schema, opened
// with the store's settings.
void BM_BlobWritePlainSQLite(benchmark::State& state, int rows)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plain.sqlite"));
    generatePortalDb(path);
    const int largest = rows + 1 + int(state.max_iterations);
    const QByteArray bytes = savedTable(largest);
    const qsizetype rowBytes = (bytes.size() - 8) / largest;
    int inserted = rows;
    sqlite3* db = nullptr;
    sqlite3_stmt* write = nullptr;
    bool ready = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
        && sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_exec(db, "INSERT INTO tobrinTable (id, name, value) VALUES (1, '20001_Notes', x'')", nullptr, nullptr,
               nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "UPDATE tobrinTable SET value = ? WHERE id = 1", -1, &write, nullptr) == SQLITE_OK;
    for (auto _ : state) {
        if (!ready)
            break;
        ready = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK
            && sqlite3_bind_blob(write, 1, bytes.constData(), int(8 + rowBytes * ++inserted), SQLITE_STATIC) == SQLITE_OK
            && sqlite3_step(write) == SQLITE_DONE && sqlite3_reset(write) == SQLITE_OK
            && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    if (!ready)
        state.SkipWithError(sqlite3_errmsg(db));
    sqlite3_finalize(write);
    sqlite3_close(db);
}

void registerTableSizes()
{
    for (int rows : kTableSizes) {
        benchmark::RegisterBenchmark(named("BM_OneInsertAutoSaved", rows).c_str(), BM_OneInsertAutoSaved, rows)
            ->Unit(benchmark::kMillisecond)->Iterations(runsOf(rows))->Repetitions(kRepetitions)->DisplayAggregatesOnly();
        benchmark::RegisterBenchmark(named("BM_BlobWritePlainSQLite", rows).c_str(), BM_BlobWritePlainSQLite, rows)
            ->Unit(benchmark::kMillisecond)->Iterations(runsOf(rows))->Repetitions(kRepetitions)->DisplayAggregatesOnly();
    }
}

}

int main(int argc, char** argv)
{
    OffscreenApplication app(argc, argv);
    registerTableSizes();
    PeerRatioReporter reporter;
    return reporter.run(argc, argv, [&] {
        reporter.printRatio("data source auto-save (" + std::to_string(kRows) + " inserts)",
            { "BM_InsertsAutoSaved", "auto-save on" }, { "BM_InsertsNotSaved", "auto-save off" });
        for (int rows : kTableSizes) {
            reporter.printRatio("one insert command into a saved table of " + std::to_string(rows) + " rows",
                { named("BM_OneInsertAutoSaved", rows), "insert with auto-save" },
                { named("BM_BlobWritePlainSQLite", rows), "the table's bytes as one blob, plain SQLite" });
        }
    });
}
