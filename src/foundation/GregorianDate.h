#pragma once
// Today's Gregorian date as the clock reports it. initial() reads the clock
// and keeps the day at class level; getToday() hands the kept day back
// without reading the clock again, so a caller that wants the current day
// runs initial() first (PersianCalendar::getToday does).

#include "foundation/Date.h"

class GregorianDate {
public:
    static void initial();
    // The kept day; 0/0/0 before the first initial().
    static Date getToday();

    // 1 = Sunday ... 7 = Saturday.
    static int getTodayWeekDay();
    static int todayWeekDay() { return getTodayWeekDay(); }
    static int todayYear();
    static int todayMonth();
    static int todayDay();
    // The local time of day in whole seconds, as milliseconds.
    static qint64 getTodayMiliseconds();

    static int thisYear() { return s_thisYear; }
    static int thisMonth() { return s_thisMonth; }
    static int thisDay() { return s_thisDay; }
    // Forget the kept day, as before the first initial().
    static void reset();

private:
    static inline int s_thisYear = 0;
    static inline int s_thisMonth = 0;
    static inline int s_thisDay = 0;
};
