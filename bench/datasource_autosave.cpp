// Saving a data source against not saving it: a workflow inserts 1,000 rows
// into a permanent data source, one insert per pass of a `for`, once with
// auto-save on (the default) and once with it off (isAutoSave="false"). The
// same engine runs both, so the ratio is the price of saving. Every run
// starts from an empty table saved in a real store and is checked: its rows
// in memory and, with auto-save on, every row in the store.

#include "engine/NorvikDataSourceManager.h"
#include "engine/NorvikModuleRuntime.h"
#include "engine/NorvikWorkflowEngine.h"
#include "foundation/DatabaseHelper.h"
#include "foundation/MobileServiceItem.h"
#include "foundation/TobrinDatabaseHelper.h"
#include "gen/DataSourceDefinitionGenerator.h"
#include "gen/PortalDbGenerator.h"

#include "support/OffscreenApplication.h"
#include "support/PeerRatioReporter.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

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

}

int main(int argc, char** argv)
{
    OffscreenApplication app(argc, argv);
    PeerRatioReporter reporter;
    return reporter.run(argc, argv, [&] {
        reporter.printRatio("data source auto-save (" + std::to_string(kRows) + " inserts)",
            { "BM_InsertsAutoSaved", "auto-save on" }, { "BM_InsertsNotSaved", "auto-save off" });
    });
}
