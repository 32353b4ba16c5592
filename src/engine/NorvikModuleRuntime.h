#pragma once
// The objects a running service owns (page provider, data-source manager,
// workflow engine), kept beside its record: the record itself is a plain
// store row of the foundation. The portal's service record calls these to
// build, start and release a service; the engine reads them to reach "the
// running service's" engine, pages and data sources.
//
// Also the two seams to the portal that the engine calls: the module factory
// of `gotoModule` (the module cache and the store) and the service start.

#include "engine/NorvikServiceRun.h"
#include "engine/XmlNode.h"

#include <QString>

#include <functional>
#include <memory>

class MobileServiceItem;
class QObject;
class NorvikDataSourceManager;
class NorvikPageProvider;
class NorvikWorkflowAction;
class NorvikWorkflowEngine;

class NorvikModuleRuntime {
public:
    // Null when the item runs nothing (or is null).
    static NorvikPageProvider* pageProvider(const MobileServiceItem* item);
    static NorvikDataSourceManager* dataSourceManager(const MobileServiceItem* item);
    static NorvikWorkflowEngine* workflowEngine(const MobileServiceItem* item);
    static std::shared_ptr<NorvikWorkflowEngine> workflowEnginePtr(const MobileServiceItem* item);

    // Builds the page provider, the data-source manager and the engine and
    // loads the workflow; replaces what the item ran before. Raises what the
    // definitions fail on (the item then runs nothing).
    static void createObjects(MobileServiceItem* item, const QString& workflowText, const QString& pagesText,
        const QString& dataPath);
    // Takes the item's three definitions (shipped files or stored texts), cuts
    // the texts at their first "<" and builds everything afresh.
    static std::shared_ptr<NorvikWorkflowEngine> makeWorkFlow(MobileServiceItem* item);
    // makeWorkFlow, then state 0. A failure is reported with the processing
    // message; answers whether the service started.
    static bool showService(MobileServiceItem* item);
    // Releases the service's objects (the saved tables stay in the store).
    static void removeModule(MobileServiceItem* item);

    // The run of the service the item runs now; for an item that runs
    // nothing, a run of its own that no end reaches (objects built outside a
    // running service); null for no item.
    static NorvikServiceRunPtr runOf(MobileServiceItem* item);
    // Calls `ended` once, at the next end of the work of the service the
    // item runs now: its objects are released or built afresh, or its pages
    // leave the host (serviceLeft). Answers a number that forgets the call
    // again; 0, and nothing will be called, when the item runs nothing.
    static int whenServiceEnds(const MobileServiceItem* item, std::function<void()> ended);
    static void forgetServiceEnd(int watch);
    // The service's pages have left the host: the user has left the service,
    // though its objects stay while its record is held.
    static void serviceLeft(const MobileServiceItem* item);
    // The record of the running service whose shown-page list holds the page;
    // null when none does.
    static MobileServiceItem* serviceShowing(const QObject* page);

    // The record for another service (gotoModule), from the factory the portal
    // installs (its module cache, then the store, then the shipped files);
    // without a factory, or when it finds nothing, the command fails.
    using ModuleFactory = std::function<std::shared_ptr<MobileServiceItem>(int serviceId, const QString& keySuffix)>;
    static void setModuleFactory(ModuleFactory factory);
    static std::shared_ptr<MobileServiceItem> createModule(int serviceId, const QString& keySuffix);

    // Keeps a record that nobody else holds alive while it runs.
    static void keepAlive(const std::shared_ptr<MobileServiceItem>& item);
    // Remembers a state of the item's engine so that removeModule can release it.
    static void trackState(const MobileServiceItem* item, const std::shared_ptr<NorvikWorkflowAction>& state);
    // Drops every running service (and deletes the pages they let go), the
    // default module cache and the tables still waiting to be written (tests).
    // The application's quit releases every running service too.
    static void reset();
};
