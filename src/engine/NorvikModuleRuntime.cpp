// The running objects of each service, keyed by its record, and the service
// start. A record is not owned here unless gotoModule made it; the portal
// keeps its own records alive while they run.

#include "engine/NorvikModuleRuntime.h"

#include "engine/MobileDataSourceProvider.h"
#include "engine/NorvikCommandRunner.h"
#include "engine/NorvikDataSourceSaver.h"
#include "engine/NorvikException.h"
#include "engine/NorvikWorkflowAction.h"
#include "engine/ZezoruZoradaPageProvider.h"
#include "engine/ZezoruZoradaWorkflowEngine.h"
#include "foundation/MobileServiceItem.h"
#include "foundation/SoftManager.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>

#include <utility>

namespace {

struct ModuleObjects {
    NorvikServiceRunPtr run;
    std::shared_ptr<NorvikPageProvider> pageProvider;
    std::shared_ptr<NorvikDataSourceManager> dataSourceManager;
    std::shared_ptr<NorvikWorkflowEngine> workflowEngine;
    MobileServiceItemPtr keepAlive;
};

QHash<const MobileServiceItem*, ModuleObjects>& running()
{
    static QHash<const MobileServiceItem*, ModuleObjects> table;
    return table;
}

NorvikModuleRuntime::ModuleFactory& moduleFactory()
{
    static NorvikModuleRuntime::ModuleFactory factory;
    return factory;
}

const ModuleObjects* find(const MobileServiceItem* item)
{
    if (!item)
        return nullptr;
    auto it = running().constFind(item);
    return it == running().constEnd() ? nullptr : &it.value();
}

// Each text starts at its first "<"; a text without one is left as it is and
// then fails to parse.
QString fromFirstTag(const QString& text)
{
    const qsizetype start = text.indexOf(QLatin1Char('<'));
    return start > 0 ? text.mid(start) : text;
}

void releaseObjects(ModuleObjects& objects)
{
    // Whatever the service started lets go of it before its objects go.
    objects.run->release();
    // The service's changed tables reach the store before it ends.
    NorvikDataSourceSaver::saveWaiting();
    if (objects.workflowEngine)
        objects.workflowEngine->release();
}

void releaseEveryService()
{
    auto all = std::move(running());
    running().clear();
    for (auto& objects : all)
        releaseObjects(objects);
}

// The services still running go as the application quits, while it stands:
// the quit's last pass of the loop then deletes the pages they let go, which
// may hold a web view, and which must not outlive the application.
void releaseEveryServiceAtQuit()
{
    static bool watching = false;
    if (watching || !QCoreApplication::instance())
        return;
    watching = true;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &releaseEveryService);
}

}

NorvikPageProvider* NorvikModuleRuntime::pageProvider(const MobileServiceItem* item)
{
    const auto* objects = find(item);
    return objects ? objects->pageProvider.get() : nullptr;
}

NorvikDataSourceManager* NorvikModuleRuntime::dataSourceManager(const MobileServiceItem* item)
{
    const auto* objects = find(item);
    return objects ? objects->dataSourceManager.get() : nullptr;
}

NorvikWorkflowEngine* NorvikModuleRuntime::workflowEngine(const MobileServiceItem* item)
{
    const auto* objects = find(item);
    return objects ? objects->workflowEngine.get() : nullptr;
}

std::shared_ptr<NorvikWorkflowEngine> NorvikModuleRuntime::workflowEnginePtr(const MobileServiceItem* item)
{
    const auto* objects = find(item);
    return objects ? objects->workflowEngine : nullptr;
}

void NorvikModuleRuntime::createObjects(MobileServiceItem* item, const QString& workflowText, const QString& pagesText,
    const QString& dataPath)
{
    if (!item)
        throw NorvikNullReferenceException(QStringLiteral("no service item"));
    MobileServiceItemPtr keepAlive;
    // Pages of the service that are still on the host (it opened itself
    // again) stay the service's, so that backToPortal takes them off too, and
    // their states go on whole, variables and all, with the new objects.
    QList<NorvikPageProvider::ShownPage> shownPages;
    if (auto it = running().find(item); it != running().end()) {
        ModuleObjects previous = std::move(*it);
        running().erase(it);
        keepAlive = previous.keepAlive;
        if (previous.pageProvider)
            shownPages = previous.pageProvider->takeShownPages();
        for (const NorvikPageProvider::ShownPage& shown : shownPages) {
            if (shown.state && previous.workflowEngine)
                previous.workflowEngine->handOverState(shown.state.get());
        }
        releaseObjects(previous);
    }
    releaseEveryServiceAtQuit();
    // The run is there first, so that every object built for it belongs to it.
    running().insert(item, ModuleObjects { std::make_shared<NorvikServiceRun>(item), {}, {}, {}, keepAlive });
    bool pagesTaken = false;
    try {
        auto pages = ZezoruZoradaPageProvider::createInstance(pagesText);
        pages->set_module(item);
        const QString prefix = QString::number(item->serverID());
        std::shared_ptr<NorvikDataSourceManager> dataSources;
        if (item->contentType() == MobileServiceItem::SERVICE_INTERNET)
            dataSources = MobileDataSourceProvider::createInstance(item->dataSContent(), prefix);
        else
            dataSources = MobileDataSourceProvider::createInstance(dataPath, prefix);
        auto engine = ZezoruZoradaWorkflowEngine::init(item);
        ModuleObjects& objects = running()[item];
        objects.pageProvider = pages;
        objects.dataSourceManager = dataSources;
        objects.workflowEngine = engine;
        pages->adoptShownPages(shownPages);
        for (const NorvikPageProvider::ShownPage& shown : shownPages) {
            if (shown.state)
                engine->trackState(shown.state);
        }
        pagesTaken = true;
        engine->load(workflowText);
    } catch (...) {
        // States not yet taken in go as the objects they came with went.
        if (!pagesTaken) {
            for (const NorvikPageProvider::ShownPage& shown : shownPages) {
                if (shown.state)
                    NorvikWorkflowEngine::releaseState(*shown.state);
            }
        }
        removeModule(item);
        throw;
    }
}

std::shared_ptr<NorvikWorkflowEngine> NorvikModuleRuntime::makeWorkFlow(MobileServiceItem* item)
{
    if (!item)
        throw NorvikNullReferenceException(QStringLiteral("no service item"));
    QString workflow = QStringLiteral("");
    QString pages = QStringLiteral("");
    QString dataPath = QStringLiteral("");
    if (item->contentType() == MobileServiceItem::SERVICE_INTERNAL) {
        workflow = SoftManager::readEncodedPath(item->workflowContent());
        pages = SoftManager::readEncodedPath(item->pageContent());
        dataPath = item->dataCPath();
    } else if (item->contentType() == MobileServiceItem::SERVICE_INTERNET) {
        workflow = item->workflowContent();
        pages = item->pageContent();
        dataPath = item->dataCPath();
    }
    createObjects(item, fromFirstTag(workflow), fromFirstTag(pages), dataPath);
    return workflowEnginePtr(item);
}

bool NorvikModuleRuntime::showService(MobileServiceItem* item)
{
    try {
        makeWorkFlow(item)->runState(0, nullptr);
        return true;
    } catch (...) {
        NorvikCommandRunner::reportFailure();
        return false;
    }
}

void NorvikModuleRuntime::removeModule(MobileServiceItem* item)
{
    auto it = running().find(item);
    if (it == running().end())
        return;
    ModuleObjects objects = std::move(*it);
    running().erase(it);
    releaseObjects(objects);
}

NorvikServiceRunPtr NorvikModuleRuntime::runOf(MobileServiceItem* item)
{
    if (!item)
        return nullptr;
    if (const auto* objects = find(item))
        return objects->run;
    return std::make_shared<NorvikServiceRun>(item);
}

int NorvikModuleRuntime::whenServiceEnds(const MobileServiceItem* item, std::function<void()> ended)
{
    const auto* objects = find(item);
    return objects ? objects->run->whenEnds(std::move(ended)) : 0;
}

void NorvikModuleRuntime::forgetServiceEnd(int watch)
{
    if (watch == 0)
        return;
    for (const ModuleObjects& objects : running())
        objects.run->forget(watch);
}

void NorvikModuleRuntime::serviceLeft(const MobileServiceItem* item)
{
    if (const auto* objects = find(item))
        objects->run->end();
}

MobileServiceItem* NorvikModuleRuntime::serviceShowing(const QObject* page)
{
    for (auto it = running().cbegin(); it != running().cend(); ++it) {
        const ModuleObjects& objects = it.value();
        if (!objects.pageProvider || objects.run->isReleased())
            continue;
        for (const QPointer<QObject>& shown : objects.pageProvider->getShowedListPages()) {
            if (shown.data() == page)
                return objects.run->item();
        }
    }
    return nullptr;
}

void NorvikModuleRuntime::setModuleFactory(ModuleFactory factory)
{
    moduleFactory() = std::move(factory);
}

std::shared_ptr<MobileServiceItem> NorvikModuleRuntime::createModule(int serviceId, const QString& keySuffix)
{
    const QString suffix = keySuffix.isNull() ? QStringLiteral("") : keySuffix;
    auto item = moduleFactory() ? moduleFactory()(serviceId, suffix) : nullptr;
    if (!item)
        throw NorvikNullReferenceException(QStringLiteral("no service %1").arg(serviceId));
    return item;
}

void NorvikModuleRuntime::keepAlive(const std::shared_ptr<MobileServiceItem>& item)
{
    if (auto it = running().find(item.get()); it != running().end())
        it->keepAlive = item;
}

void NorvikModuleRuntime::trackState(const MobileServiceItem* item, const std::shared_ptr<NorvikWorkflowAction>& state)
{
    if (const auto* objects = find(item); objects && objects->workflowEngine)
        objects->workflowEngine->trackState(state);
}

void NorvikModuleRuntime::reset()
{
    releaseEveryService();
    // The pages the services let go are deleted now, as the quit's last pass
    // of the loop would delete them, before the window and the web engine go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    moduleFactory() = nullptr;
    NorvikDataSourceSaver::resetForTesting();
}
