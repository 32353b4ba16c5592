#include "foundation/PlatformDateFormatter.h"

#include "foundation/DateUtils.h"

#include <QCalendar>

struct PlatformDateFormatter::Fields {
    PlatformCalendar::Components parts;
    int dayOfYear = 0;
    int millisecond = 0;
};

namespace {

// Qt numbers weekdays Monday = 1 ... Sunday = 7; the platform Sunday = 1.
int qtDayOfWeek(int platformWeekday)
{
    return platformWeekday == 1 ? 7 : platformWeekday - 1;
}

QLocale::FormatType nameFormat(int count)
{
    if (count >= 5)
        return QLocale::NarrowFormat;
    return count == 4 ? QLocale::LongFormat : QLocale::ShortFormat;
}

bool isPatternLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

}

QString PlatformDateFormatter::stringFromDate(const QDateTime& moment) const
{
    if (!moment.isValid())
        return {};
    const QDateTime local = moment.toLocalTime();
    const Fields fields { m_calendar.components(local), m_calendar.dayOfYear(local), local.time().msec() };

    QString out;
    const QString& f = m_format;
    for (qsizetype i = 0; i < f.size();) {
        const QChar c = f[i];
        if (c == u'\'') {
            if (i + 1 < f.size() && f[i + 1] == u'\'') {
                out += u'\'';
                i += 2;
                continue;
            }
            // Quoted literal up to the closing quote ('' inside writes a quote).
            for (++i; i < f.size(); ++i) {
                if (f[i] != u'\'') {
                    out += f[i];
                } else if (i + 1 < f.size() && f[i + 1] == u'\'') {
                    out += u'\'';
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
            continue;
        }
        if (!isPatternLetter(c)) {
            out += c;
            ++i;
            continue;
        }
        int count = 0;
        while (i < f.size() && f[i] == c) {
            ++count;
            ++i;
        }
        out += field(c, count, fields);
    }
    return out;
}

QString PlatformDateFormatter::field(QChar letter, int count, const Fields& fields) const
{
    const PlatformCalendar::Components& p = fields.parts;
    switch (letter.unicode()) {
    case u'y':
        return count == 2 ? number(((p.year % 100) + 100) % 100, 2) : number(p.year, count);
    case u'M':
    case u'L':
        if (count <= 2)
            return number(p.month, count);
        return monthName(p.month, count, letter == u'L');
    case u'd':
        return number(p.day, count);
    case u'D':
        return number(fields.dayOfYear, count);
    case u'E':
        return weekdayName(p.weekday, count, false);
    case u'c':
    case u'e': {
        if (count >= 3)
            return weekdayName(p.weekday, count, letter == u'c');
        // The weekday's place in the locale's week, its first day being 1.
        const int first = int(m_locale.firstDayOfWeek()) % 7 + 1;
        return number((p.weekday - first + 7) % 7 + 1, count);
    }
    case u'a':
        return p.hour < 12 ? m_locale.amText() : m_locale.pmText();
    case u'H':
        return number(p.hour, count);
    case u'k':
        return number(p.hour == 0 ? 24 : p.hour, count);
    case u'h':
        return number(p.hour % 12 == 0 ? 12 : p.hour % 12, count);
    case u'K':
        return number(p.hour % 12, count);
    case u'm':
        return number(p.minute, count);
    case u's':
        return number(p.second, count);
    case u'S': {
        QString digits = QString::number(fields.millisecond).rightJustified(3, u'0');
        digits = count <= 3 ? digits.left(count) : digits.leftJustified(count, u'0');
        return localDigits(digits);
    }
    default:
        return QString(count, letter);
    }
}

QString PlatformDateFormatter::number(qint64 value, int minimumDigits) const
{
    QString digits = QString::number(value < 0 ? -value : value).rightJustified(minimumDigits, u'0');
    if (value < 0)
        digits.prepend(u'-');
    return localDigits(digits);
}

QString PlatformDateFormatter::localDigits(const QString& text) const
{
    const QString zero = m_locale.zeroDigit();
    if (zero.size() != 1 || zero == u"0")
        return text;
    QString out = text;
    for (QChar& c : out) {
        if (c >= u'0' && c <= u'9')
            c = QChar(zero[0].unicode() + (c.unicode() - u'0'));
    }
    return out;
}

QString PlatformDateFormatter::monthName(int month, int count, bool standalone) const
{
    if (month < 1 || month > 12)
        return number(month, 1);
    const QLocale::FormatType format = nameFormat(count);
    if (m_calendar.identifier() == PlatformCalendar::Identifier::Gregorian)
        return standalone ? m_locale.standaloneMonthName(month, format) : m_locale.monthName(month, format);
    const QCalendar jalali(QCalendar::System::Jalali);
    if (jalali.isValid()) {
        return standalone ? jalali.standaloneMonthName(m_locale, month, QCalendar::Unspecified, format)
                          : jalali.monthName(m_locale, month, QCalendar::Unspecified, format);
    }
    DateUtils names;
    names.initial();
    return names.jMonths().at(month - 1);
}

QString PlatformDateFormatter::weekdayName(int weekday, int count, bool standalone) const
{
    if (weekday < 1 || weekday > 7)
        return {};
    const QLocale::FormatType format = nameFormat(count);
    const int day = qtDayOfWeek(weekday);
    return standalone ? m_locale.standaloneDayName(day, format) : m_locale.dayName(day, format);
}

QStringList PlatformDateFormatter::weekdaySymbols() const
{
    QStringList names;
    for (int weekday = 1; weekday <= 7; ++weekday)
        names << weekdayName(weekday, 4, false);
    return names;
}

QStringList PlatformDateFormatter::standaloneWeekdaySymbols() const
{
    QStringList names;
    for (int weekday = 1; weekday <= 7; ++weekday)
        names << weekdayName(weekday, 4, true);
    return names;
}

QStringList PlatformDateFormatter::shortWeekdaySymbols() const
{
    QStringList names;
    for (int weekday = 1; weekday <= 7; ++weekday)
        names << weekdayName(weekday, 3, false);
    return names;
}

QStringList PlatformDateFormatter::monthSymbols() const
{
    QStringList names;
    for (int month = 1; month <= 12; ++month)
        names << monthName(month, 4, false);
    return names;
}

QStringList PlatformDateFormatter::standaloneMonthSymbols() const
{
    QStringList names;
    for (int month = 1; month <= 12; ++month)
        names << monthName(month, 4, true);
    return names;
}
