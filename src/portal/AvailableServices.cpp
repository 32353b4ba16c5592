#include "portal/AvailableServices.h"

#include "foundation/DatabaseHelper.h"
#include "foundation/HomeScreenHook.h"
#include "foundation/ZeltoUtils.h"
#include "platform/AlertView.h"
#include "platform/PersianFonts.h"
#include "portal/BrindleViewController.h"
#include "portal/PersianCollation.h"

#include <QPointer>

#include <algorithm>

AvailableServices::AvailableServices(QObject* parent)
    : ContentListScreen(kTitle, RowLook::Strip, parent)
{
}

AvailableServices* AvailableServices::present()
{
    PortalViewController* host = BrindleViewController::getInstance();
    if (!host)
        return nullptr;
    auto* screen = new AvailableServices();
    screen->presentOverView(host->view());
    return screen;
}

UIView* AvailableServices::loadView()
{
    UIView* view = ContentListScreen::loadView();
    loadServices();
    ZeltoUtils::stopWaiting();
    return view;
}

QFont AvailableServices::rowFont() const
{
    return PersianFonts::byekan(22);
}

void AvailableServices::loadServices()
{
    m_services = DatabaseHelper().readFromDatabase(DatabaseHelper::kOrderByDescription);
    // SQLite orders the titles by their characters' codes; the reader looks
    // them up in the alphabet's order.
    const PersianCollation collation;
    std::stable_sort(m_services.begin(), m_services.end(), [&collation](const MobileServiceItemPtr& a, const MobileServiceItemPtr& b) {
        return collation.less(a->description(), b->description());
    });
    QStringList titles;
    for (const MobileServiceItemPtr& service : m_services)
        titles << service->description();
    setRows(titles);
}

void AvailableServices::didSelectRow(int row)
{
    if (row < 0 || row >= m_services.size())
        return;
    m_serviceId = m_services.at(row)->serverID();
    auto* alert = new AlertView(QStringLiteral(""), kQuestion, nullptr, kCancelButton, { kOkButton });
    alert->setDeleteOnDismiss(true);
    QPointer<AvailableServices> screen(this);
    alert->setOnButton([screen](int buttonIndex) {
        if (screen)
            screen->alertViewClickedButtonAtIndex(buttonIndex);
    });
    alert->showAlert();
}

void AvailableServices::alertViewClickedButtonAtIndex(int buttonIndex)
{
    if (buttonIndex == 0)
        return;
    if (!DatabaseHelper().deleteService(m_serviceId))
        return;
    loadServices();
    // A group left without a service loses its button.
    HomeScreenHook::refreshGroupItemsButtons();
}
