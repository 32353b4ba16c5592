#include "portal/MobileServiceRunner.h"

#include "engine/NorvikCommandRunner.h"
#include "engine/NorvikModuleRuntime.h"
#include "engine/NorvikWorkflowEngine.h"
#include "foundation/DatabaseHelper.h"

#include <QCoreApplication>
#include <QTimer>

#include <exception>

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
        auto engine = makeWorkFlow(item.get());
        // The list that handed us the record may go away while its pages live.
        NorvikModuleRuntime::keepAlive(item);
        engine->runState(0, nullptr);
        return true;
    } catch (const std::exception&) {
        NorvikCommandRunner::reportFailure();
        return false;
    }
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
