#pragma once
// The calendar helpers of the month calendar screen and the date commands:
// one shared Persian calendar and one shared "fa_IR" date formatter, both
// made on first use and kept for the process, the Persian-digit conversion,
// and the Gregorian and Hijri texts written under a selected day.
//
// The shared formatter's pattern is shared too: each caller sets the pattern
// it needs, and the next caller finds whatever the last one left.

#include "foundation/PlatformCalendar.h"
#include "foundation/PlatformDateFormatter.h"

#include <QDateTime>
#include <QString>

#include <memory>

class QTimer;

class QZPersianCal {
public:
    QZPersianCal();
    ~QZPersianCal();

    static PlatformCalendar& persianCalendar();
    // Its locale is set to "fa_IR" and its calendar to persianCalendar() at
    // every call; its pattern is left as the last caller set it.
    static PlatformDateFormatter& persianDateFormatter();
    // Western digits 0-9 to the Persian digits U+06F0-U+06F9.
    static QString westernToPersianNumbers(const QString& text);
    // "d MMMM y" in "fa_IR" on the Gregorian calendar.
    static QString getGeorgianDate(const QDateTime& date);
    // The shown Hijri date: two-digit day, month name and year, unseparated.
    static QString getGhamariDate(const QDateTime& date);
    // The arithmetic Hijri date: "day month-name year". Nothing calls it.
    static QString getGhamariText(const QDateTime& date);
    // "<day> <Hijri month> <year>، <Gregorian>", the shown Hijri date and the
    // Gregorian one, the text under a selected day.
    static QString getGeorgianAndGhamariDate(const QDateTime& date);
    static bool isLeapYear(int year);

    // Instance operations: nothing creates an instance. Each writes the
    // current moment (or the given one) in one "fa_IR" Persian pattern.
    QString showPersianFullDate() const;
    QString showPersianDateMonth(const QDateTime& date) const;
    QString showPersianDay() const;
    QString showPersianMonthAsName(bool asName) const;
    QString showPersianYear() const;
    QString showPersianWeekName() const;
    // "HH:mm:s" in "fa_IR"; the flag changes nothing.
    QString iranLocaleTime24h(bool flag) const;
    // Rewrites the time every second (lastLocaleTime holds the latest text).
    void updateLocaleTime();
    const QString& lastLocaleTime() const { return m_lastLocaleTime; }
    // Whether today's Persian day and month are the given ones.
    bool date(const QDateTime& date, int persianDay, int persianMonth) const;

private:
    static PlatformDateFormatter makeFormatter(PlatformCalendar::Identifier calendar, const QString& format);
    QString nowInPersian(const QString& format) const;

    std::unique_ptr<QTimer> m_timer;
    QString m_lastLocaleTime;
};
