#include "portal/MobileServiceRunner.h"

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
        for (UIView* view : MobileServiceRunner::takeShownPageViews(item.get()))
            MobileServiceRunner::releasePageView(view);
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

QList<UIView*> MobileServiceRunner::takeShownPageViews(MobileServiceItem* item)
{
    QList<UIView*> views;
    NorvikPageProvider* provider = NorvikModuleRuntime::pageProvider(item);
    if (!provider)
        return views;
    for (const QPointer<QObject>& shown : provider->getShowedListPages()) {
        auto* page = qobject_cast<Portlet2Interface*>(shown.data());
        if (page && page->view())
            views.append(page->view());
    }
    provider->getShowedListPages().clear();
    NorvikModuleRuntime::serviceLeft(item);
    return views;
}

void MobileServiceRunner::releasePageView(UIView* view)
{
    UIView::removeFromSuperview(view);
    view->deleteLater();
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
