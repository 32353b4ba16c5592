#pragma once
// The Jalali calendar helpers that the forms, the month calendar and the
// events use: today's date, weekdays (Saturday = 0), month lengths, day
// differences, the day of the year and the one-step normalisation of a date
// that ran past either end of its month. All of it rests on the arithmetic of
// DateUtils, so weekdays and leap years agree with the conversions.

#include "foundation/Date.h"

class PersianCalendar {
public:
    static constexpr int jDaysInMonth[12] = { 31, 31, 31, 31, 31, 31, 30, 30, 30, 30, 30, 29 };

    // Class set-up; there is nothing left to prepare, and calling it again is harmless.
    static void initialize() {}

    // Reads the clock again on every call.
    static Date getToday();
    // 0 = Saturday ... 6 = Friday, from the absolute day count of j.
    static int getWeekDay(const Date& j);
    static int getFirstDayOfMonth(int year, int month);
    // Esfand (and any month past it) follows the leap rule.
    static int getMonthDaysNum(int year, int month);
    static bool isLeapYear(int year);
    // Days between two Jalali dates, never negative.
    static int minus(const Date& a, const Date& b);
    // One step of normalisation in place: 0 unchanged, -1 borrowed from the
    // month before, 1 carried into the month after.
    static int correctDate(Date& j);
    // Day of the Jalali year, 1..366.
    static int getDayNumber(const Date& j);
    static int getDayNumber(int month, int day);
    // The date of the index-th day (1 = 1 Farvardin) of the current Jalali year.
    static Date createDateByIndex(int index);
};
