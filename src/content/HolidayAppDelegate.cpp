#include "content/HolidayAppDelegate.h"

#include "content/HolidaySqliteDataSource.h"
#include "content/HolidaysDetailViewController.h"
#include "content/OrrelViewController.h"
#include "foundation/Clock.h"
#include "platform/UINavigationController.h"

void HolidayAppDelegate::showAndSelectToday()
{
    if (m_orrel)
        m_orrel->showAndSelectDate(Clock::now());
}

void HolidayAppDelegate::didSelectRowAtIndexPath(UITableView*, int row)
{
    if (!m_dataSource || !m_navController || row < 0 || row >= m_dataSource->items().size())
        return;
    auto* detail = new HolidaysDetailViewController(m_dataSource->holidayAtIndexPath(row));
    m_navController->pushView(detail->view(), QString(), true);
}
