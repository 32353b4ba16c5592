#include "portal/MobileServiceRunner.h"

#include "content/Player.h"
#include "engine/NorvikCommandRunner.h"
#include "engine/NorvikModuleRuntime.h"
#include "engine/NorvikPageProvider.h"
#include "engine/NorvikWorkflowEngine.h"
#include "foundation/DatabaseHelper.h"
#include "platform/UIView.h"
#include "toolkit/Portlet2Interface.h"

#include <QCoreApplication>
#include <QTimer>

#include <exception>

namespace {

// What the holders of a listed record share; the last of them to let go ends it.
struct ListedRecord {
    MobileServiceItemPtr item;

    ~ListedRecord()
    {
        // Lists kept in class state go at the process's end, after the app and
        // perhaps the engine's tables: nothing is left running by then.
        if (!QCoreApplication::instance())
            return;
        MobileServiceRunner::takeShownPagesOffHost(item.get(), MobileServiceRunner::PageFrames::Kept);
        NorvikModuleRuntime::removeModule(item.get());
        // A command list of the service may still hold the record: it goes once the event is over.
        QTimer::singleShot(0, qApp, [keep = std::move(item)] {});
    }
};

} // namespace

void MobileServiceRunner::install()
{
    NorvikModuleRuntime::setModuleFactory(
        [](int serviceId, const QString& suffix) { return createModule(serviceId, suffix); });
}

bool MobileServiceRunner::showService(const MobileServiceItemPtr& item)
{
    if (!item)
        return false;
    try {
        makeWorkFlow(item.get())->runState(0, nullptr);
        return true;
    } catch (const std::exception&) {
        NorvikCommandRunner::reportFailure();
        return false;
    }
}

MobileServiceItemPtr MobileServiceRunner::listRecord(const MobileServiceItemPtr& item)
{
    if (!item)
        return nullptr;
    auto shared = std::make_shared<ListedRecord>(ListedRecord { item });
    return MobileServiceItemPtr(shared, shared->item.get());
}

void MobileServiceRunner::takeShownPagesOffHost(MobileServiceItem* item, PageFrames frames)
{
    NorvikPageProvider* provider = NorvikModuleRuntime::pageProvider(item);
    if (!provider)
        return;
    // The states are let go once every page is off the host: a holder that
    // went while its page was still there would leave the page behind.
    const QList<NorvikPageProvider::ShownPage> shown = provider->takeShownPages();
    for (const NorvikPageProvider::ShownPage& page : shown) {
        auto* portlet = qobject_cast<Portlet2Interface*>(page.page.data());
        UIView* view = portlet ? portlet->view() : nullptr;
        if (!view)
            continue;
        if (frames == PageFrames::Emptied)
            view->setFrame(QRectF());
        UIView::removeFromSuperview(view);
        // What plays on the page ends as the service is left.
        Player::pageLeftScreen(view);
        // A page without a state has no holder to live with.
        if (!page.state)
            view->deleteLater();
    }
    NorvikModuleRuntime::serviceLeft(item);
}

std::shared_ptr<NorvikWorkflowEngine> MobileServiceRunner::makeWorkFlow(MobileServiceItem* item)
{
    return NorvikModuleRuntime::makeWorkFlow(item);
}

MobileServiceItemPtr MobileServiceRunner::createModule(int serviceId, const QString& suffix)
{
    const QString key = QString::number(serviceId) + (suffix.isNull() ? QStringLiteral("") : suffix);
    if (MobileServiceItemPtr cached = allModules().value(key))
        return cached;
    MobileServiceItemPtr item = DatabaseHelper().getServiceItem(serviceId);
    if (!item || item->serverID() == 0)
        item = getSimpleModuleItem(serviceId);
    item->set_KEY(key);
    if (!key.isEmpty())
        allModules().insert(key, item);
    return item;
}

MobileServiceItemPtr MobileServiceRunner::getSimpleModuleItem(int serviceId)
{
    MobileServiceItemPtr item = MobileServiceItem::create();
    item->setServerID(serviceId);
    item->setPageContent(QStringLiteral("p%1.x").arg(serviceId));
    item->setWorkflowContent(QStringLiteral("w%1.x").arg(serviceId));
    item->setDataCPath(QStringLiteral("d%1.x").arg(serviceId));
    item->setContentType(MobileServiceItem::SERVICE_INTERNAL);
    return item;
}

void MobileServiceRunner::removeModule(MobileServiceItem* item)
{
    if (!item)
        return;
    // The cache may be the record's last owner, and the command list that
    // ended the module still holds the record: it goes once the event is over.
    MobileServiceItemPtr keep;
    if (allModules().value(item->_KEY()).get() == item)
        keep = allModules().take(item->_KEY());
    NorvikModuleRuntime::removeModule(item);
    if (keep)
        QTimer::singleShot(0, qApp, [keep] {});
}

QHash<QString, MobileServiceItemPtr>& MobileServiceRunner::allModules()
{
    static QHash<QString, MobileServiceItemPtr> cache;
    return cache;
}
