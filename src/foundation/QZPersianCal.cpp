/*
 * Builds the date texts of the Persian calendar screens. A formatter comes either from the one
 * static shared formatter, whose locale and calendar are reapplied at each access, or from
 * makeFormatter, which makes a fresh "fa_IR" formatter for a single call with its own calendar and
 * pattern, so those calls share no pattern state. Hijri texts take the moment's local Gregorian
 * day, convert it through DateUtils and HalvetIslamicDate, and look the month name up in a name
 * table built once. updateLocaleTime keeps a one-second QTimer that rewrites m_lastLocaleTime
 * through iranLocaleTime24h.
 */
#include "foundation/QZPersianCal.h"

#include "foundation/Clock.h"
#include "foundation/DateUtils.h"
#include "foundation/HalvetIslamicDate.h"

#include <QLocale>
#include <QTimer>

namespace {

const QString kLocaleName = QStringLiteral("fa_IR");

const DateUtils& nameTables()
{
    // Initialised once, on the first call, with initial() run before any name is read from it.
    static const DateUtils names = [] {
        DateUtils d;
        d.initial();
        return d;
    }();
    return names;
}

QString hijriMonthName(int month)
{
    const QStringList& names = nameTables().iMonths();
    // A month outside 1..names.size() gives an empty string instead of an out-of-range read: month
    // 0 gives "", and month 1 gives names[0].
    return month >= 1 && month <= names.size() ? names[month - 1] : QString("");
}

Date gregorianDayOf(const QDateTime& moment)
{
    // The day is taken in local time, so a moment near midnight can fall on a different day than
    // its UTC date.
    const QDate day = moment.toLocalTime().date();
    return Date(day.year(), day.month(), day.day());
}

// The Hijri date the app shows for the moment's day (the observed table's).
Date observedHijriOf(const QDateTime& moment)
{
    // The chain goes Gregorian to Jalali to Hijri. The Hijri day therefore follows
    // HalvetIslamicDate, not DateUtils::gregorian2Islamic, which getGhamariText uses.
    return HalvetIslamicDate::jalaliToIslamic(DateUtils::gregorian2Jalali(gregorianDayOf(moment)));
}

}

QZPersianCal::QZPersianCal() = default;
QZPersianCal::~QZPersianCal() = default;

PlatformCalendar& QZPersianCal::persianCalendar()
{
    static PlatformCalendar calendar(PlatformCalendar::Identifier::Persian);
    return calendar;
}

PlatformDateFormatter& QZPersianCal::persianDateFormatter()
{
    // Made once. Locale and calendar are reapplied on every call but the pattern is not, so each
    // caller sets its pattern before stringFromDate.
    static PlatformDateFormatter formatter;
    formatter.setLocale(QLocale(kLocaleName));
    formatter.setCalendar(persianCalendar());
    return formatter;
}

QString QZPersianCal::westernToPersianNumbers(const QString& text)
{
    if (text.isEmpty())
        return text;
    QString out = text;
    for (QChar& c : out) {
        // Example: '7' (U+0037) becomes U+06F0 + 7 = U+06F7. Every other character, including
        // digits that are already Persian, is left as it is.
        if (c >= u'0' && c <= u'9')
            c = QChar(0x06F0 + (c.unicode() - u'0'));
    }
    return out;
}

QString QZPersianCal::getGeorgianDate(const QDateTime& date)
{
    return makeFormatter(PlatformCalendar::Identifier::Gregorian, QStringLiteral("d MMMM y")).stringFromDate(date);
}

QString QZPersianCal::getGhamariDate(const QDateTime& date)
{
    const Date hijri = observedHijriOf(date);
    return hijri.day99() + hijriMonthName(hijri.month()) + hijri.year99();
}

QString QZPersianCal::getGhamariText(const QDateTime& date)
{
    const Date hijri = DateUtils::gregorian2Islamic(gregorianDayOf(date));
    return QString::number(hijri.day()) + u' ' + hijriMonthName(hijri.month()) + u' ' + hijri.year99();
}

QString QZPersianCal::getGeorgianAndGhamariDate(const QDateTime& date)
{
    // Written as a Persian reader writes dates: the words apart, the Persian comma between the two.
    const Date hijri = observedHijriOf(date);
    return QString::number(hijri.day()) + u' ' + hijriMonthName(hijri.month()) + u' ' + hijri.year99()
        + QStringLiteral("، ") + getGeorgianDate(date);
}

bool QZPersianCal::isLeapYear(int year)
{
    return DateUtils::isLeapYear(year);
}

PlatformDateFormatter QZPersianCal::makeFormatter(PlatformCalendar::Identifier calendar, const QString& format)
{
    PlatformDateFormatter formatter;
    formatter.setLocale(QLocale(kLocaleName));
    // A fresh calendar for each formatter, so these calls never touch the shared
    // persianCalendar().
    formatter.setCalendar(PlatformCalendar(calendar));
    formatter.setDateFormat(format);
    return formatter;
}

QString QZPersianCal::nowInPersian(const QString& format) const
{
    // Each call reads the clock itself, so two calls made around midnight can see different days.
    return makeFormatter(PlatformCalendar::Identifier::Persian, format).stringFromDate(Clock::now());
}

QString QZPersianCal::showPersianFullDate() const
{
    return nowInPersian(QStringLiteral("d MMMM y"));
}

QString QZPersianCal::showPersianDateMonth(const QDateTime& date) const
{
    return makeFormatter(PlatformCalendar::Identifier::Persian, QStringLiteral("d MMMM y")).stringFromDate(date);
}

QString QZPersianCal::showPersianDay() const
{
    return nowInPersian(QStringLiteral("d"));
}

QString QZPersianCal::showPersianMonthAsName(bool asName) const
{
    // MM writes the month number with at least two digits in the locale's digits; MMMM writes its
    // full name.
    return nowInPersian(asName ? QStringLiteral("MMMM") : QStringLiteral("MM"));
}

QString QZPersianCal::showPersianYear() const
{
    return nowInPersian(QStringLiteral("y"));
}

QString QZPersianCal::showPersianWeekName() const
{
    return nowInPersian(QStringLiteral("EEEE"));
}

QString QZPersianCal::iranLocaleTime24h(bool) const
{
    // No calendar is set for the time: the formatter's own (Gregorian) one.
    PlatformDateFormatter formatter;
    formatter.setLocale(QLocale(kLocaleName));
    // The single "s" leaves seconds unpadded: 09:05:03 is written as 09:05:3, in Persian digits.
    formatter.setDateFormat(QStringLiteral("HH:mm:s"));
    return formatter.stringFromDate(Clock::now());
}

void QZPersianCal::updateLocaleTime()
{
    // The timer is created and connected only once, and later calls only restart it, so repeated
    // calls do not stack handlers. The connection's context is the timer itself, so it ends when
    // m_timer is destroyed with this object.
    if (!m_timer) {
        m_timer = std::make_unique<QTimer>();
        m_timer->setInterval(1000);
        QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] {
            m_lastLocaleTime = iranLocaleTime24h(true);
        });
    }
    m_timer->start();
}

bool QZPersianCal::date(const QDateTime&, int persianDay, int persianMonth) const
{
    // The QDateTime argument is not read. Today comes from Clock::now() on a fresh Persian
    // calendar.
    const Date today = PlatformCalendar(PlatformCalendar::Identifier::Persian).dateOf(Clock::now());
    return today.day() == persianDay && today.month() == persianMonth;
}
