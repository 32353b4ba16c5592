#pragma once
// The calendar arithmetic of the portal: Gregorian to Jalali and back by day
// counts, the arithmetic (tabular) Hijri calendar, the Jalali leap rule,
// stepping forward by days, range and validity tests, and the weekday and
// month names that the screens write.
//
// Every Jalali operation of the app (leap years, month lengths, day
// differences, weekdays, the platform Persian calendar of QZPersianCal) rests
// on the same 33-year arithmetic as the two conversions here, so no two
// screens can disagree about a day. A year is leap exactly when the
// conversions give it a 30 Esfand.
//
// The conversions validate nothing: a date outside its calendar's ranges gives
// whatever the same arithmetic gives, and never a crash.

#include "foundation/Date.h"

#include <QString>
#include <QStringList>

class ZeltoTime;

class DateUtils {
public:
    static constexpr int gDaysInMonth1[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    static constexpr int jDaysInMonth1[12] = { 31, 31, 31, 31, 31, 31, 30, 30, 30, 30, 30, 29 };

    static Date gregorian2Jalali(const Date& g);
    static Date jalali2Gregorian(const Date& j);
    // Arithmetic Hijri date (civil epoch 16 July 622, Julian calendar).
    static Date gregorian2Islamic(const Date& g);
    // The Hijri date the portal shows: observed month lengths where known.
    static Date jalaliToIslamic(const Date& j);
    // The arithmetic Hijri date of a Jalali date.
    static Date jalaliToIslamicFurmala(const Date& j);

    static bool isLeapYear(int year);
    // n days after j, stepping with the Jalali month lengths; n <= 0 gives j.
    static Date forwardDays(const Date& j, int n);
    // Days from `from` to `date` when from <= date <= to, else -1.
    static int isBetweenInMonth(const Date& date, const Date& from, const Date& to);
    // "y/m/d" with y >= 1, m in 1..12 and d in 1..31; month lengths play no part.
    static bool isValidDate(const QString& text);
    // "y/m/d" rewritten as Date::description writes it; "" when it has no three parts.
    static QString correctDateFormat(const QString& text);
    static int intPart(float x);
    // Nothing calls it; it has always answered 1.
    static int getDateTime(const Date& j, const ZeltoTime& t);
    // Whether today's shown Hijri month is Ramadan.
    static bool ramadan();

    // Days from 1 Farvardin 979 (Gregorian 1600/3/20) to j, on the same count
    // as jalali2Gregorian. Every month past Esfand adds no more than the whole year.
    static qint64 jalaliDayNumber(const Date& j);
    // The length of Jalali month `month` as forwardDays steps through it.
    static int jalaliMonthLength(int year, int month);
    // The integer a text starts with, as the app always read numbers out of
    // date texts: leading blanks skipped, a sign, then digits; "x" reads 0.
    static int leadingInt(QStringView text);

    // The name tables; empty until initial().
    void initial();
    const QStringList& jWeekDays() const { return m_jWeekDays; }
    const QStringList& gWeekDays() const { return m_gWeekDays; }
    const QStringList& gMonthsEng() const { return m_gMonthsEng; }
    const QStringList& gMonths() const { return m_gMonths; }
    const QStringList& iMonths() const { return m_iMonths; }
    const QStringList& jMonths() const { return m_jMonths; }
    void setJWeekDays(const QStringList& names) { m_jWeekDays = names; }
    void setGWeekDays(const QStringList& names) { m_gWeekDays = names; }
    void setGMonthsEng(const QStringList& names) { m_gMonthsEng = names; }
    void setGMonths(const QStringList& names) { m_gMonths = names; }
    void setIMonths(const QStringList& names) { m_iMonths = names; }
    void setJMonths(const QStringList& names) { m_jMonths = names; }

    int BaseYear() const { return m_baseYear; }
    void setBaseYear(int year) { m_baseYear = year; }
    // No component turns the one-year limit on; every operation ignores it.
    bool limitOneYear() const { return m_limitOneYear; }
    void setLimitOneYear(bool on) { m_limitOneYear = on; }
    // A flag nothing sets; see the class operation ramadan() for today's answer.
    bool ramadanFlag() const { return m_ramadan; }
    void setRamadanFlag(bool on) { m_ramadan = on; }

private:
    QStringList m_jWeekDays;
    QStringList m_gWeekDays;
    QStringList m_gMonthsEng;
    QStringList m_gMonths;
    QStringList m_iMonths;
    QStringList m_jMonths;
    int m_baseYear = 0;
    bool m_limitOneYear = false;
    bool m_ramadan = false;
};
