// Loading a service against pugixml: the pages and workflow texts of a
// 200-state service parsed into XmlNode trees (page provider and workflow
// engine built) and state 0 entered, against pugixml parsing the same texts
// into its DOM. Prints the time of each and the ratio.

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

#include <string>

namespace {

constexpr int kStates = 200;

QString workflowText()
{
    QString states;
    for (int i = 0; i < kStates; ++i) {
        const QString next = QString::number((i + 1) % kStates);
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

QString pagesText()
{
    QString pages;
    for (int i = 0; i < kStates; ++i) {
        pages += QStringLiteral("<listview id='page%1' caption='$title' dataSource='$rows' headerProfile='header'"
                                " textProfile='row' pageStyle='main'><commands><command id='1' caption='بعدی'/>"
                                "<command id='2' caption='بازگشت'/></commands></listview>").arg(i);
    }
    return QStringLiteral("<?xml version='1.0' encoding='utf-8'?><pages>%1</pages>").arg(pages);
}

void BM_NorvikLoadService(benchmark::State& state)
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
    const QString workflow = workflowText();
    const QString pages = pagesText();
    auto item = MobileServiceItem::create();
    item->setServerID(9002);
    item->setContentType(MobileServiceItem::SERVICE_INTERNET);
    for (auto _ : state) {
        NorvikModuleRuntime::createObjects(item.get(), workflow, pages, QStringLiteral(""));
        NorvikModuleRuntime::workflowEngine(item.get())->runState(0, nullptr);
    }
    if (NorvikModuleRuntime::pageProvider(item.get())->getShowedListPages().size() != 0
        || NorvikModuleRuntime::workflowEngine(item.get())->xmlWorkflowStates().size() != kStates)
        state.SkipWithError("the service did not load");
    NorvikModuleRuntime::removeModule(item.get());
    state.SetBytesProcessed(int64_t(state.iterations()) * (workflow.toUtf8().size() + pages.toUtf8().size()));
}

void BM_PugixmlParse(benchmark::State& state)
{
    const QByteArray workflow = workflowText().toUtf8();
    const QByteArray pages = pagesText().toUtf8();
    for (auto _ : state) {
        pugi::xml_document workflowDocument;
        pugi::xml_document pagesDocument;
        const bool ok = workflowDocument.load_buffer(workflow.constData(), size_t(workflow.size()))
            && pagesDocument.load_buffer(pages.constData(), size_t(pages.size()));
        if (!ok) {
            state.SkipWithError("pugixml did not parse the texts");
            break;
        }
        benchmark::DoNotOptimize(workflowDocument.first_child());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * (workflow.size() + pages.size()));
}

BENCHMARK(BM_NorvikLoadService)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlParse)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    OffscreenApplication app(argc, argv);
    PeerRatioReporter reporter;
    return reporter.run(argc, argv, [&] {
        reporter.printRatio("service loading (" + std::to_string(kStates) + " states)", { "BM_NorvikLoadService", "engine" },
            { "BM_PugixmlParse", "pugixml" });
    });
}
