#pragma once
// One day of the Persian calendar as the month calendar screen passes it
// around: month, day and year packed into bit fields (4, 5 and 15 bits), so
// years past 32767 are outside its range. The platform moment of a day is its
// first moment in the shared Persian calendar of QZPersianCal.
//
// The class keeps today as a value of its own; the calendar screen refreshes
// it when it opens and when the day changes under it.

#include <QDateTime>
#include <QString>

#include <cstdint>

class OrrelDate {
public:
    OrrelDate() = default;
    OrrelDate(int day, int month, int year) { initForDay(day, month, year); }

    static OrrelDate dateForDay(int day, int month, int year) { return OrrelDate(day, month, year); }
    static OrrelDate dateFromNSDate(const QDateTime& date);

    void initForDay(int day, int month, int year);

    int day() const { return int(m_day); }
    int month() const { return int(m_month); }
    int year() const { return int(m_year); }

    // The first moment of the day.
    QDateTime NSDate() const;
    bool isToday() const;
    // -1, 0 or 1 by year * 10000 + month * 100 + day.
    int compare(const OrrelDate& other) const;
    bool isEqual(const OrrelDate& other) const { return compare(other) == 0; }
    bool operator==(const OrrelDate& other) const { return isEqual(other); }
    unsigned hash() const { return m_day; }
    // "month/day/year".
    QString description() const;

    // Today from the clock again.
    static void cacheTodaysDate();
    static OrrelDate today();

private:
    int number() const { return year() * 10000 + month() * 100 + day(); }

    uint32_t m_month : 4 = 0;
    uint32_t m_day : 5 = 0;
    uint32_t m_year : 15 = 0;
};
