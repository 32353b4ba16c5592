#pragma once
// The table of observed Hijri month lengths for the years 1432 to 1436, as
// the portal has always shown them. Outside these years the arithmetic
// calendar of DateUtils takes over.

#include "foundation/IslamicYearMonthCounts.h"

#include <QList>

#include <memory>

class IslamicYearMonthManager {
public:
    IslamicYearMonthManager() { initial(); }

    // Builds the five year records, ascending.
    void initial();
    // The manager this one keeps, made (with its table) on first use.
    IslamicYearMonthManager& getInstance();
    // The record of that Hijri year, or null outside the table.
    const IslamicYearMonthCounts* getYearMonth(int year) const;

    const QList<IslamicYearMonthCounts>& items() const { return m_items; }

private:
    QList<IslamicYearMonthCounts> m_items;
    std::unique_ptr<IslamicYearMonthManager> m_instance;
};
