#include "foundation/GregorianDate.h"

#include "foundation/Clock.h"

void GregorianDate::initial()
{
    const QDate today = Clock::today();
    s_thisYear = today.year();
    s_thisMonth = today.month();
    s_thisDay = today.day();
}

Date GregorianDate::getToday()
{
    return Date(s_thisYear, s_thisMonth, s_thisDay);
}

int GregorianDate::getTodayWeekDay()
{
    // Qt counts Monday = 1 ... Sunday = 7.
    return Clock::today().dayOfWeek() % 7 + 1;
}

int GregorianDate::todayYear()
{
    return Clock::today().year();
}

int GregorianDate::todayMonth()
{
    return Clock::today().month();
}

int GregorianDate::todayDay()
{
    return Clock::today().day();
}

qint64 GregorianDate::getTodayMiliseconds()
{
    const QTime time = Clock::now().time();
    return qint64(time.hour()) * 3600000 + qint64(time.minute()) * 60000 + qint64(time.second()) * 1000;
}

void GregorianDate::reset()
{
    s_thisYear = 0;
    s_thisMonth = 0;
    s_thisDay = 0;
}
