#include "content/CityDBListPage.h"

#include "content/CityDBContentPage.h"
#include "content/CityInfoManager.h"
#include "content/MnuManager.h"
#include "platform/PersianFonts.h"

CityDBListPage::CityDBListPage(const QString& caption, QObject* parent)
    : ContentListScreen(caption, RowLook::Strip, parent)
{
}

QFont CityDBListPage::rowFont() const
{
    return PersianFonts::byekan(22);
}

void CityDBListPage::setInitial()
{
    readCityDBMenuItems();
}

// Children come before units: a category with both shows its children.
void CityDBListPage::readCityDBMenuItems()
{
    m_menuItems = MnuManager().getItems(m_parentId);
    m_infoItems.clear();
    QStringList titles;
    if (!m_menuItems.isEmpty()) {
        for (const citydb::MnuItem& item : m_menuItems)
            titles.append(item.title);
        setRows(titles);
        return;
    }
    m_infoItems = CityInfoManager(m_parentId).getItems();
    for (const citydb::CityInfoItem& unit : m_infoItems)
        titles.append(unit.UnitName);
    setRows(titles);
}

void CityDBListPage::setInfoItems(const QList<citydb::CityInfoItem>& units)
{
    m_menuItems.clear();
    m_infoItems = units;
    QStringList titles;
    for (const citydb::CityInfoItem& unit : units)
        titles.append(unit.UnitName);
    setRows(titles);
}

void CityDBListPage::didSelectRow(int row)
{
    if (!m_menuItems.isEmpty()) {
        const citydb::MnuItem& category = m_menuItems.at(row);
        auto* list = new CityDBListPage(category.title);
        list->setParentId(category.mnuId);
        list->setInitial();
        list->showOn(this);
        return;
    }
    if (row >= m_infoItems.size())
        return;
    auto* details = new CityDBContentPage(m_infoItems.at(row));
    details->showOn(this);
}
