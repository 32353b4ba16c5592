#include "foundation/HalvetIslamicDate.h"

#include "foundation/IslamicYearMonthManager.h"
#include "foundation/PersianCalendar.h"

#include <QDate>

namespace {

const Date kEpoch(1389, 9, 16);

// The Julian day number of an arithmetic Hijri date (civil epoch).
qint64 islamicToJulianDay(const Date& h)
{
    const qint64 y = h.year();
    const qint64 m = h.month();
    return (11 * y + 3) / 30 + 354 * y + 30 * m - (m - 1) / 2 + h.day() + 1948440 - 385;
}

}

void HalvetIslamicDate::initial()
{
    ensureInitial();
}

void HalvetIslamicDate::ensureInitial()
{
    if (s_firstDay)
        return;
    s_firstDay = kEpoch;
    s_dateUtils.initial();
}

Date HalvetIslamicDate::jalaliToIslamic(const Date& j)
{
    ensureInitial();
    const int days = minus(j, *s_firstDay);
    if (days != -1) {
        const int month = calculateMonth(days);
        if (month != -1)
            return getIslamicDate(days, *s_item, month);
    }
    return DateUtils::jalaliToIslamicFurmala(j);
}

int HalvetIslamicDate::minus(const Date& a, const Date& b)
{
    if (a.compareTo(b) < 0)
        return -1;
    return PersianCalendar::minus(a, b);
}

int HalvetIslamicDate::calculateMonth(int days)
{
    // The table never changes: one copy serves every walk (the month calendar
    // converts every day of a month).
    static const IslamicYearMonthManager manager;
    static const int tableDays = [] {
        int sum = 0;
        for (const IslamicYearMonthCounts& record : manager.items()) {
            for (int length : record.dayNumbers())
                sum += length;
        }
        return sum;
    }();
    // A day past the table ends the walk where walking every month would: on
    // the last year, with every day counted.
    if (days >= tableDays && !manager.items().isEmpty()) {
        s_item = manager.items().last();
        s_daysSum = tableDays;
        return -1;
    }
    s_daysSum = 0;
    for (const IslamicYearMonthCounts& record : manager.items()) {
        s_item = record;
        const int month = getMonthIndex(days, record.dayNumbers());
        if (month == -1)
            return -1;
        if (month != -2)
            return month;
    }
    return -1;
}

int HalvetIslamicDate::getMonthIndex(int days, const QList<int>& monthLengths)
{
    // s_daysSum runs on from the epoch across the years of the table.
    for (int index = 0; index < monthLengths.size(); ++index) {
        s_daysSum += monthLengths[index];
        if (s_daysSum >= qint64(days) + 1) {
            s_islamicDays = monthLengths[index] + days - s_daysSum + 1;
            return index;
        }
    }
    return -2;
}

Date HalvetIslamicDate::getIslamicDate(int, const IslamicYearMonthCounts& item, int monthIndex)
{
    return Date(item.year(), monthIndex + 1, s_islamicDays);
}

bool HalvetIslamicDate::jalali2IslamicIsDefined(const Date& j)
{
    if (!s_firstDay)
        return false;
    const int days = minus(j, *s_firstDay);
    return days != -1 && calculateMonth(days) != -1;
}

bool HalvetIslamicDate::isIslamicLastMonthDay(const Date& j, const Date& h)
{
    if (h.day() < 29)
        return false;
    if (h.day() >= 30)
        return true;
    Date next(j);
    next.setDay(next.day() + 1);
    PersianCalendar::correctDate(next);
    return jalaliToIslamic(next).day() == 1;
}

Date HalvetIslamicDate::islamicToJalali(const Date& h)
{
    ensureInitial();
    const IslamicYearMonthManager manager;
    int index = 0;
    for (const IslamicYearMonthCounts& record : manager.items()) {
        const QList<int>& lengths = record.dayNumbers();
        if (record.year() != h.year()) {
            for (int length : lengths)
                index += length;
            continue;
        }
        if (h.month() < 1 || h.month() > lengths.size() || h.day() < 1 || h.day() > lengths[h.month() - 1])
            break;
        for (int m = 0; m < h.month() - 1; ++m)
            index += lengths[m];
        return DateUtils::forwardDays(*s_firstDay, index + h.day() - 1);
    }
    const QDate g = QDate::fromJulianDay(islamicToJulianDay(h));
    return DateUtils::gregorian2Jalali(Date(g.year(), g.month(), g.day()));
}

void HalvetIslamicDate::reset()
{
    s_firstDay.reset();
    s_dateUtils = DateUtils();
    s_item.reset();
    s_daysSum = 0;
    s_islamicDays = 0;
}
