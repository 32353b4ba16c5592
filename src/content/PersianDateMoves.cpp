#include "content/PersianDateMoves.h"

#include "foundation/PlatformCalendar.h"
#include "foundation/QZPersianCal.h"

QDateTime PersianDateMoves::cc_dateByMovingToBeginningOfDay(const QDateTime& date)
{
    return PlatformCalendar::startOfDay(date);
}

QDateTime PersianDateMoves::cc_dateByMovingToEndOfDay(const QDateTime& date)
{
    return PlatformCalendar::endOfDay(date);
}

QDateTime PersianDateMoves::cc_dateByMovingToFirstDayOfTheMonth(const QDateTime& date)
{
    const PlatformCalendar& calendar = QZPersianCal::persianCalendar();
    const Date persian = calendar.dateOf(date);
    return calendar.dateFromComponents(persian.year(), persian.month(), 1);
}

QDateTime PersianDateMoves::cc_dateByMovingToFirstDayOfThePreviousMonth(const QDateTime& date)
{
    return cc_dateByMovingToFirstDayOfTheMonth(QZPersianCal::persianCalendar().dateByAdding(date, -1, 11, 0));
}

QDateTime PersianDateMoves::cc_dateByMovingToFirstDayOfTheFollowingMonth(const QDateTime& date)
{
    return cc_dateByMovingToFirstDayOfTheMonth(QZPersianCal::persianCalendar().dateByAdding(date, 0, 1, 0));
}

Date PersianDateMoves::cc_componentsForMonthDayAndYear(const QDateTime& date)
{
    return QZPersianCal::persianCalendar().dateOf(date);
}

int PersianDateMoves::cc_weekday(const QDateTime& date)
{
    return QZPersianCal::persianCalendar().weekday(date);
}

int PersianDateMoves::cc_numberOfDaysInMonth(const QDateTime& date)
{
    return QZPersianCal::persianCalendar().numberOfDaysInMonth(date);
}
