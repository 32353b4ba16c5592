#include "foundation/IslamicYearMonthManager.h"

void IslamicYearMonthManager::initial()
{
    m_items = {
        IslamicYearMonthCounts(-1, 1432, { 30, 30, 29, 30, 30, 30, 29, 30, 29, 29, 30, 29 }),
        IslamicYearMonthCounts(-1, 1433, { 29, 30, 29, 30, 30, 30, 29, 30, 29, 30, 29, 30 }),
        IslamicYearMonthCounts(-1, 1434, { 29, 29, 30, 29, 30, 30, 29, 30, 30, 29, 30, 29 }),
        IslamicYearMonthCounts(-1, 1435, { 29, 30, 29, 30, 29, 30, 29, 30, 30, 30, 29, 30 }),
        IslamicYearMonthCounts(-1, 1436, { 29, 30, 29, 29, 29, 30, 29, 30, 29, 30, 29, 30 }),
    };
}

IslamicYearMonthManager& IslamicYearMonthManager::getInstance()
{
    if (!m_instance)
        m_instance = std::make_unique<IslamicYearMonthManager>();
    return *m_instance;
}

const IslamicYearMonthCounts* IslamicYearMonthManager::getYearMonth(int year) const
{
    for (const IslamicYearMonthCounts& item : m_items) {
        if (item.year() == year)
            return &item;
    }
    return nullptr;
}
