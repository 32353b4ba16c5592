#pragma once
// The platform date formatter: writes a moment with a pattern of the usual
// date-pattern letters, in a locale and a PlatformCalendar. Month and weekday
// names come from the locale (Qt's CLDR data), the day arithmetic from the
// calendar, and numbers are written in the locale's own digits (Persian
// digits for "fa_IR").
//
// Pattern letters: y (yy: two digits), M and L (1-2 number, 3 short name,
// 4 full name, 5 narrow; L is the stand-alone form), d, D (day of year),
// E (1-3 short, 4 full, 5 narrow), c and e (1-2 the weekday's number in the
// locale's week, 3+ as E, c stand-alone), a, H, k, h, K, m, s, S. Text in
// single quotes is literal ('' writes one quote); any other letter is written
// as it is.

#include "foundation/PlatformCalendar.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

class PlatformDateFormatter {
public:
    PlatformDateFormatter() = default;

    void setLocale(const QLocale& locale) { m_locale = locale; }
    const QLocale& locale() const { return m_locale; }
    void setCalendar(const PlatformCalendar& calendar) { m_calendar = calendar; }
    const PlatformCalendar& calendar() const { return m_calendar; }
    void setDateFormat(const QString& format) { m_format = format; }
    const QString& dateFormat() const { return m_format; }

    QString stringFromDate(const QDateTime& moment) const;

    // Weekday names, Sunday first.
    QStringList weekdaySymbols() const;
    QStringList standaloneWeekdaySymbols() const;
    QStringList shortWeekdaySymbols() const;
    // Month names of the calendar, the first month first.
    QStringList monthSymbols() const;
    QStringList standaloneMonthSymbols() const;

    // ASCII digits in the text written in the locale's digits.
    QString localDigits(const QString& text) const;

private:
    struct Fields;

    QString field(QChar letter, int count, const Fields& fields) const;
    QString number(qint64 value, int minimumDigits) const;
    QString monthName(int month, int count, bool standalone) const;
    QString weekdayName(int weekday, int count, bool standalone) const;

    QLocale m_locale;
    PlatformCalendar m_calendar;
    QString m_format;
};
