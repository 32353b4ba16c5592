#include "portal/ServicesListPage.h"

#include "foundation/GroupItem.h"
#include "foundation/ZeltoUtils.h"
#include "platform/ImageDecoder.h"
#include "platform/UIImageView.h"
#include "portal/MobileServiceRunner.h"
#include "portal/ServiceCell.h"
#include "portal/Services.h"
#include "portal/ServicesListTableView.h"
#include "toolkit/ProfileMaker.h"

namespace {

QImage serviceIcon(const MobileServiceItem& item, int groupId, int updateImageId)
{
    if (item.hasIcon() && !item.icon().isEmpty())
        return ImageDecoder::fromData(ZeltoUtils::dataFromBase64EncodedString(item.icon()));
    const int id = groupId == GroupItem::_UpdateId() ? updateImageId : item.serverID();
    return ProfileMaker::bundleImage(QStringLiteral("%1.bon").arg(id));
}

} // namespace

ServicesListPage::ServicesListPage(const QString& nibName, QObject* parent)
    : PortalViewController(nibName, parent)
{
}

void ServicesListPage::initialize()
{
    s_services = Services::setServices(m_showPlace);
    s_titles = Services::getServices();
    if (s_services.size() == 1) {
        s_newRow = 0;
        MobileServiceRunner::showService(s_services.first());
    }
}

int ServicesListPage::countOfServices()
{
    s_tempCountOfServices = int(s_services.size());
    return s_tempCountOfServices;
}

int ServicesListPage::numberOfRows() const
{
    const int n = int(s_services.size());
    return n / 2 + n % 2;
}

UIView* ServicesListPage::cellForRow(int row) const
{
    const int n = int(s_services.size());
    auto* content = new UIView();
    ServiceCell cell(row);
    const bool single = n - 2 * row == 1;
    if (row % 2 == 1)
        cell.placeForOddRow(single);
    if (2 * row < n)
        cell.imageView0()->setImage(serviceIcon(*s_services.at(2 * row), m_showPlace, 200));
    if (!single && 2 * row + 1 < n)
        cell.imageView1()->setImage(serviceIcon(*s_services.at(2 * row + 1), m_showPlace, 300));
    content->addSubview(cell.imageShelf());
    content->addSubview(cell.imageView0());
    if (single)
        delete cell.imageView1();
    else
        content->addSubview(cell.imageView1());
    return content;
}

void ServicesListPage::runService(int)
{
    if (s_newRow >= 0 && s_newRow < s_services.size())
        MobileServiceRunner::showService(s_services.at(s_newRow));
}
