// Loading a service against pugixml: the pages and workflow texts of a
// service of 200 and of 1,000 states read by the engine (page provider and
// workflow engine built) and state 0 entered, against pugixml parsing the
// same texts, as UTF-8, into its DOM. Both sides run with the allocator's
// own settings. Prints the slowest single load and parse of each size with
// the page faults each side took per run (memory the allocator gave back to
// the system and then took again, which a virtual machine makes dear), then
// the time of each and the ratios.

#include "engine/NorvikModuleRuntime.h"
#include "engine/NorvikPageHolder.h"
#include "engine/NorvikPageHolderFactory.h"
#include "engine/NorvikPageProvider.h"
#include "engine/NorvikWorkflowEngine.h"
#include "foundation/DatabaseHelper.h"
#include "foundation/MobileServiceItem.h"

#include "support/OffscreenApplication.h"
#include "support/PeerRatioReporter.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include <sys/resource.h>

namespace {

constexpr int kSmall = 200;
constexpr int kLarge = 1000;

// Each benchmark's slowest single iteration over all its runs, in ms, and the
// page faults of all its iterations.
struct Noted {
    double slowestMs = 0;
    long faults = 0;
    long iterations = 0;
};

std::map<std::string, Noted>& noted()
{
    static std::map<std::string, Noted> times;
    return times;
}

long pageFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// The start of one iteration: its time and the faults so far.
struct Start {
    std::chrono::steady_clock::time_point time = std::chrono::steady_clock::now();
    long faults = pageFaults();
};

std::string nameOf(const char* benchmark, int states)
{
    return benchmark + std::to_string(states);
}

void noteIteration(const std::string& benchmark, const Start& start)
{
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start.time).count();
    Noted& kept = noted()[benchmark];
    kept.slowestMs = std::max(kept.slowestMs, ms);
    kept.faults += pageFaults() - start.faults;
    ++kept.iterations;
}

double faultsPerRun(const std::string& benchmark)
{
    const Noted& kept = noted()[benchmark];
    return kept.iterations ? double(kept.faults) / double(kept.iterations) : 0;
}

QString workflowText(int count)
{
    QString states;
    for (int i = 0; i < count; ++i) {
        const QString next = QString::number((i + 1) % count);
        states += QStringLiteral(
            "<showPage stateId='%1' pageId='page%1'>"
            "<vars><v name='$count' type='int'/><v name='$title' type='string'/><v name='$rows' type='datasource'/></vars>"
            "<pageOutputParams><p name='$title' value='$title'/><p name='$rows' value='$rows'/></pageOutputParams>"
            "<doCommand><set variable='$count' value='%1'/><setStringValue variable='$title'><p value='صفحه '/>"
            "<p value='$count'/></setStringValue></doCommand>"
            "<onCommands><c id='1'><doCommand><goto stateId='%2'/></doCommand></c>"
            "<c id='2'><doCommand><systemCommand commandName='backToPortal'/></doCommand></c></onCommands>"
            "<onSignals><s name='loaded'><doCommand><set variable='$count' expression='$count+1'/></doCommand></s></onSignals>"
            "</showPage>").arg(i).arg(next);
    }
    return QStringLiteral("<?xml version='1.0' encoding='utf-8'?><workflow><globalVars><v name='$user' type='string'/>"
                          "<v name='$service' type='int'/></globalVars><workflowActions>%1</workflowActions></workflow>").arg(states);
}

QString pagesText(int count)
{
    QString pages;
    for (int i = 0; i < count; ++i) {
        pages += QStringLiteral("<listview id='page%1' caption='$title' dataSource='$rows' headerProfile='header'"
                                " textProfile='row' pageStyle='main'><commands><command id='1' caption='بعدی'/>"
                                "<command id='2' caption='بازگشت'/></commands></listview>").arg(i);
    }
    return QStringLiteral("<?xml version='1.0' encoding='utf-8'?><pages>%1</pages>").arg(pages);
}

void BM_NorvikLoadService(benchmark::State& state, int states)
{
    QTemporaryDir folder;
    DatabaseHelper::setStorePath(folder.filePath(QStringLiteral("portalDB.sqlite")));
    NorvikPageHolderFactory::registerHolder(QStringLiteral("NorvikListviewPageHolder"),
        [](const XmlNodePtr& page, const std::shared_ptr<NorvikShowPageAction>& action, const NorvikScopePtr& scope,
            MobileServiceItem* item) {
            auto holder = std::make_shared<NorvikPageHolder>(page, action, scope, item);
            holder->init();
            return holder;
        });
    const QString workflow = workflowText(states);
    const QString pages = pagesText(states);
    auto item = MobileServiceItem::create();
    item->setServerID(9002);
    item->setContentType(MobileServiceItem::SERVICE_INTERNET);
    const std::string name = nameOf("BM_NorvikLoadService", states);
    for (auto _ : state) {
        const Start start;
        NorvikModuleRuntime::createObjects(item.get(), workflow, pages, QStringLiteral(""));
        NorvikModuleRuntime::workflowEngine(item.get())->runState(0, nullptr);
        noteIteration(name, start);
    }
    if (NorvikModuleRuntime::pageProvider(item.get())->getShowedListPages().size() != 0
        || NorvikModuleRuntime::workflowEngine(item.get())->xmlWorkflowStates().size() != states)
        state.SkipWithError("the service did not load");
    NorvikModuleRuntime::removeModule(item.get());
    state.SetBytesProcessed(int64_t(state.iterations()) * (workflow.toUtf8().size() + pages.toUtf8().size()));
}

void BM_PugixmlParse(benchmark::State& state, int states)
{
    const QByteArray workflow = workflowText(states).toUtf8();
    const QByteArray pages = pagesText(states).toUtf8();
    const std::string name = nameOf("BM_PugixmlParse", states);
    for (auto _ : state) {
        const Start start;
        pugi::xml_document workflowDocument;
        pugi::xml_document pagesDocument;
        const bool ok = workflowDocument.load_buffer(workflow.constData(), size_t(workflow.size()))
            && pagesDocument.load_buffer(pages.constData(), size_t(pages.size()));
        if (!ok) {
            state.SkipWithError("pugixml did not parse the texts");
            break;
        }
        benchmark::DoNotOptimize(workflowDocument.first_child());
        noteIteration(name, start);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * (workflow.size() + pages.size()));
}

}

int main(int argc, char** argv)
{
    OffscreenApplication app(argc, argv);
    PeerRatioReporter reporter;
    for (const int states : { kSmall, kLarge }) {
        benchmark::RegisterBenchmark(nameOf("BM_NorvikLoadService", states).c_str(), BM_NorvikLoadService, states)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(nameOf("BM_PugixmlParse", states).c_str(), BM_PugixmlParse, states)
            ->Unit(benchmark::kMillisecond);
    }
    return reporter.run(argc, argv, [&] {
        for (const int states : { kSmall, kLarge }) {
            const std::string engine = nameOf("BM_NorvikLoadService", states);
            const std::string peer = nameOf("BM_PugixmlParse", states);
            std::printf("slowest run (%d states): engine %.2f ms, pugixml %.2f ms; page faults per run: engine %.1f, "
                        "pugixml %.1f\n",
                states, noted()[engine].slowestMs, noted()[peer].slowestMs, faultsPerRun(engine), faultsPerRun(peer));
        }
        for (const int states : { kSmall, kLarge }) {
            const std::string suffix = std::to_string(states);
            reporter.printRatio("service loading (" + suffix + " states)", { nameOf("BM_NorvikLoadService", states), "engine" },
                { nameOf("BM_PugixmlParse", states), "pugixml" });
        }
    });
}
