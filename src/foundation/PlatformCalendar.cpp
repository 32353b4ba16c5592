#include "foundation/PlatformCalendar.h"

#include "foundation/DateUtils.h"
#include "foundation/PersianCalendar.h"

#include <algorithm>

namespace {

int floorDiv(int a, int b)
{
    const int q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

QDate toQDate(const Date& g)
{
    return QDate(g.year(), g.month(), g.day());
}

Date fromQDate(QDate day)
{
    return Date(day.year(), day.month(), day.day());
}

QDateTime atTimeOfDay(QDate day, qint64 msecsSinceStartOfDay)
{
    // startOfDay copes with days whose midnight a clock change skips. Every
    // step in local time asks the system's time zone, so none is taken for nothing.
    const QDateTime start = day.startOfDay();
    return msecsSinceStartOfDay == 0 ? start : start.addMSecs(msecsSinceStartOfDay);
}

}

PlatformCalendar::Components PlatformCalendar::components(const QDateTime& moment) const
{
    const QDateTime local = moment.toLocalTime();
    const Date date = dateOf(local);
    const QTime time = local.time();
    return { date.year(), date.month(), date.day(), weekday(local), time.hour(), time.minute(), time.second() };
}

Date PlatformCalendar::dateOf(const QDateTime& moment) const
{
    const Date gregorian = fromQDate(moment.toLocalTime().date());
    if (m_identifier == Identifier::Persian)
        return DateUtils::gregorian2Jalali(gregorian);
    return gregorian;
}

int PlatformCalendar::weekday(const QDateTime& moment) const
{
    return moment.toLocalTime().date().dayOfWeek() % 7 + 1;
}

QDate PlatformCalendar::dayOf(int year, int month, int day) const
{
    const int carriedYears = floorDiv(month - 1, 12);
    const int normalYear = year + carriedYears;
    const int normalMonth = month - 1 - carriedYears * 12 + 1;
    const QDate first = m_identifier == Identifier::Persian
        ? toQDate(DateUtils::jalali2Gregorian(Date(normalYear, normalMonth, 1)))
        : QDate(normalYear, normalMonth, 1);
    return first.addDays(qint64(day) - 1);
}

QDateTime PlatformCalendar::dateFromComponents(int year, int month, int day, int hour, int minute, int second) const
{
    const qint64 msecs = (qint64(hour) * 3600 + qint64(minute) * 60 + second) * 1000;
    return atTimeOfDay(dayOf(year, month, day), msecs);
}

QDateTime PlatformCalendar::dateByAdding(const QDateTime& moment, int years, int months, int days) const
{
    const QDateTime local = moment.toLocalTime();
    const Date date = dateOf(local);
    const int carriedYears = floorDiv(date.month() - 1 + months, 12);
    const int year = date.year() + years + carriedYears;
    const int month = date.month() - 1 + months - carriedYears * 12 + 1;
    const int day = std::min(date.day(), daysInMonth(year, month));
    return atTimeOfDay(dayOf(year, month, day).addDays(days), local.time().msecsSinceStartOfDay());
}

int PlatformCalendar::numberOfDaysInMonth(const QDateTime& moment) const
{
    const Date date = dateOf(moment);
    return daysInMonth(date.year(), date.month());
}

int PlatformCalendar::daysInMonth(int year, int month) const
{
    if (m_identifier == Identifier::Persian)
        return PersianCalendar::getMonthDaysNum(year, month);
    return QDate(year, month, 1).daysInMonth();
}

int PlatformCalendar::dayOfYear(const QDateTime& moment) const
{
    if (m_identifier == Identifier::Persian)
        return PersianCalendar::getDayNumber(dateOf(moment));
    return moment.toLocalTime().date().dayOfYear();
}

QDateTime PlatformCalendar::startOfDay(const QDateTime& moment)
{
    return moment.toLocalTime().date().startOfDay();
}

QDateTime PlatformCalendar::endOfDay(const QDateTime& moment)
{
    return atTimeOfDay(moment.toLocalTime().date(), (23 * 3600 + 59 * 60 + 59) * 1000);
}
