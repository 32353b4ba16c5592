#pragma once
// The observed month lengths of one Hijri year, Muharram first.

#include <QList>

class IslamicYearMonthCounts {
public:
    // The first argument was never used; the manager passes -1.
    IslamicYearMonthCounts(int ignored, int year, const QList<int>& dayNumbers)
        : m_year(year), m_dayNumbers(dayNumbers) { Q_UNUSED(ignored); }

    int year() const { return m_year; }
    void setYear(int year) { m_year = year; }
    const QList<int>& dayNumbers() const { return m_dayNumbers; }
    void setDayNumbers(const QList<int>& dayNumbers) { m_dayNumbers = dayNumbers; }

private:
    int m_year = 0;
    QList<int> m_dayNumbers;
};
