#pragma once
// The date moves of the month calendar screen, each on a platform moment and
// computed with the shared Persian calendar of QZPersianCal in the device's
// time zone: the ends of a day, the first days of this, the previous and the
// following month, the Persian year, month and day, the weekday (1 Sunday ...
// 7 Saturday) and the length of the month.

#include "foundation/Date.h"

#include <QDateTime>

class PersianDateMoves {
public:
    static QDateTime cc_dateByMovingToBeginningOfDay(const QDateTime& date);
    // 23:59:59 of the day.
    static QDateTime cc_dateByMovingToEndOfDay(const QDateTime& date);
    static QDateTime cc_dateByMovingToFirstDayOfTheMonth(const QDateTime& date);
    // A year back and eleven months on: the first day of the month before.
    static QDateTime cc_dateByMovingToFirstDayOfThePreviousMonth(const QDateTime& date);
    static QDateTime cc_dateByMovingToFirstDayOfTheFollowingMonth(const QDateTime& date);
    static Date cc_componentsForMonthDayAndYear(const QDateTime& date);
    static int cc_weekday(const QDateTime& date);
    static int cc_numberOfDaysInMonth(const QDateTime& date);
};
