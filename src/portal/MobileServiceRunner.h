#pragma once
// The running side of a service record: building its page provider,
// data-source manager and workflow engine from its three definitions and
// entering state 0 (showService), the module cache `AllModules` through which
// one service opens another (createModule), the built-in record of an id, and
// the release of a module that ends (removeModule).
//
// The engine objects themselves are kept beside the record by the engine's
// NorvikModuleRuntime; install() makes the engine's `gotoModule` use this cache.
// A record that a list (or the home screen) runs lives as long as the lists
// that hold it: when the last one lets it go, the service it runs ends too.

#include "foundation/MobileServiceItem.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

class NorvikWorkflowEngine;
class UIView;

class MobileServiceRunner {
public:
    // Registers createModule as the engine's module factory.
    static void install();

    // makeWorkFlow, then state 0. A service that fails to start (definitions
    // missing or broken, no state 0) shows the processing message and answers
    // false; nothing escapes. The caller keeps the record (a list, the home
    // screen, the module cache); running it does not.
    static bool showService(const MobileServiceItemPtr& item);
    // The record as a list holds it: all who hold the answer share the record,
    // and when the last of them lets go, its running service goes with it
    // (its pages leave the host, its engine objects are released).
    static MobileServiceItemPtr listRecord(const MobileServiceItemPtr& item);
    // Builds the three engine objects afresh; raises what the definitions fail on.
    static std::shared_ptr<NorvikWorkflowEngine> makeWorkFlow(MobileServiceItem* item);

    // The cached record under the decimal id followed by the suffix; else the
    // stored service; else (no row: the store answers id 0) the built-in record.
    static MobileServiceItemPtr createModule(int serviceId, const QString& suffix = QStringLiteral(""));
    // A built-in record: "p%i.x", "w%i.x", "d%i.x" with the id, SERVICE_INTERNAL.
    static MobileServiceItemPtr getSimpleModuleItem(int serviceId);
    // Releases the module's engine objects and drops its key from the cache.
    static void removeModule(MobileServiceItem* item);

    // What becomes of the frames of the pages that leave the host.
    enum class PageFrames { Kept, Emptied };
    // Takes the views of the service's shown pages off the host, newest first,
    // and empties its shown-page list: the user has left the service, and
    // what waits on its end is told (NorvikModuleRuntime::serviceLeft). Each
    // page lives on as long as its holder, off the host, so that `restore`
    // can bring it back; the objects' release takes it with them.
    static void takeShownPagesOffHost(MobileServiceItem* item, PageFrames frames);

    static bool isCached(const QString& key) { return allModules().contains(key); }
    // Empties the cache (tests).
    static void reset() { allModules().clear(); }

private:
    static QHash<QString, MobileServiceItemPtr>& allModules();
};
