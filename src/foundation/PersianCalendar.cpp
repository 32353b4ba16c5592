#include "foundation/PersianCalendar.h"

#include "foundation/DateUtils.h"
#include "foundation/GregorianDate.h"

#include <algorithm>
#include <limits>

Date PersianCalendar::getToday()
{
    GregorianDate::initial();
    return DateUtils::gregorian2Jalali(GregorianDate::getToday());
}

int PersianCalendar::getWeekDay(const Date& j)
{
    // 1 Farvardin 979 (day 0 of the count) fell on a Monday, two days after Saturday.
    const qint64 weekday = (DateUtils::jalaliDayNumber(j) + 2) % 7;
    return int(weekday < 0 ? weekday + 7 : weekday);
}

int PersianCalendar::getFirstDayOfMonth(int year, int month)
{
    return getWeekDay(Date(year, month, 1));
}

int PersianCalendar::getMonthDaysNum(int year, int month)
{
    if (month > 11)
        return isLeapYear(year) ? 30 : 29;
    // Months below 1 lie outside the table; answer a full month rather than read past it.
    if (month < 1)
        return 31;
    return jDaysInMonth[month - 1];
}

bool PersianCalendar::isLeapYear(int year)
{
    return DateUtils::isLeapYear(year);
}

int PersianCalendar::minus(const Date& a, const Date& b)
{
    const bool aFirst = a.compareTo(b) < 0;
    const Date& start = aFirst ? a : b;
    const Date& end = aFirst ? b : a;
    // The years between, by the leap rule, then the days inside the two years.
    const qint64 startOfStartYear = DateUtils::jalaliDayNumber(Date(start.year(), 1, 1));
    const qint64 startOfEndYear = DateUtils::jalaliDayNumber(Date(end.year(), 1, 1));
    const qint64 days = startOfEndYear - startOfStartYear - getDayNumber(start) + getDayNumber(end);
    return int(std::clamp<qint64>(days, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int PersianCalendar::correctDate(Date& j)
{
    if (j.month() > 12) {
        j.setYear(j.year() + 1);
        j.setMonth(1);
    } else if (j.month() < 1) {
        // Month 0 is Esfand of the year before, as month 13 is Farvardin of the next.
        j.setYear(j.year() - 1);
        j.setMonth(12);
    }
    const int excess = j.day() - getMonthDaysNum(j.year(), j.month());
    if (excess < 1) {
        if (j.day() > 0)
            return 0;
        if (j.month() == 1) {
            j.setYear(j.year() - 1);
            j.setMonth(13);
        }
        j.setMonth(j.month() - 1);
        j.setDay(getMonthDaysNum(j.year(), j.month()) + j.day());
        return -1;
    }
    if (j.month() == 12) {
        j.setYear(j.year() + 1);
        j.setMonth(0);
    }
    j.setDay(excess);
    j.setMonth(j.month() + 1);
    return 1;
}

int PersianCalendar::getDayNumber(const Date& j)
{
    return getDayNumber(j.month(), j.day());
}

int PersianCalendar::getDayNumber(int month, int day)
{
    const int before = std::clamp(month - 1, 0, 12);
    qint64 sum = day;
    for (int i = 0; i < before; ++i)
        sum += jDaysInMonth[i];
    return int(std::min<qint64>(sum, std::numeric_limits<int>::max()));
}

Date PersianCalendar::createDateByIndex(int index)
{
    const Date today = getToday();
    return DateUtils::forwardDays(Date(today.year(), 1, 1), index - 1);
}
