#include "content/OrrelLogic.h"

#include "content/PersianDateMoves.h"
#include "foundation/Clock.h"
#include "foundation/DateUtils.h"
#include "foundation/QZPersianCal.h"

#include <QLocale>

OrrelLogic::OrrelLogic(QObject* parent)
    : OrrelLogic(Clock::now(), parent)
{
}

OrrelLogic::OrrelLogic(const QDateTime& date, QObject* parent)
    : QObject(parent)
{
    m_monthAndYearFormatter.setLocale(QLocale(QStringLiteral("fa_IR")));
    m_monthAndYearFormatter.setCalendar(QZPersianCal::persianCalendar());
    m_monthAndYearFormatter.setDateFormat(QStringLiteral("LLLL yyyy"));
    moveToMonthForDate(date);
}

void OrrelLogic::moveToMonthForDate(const QDateTime& date)
{
    const Date persian = PersianDateMoves::cc_componentsForMonthDayAndYear(date);
    moveToMonth(persian.year(), persian.month());
}

// Every move lands on a month's first day: the months are stepped as numbers,
// and only the three moments the screen asks for are made (each one asks the
// system's time zone).
void OrrelLogic::moveToMonth(int year, int month)
{
    m_base = Date(year, month, 1);
    m_baseDate = OrrelDate(1, month, year).NSDate();
    recalculateVisibleDays();
    emit selectedMonthNameAndYearChanged(selectedMonthNameAndYear());
}

void OrrelLogic::retreatToPreviousMonth()
{
    if (m_base.month() == 1)
        moveToMonth(m_base.year() - 1, 12);
    else
        moveToMonth(m_base.year(), m_base.month() - 1);
}

void OrrelLogic::advanceToFollowingMonth()
{
    if (m_base.month() == 12)
        moveToMonth(m_base.year() + 1, 1);
    else
        moveToMonth(m_base.year(), m_base.month() + 1);
}

QString OrrelLogic::selectedMonthNameAndYear() const
{
    return m_monthAndYearFormatter.stringFromDate(m_baseDate);
}

int OrrelLogic::numberOfDaysInPreviousPartialWeek() const
{
    return m_leadingDays;
}

int OrrelLogic::numberOfDaysInFollowingPartialWeek() const
{
    return 7 - (numberOfDaysInPreviousPartialWeek() + m_daysInMonth) % 7;
}

QList<OrrelDate> OrrelLogic::calculateDaysInSelectedMonth() const
{
    QList<OrrelDate> days;
    days.reserve(m_daysInMonth);
    for (int day = 1; day <= m_daysInMonth; ++day)
        days.append(OrrelDate(day, m_base.month(), m_base.year()));
    return days;
}

QList<OrrelDate> OrrelLogic::calculateDaysInFinalWeekOfPreviousMonth() const
{
    const int year = m_base.month() == 1 ? m_base.year() - 1 : m_base.year();
    const int month = m_base.month() == 1 ? 12 : m_base.month() - 1;
    const int length = QZPersianCal::persianCalendar().daysInMonth(year, month);
    QList<OrrelDate> days;
    for (int day = length - numberOfDaysInPreviousPartialWeek() + 1; day <= length; ++day)
        days.append(OrrelDate(day, month, year));
    return days;
}

QList<OrrelDate> OrrelLogic::calculateDaysInFirstWeekOfFollowingMonth() const
{
    const int year = m_base.month() == 12 ? m_base.year() + 1 : m_base.year();
    const int month = m_base.month() == 12 ? 1 : m_base.month() + 1;
    QList<OrrelDate> days;
    for (int day = 1; day <= numberOfDaysInFollowingPartialWeek(); ++day)
        days.append(OrrelDate(day, month, year));
    return days;
}

void OrrelLogic::recalculateVisibleDays()
{
    m_leadingDays = PersianDateMoves::cc_weekday(m_baseDate);
    m_daysInMonth = PersianDateMoves::cc_numberOfDaysInMonth(m_baseDate);
    m_daysInSelectedMonth = calculateDaysInSelectedMonth();
    m_daysInFinalWeekOfPreviousMonth = calculateDaysInFinalWeekOfPreviousMonth();
    m_daysInFirstWeekOfFollowingMonth = calculateDaysInFirstWeekOfFollowingMonth();
    const OrrelDate& first = m_daysInFinalWeekOfPreviousMonth.isEmpty() ? m_daysInSelectedMonth.first()
                                                                         : m_daysInFinalWeekOfPreviousMonth.first();
    const OrrelDate& last = m_daysInFirstWeekOfFollowingMonth.isEmpty() ? m_daysInSelectedMonth.last()
                                                                        : m_daysInFirstWeekOfFollowingMonth.last();
    // A day's moment is already its beginning; the end is the last second of the same day.
    m_fromDate = first.NSDate();
    const Date end = DateUtils::jalali2Gregorian(Date(last.year(), last.month(), last.day()));
    m_toDate = QDateTime(QDate(end.year(), end.month(), end.day()), QTime(23, 59, 59));
}
