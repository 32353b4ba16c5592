// The platform Persian calendar and the "fa_IR" date formatter of
// QZPersianCal: which text each pattern of the app gives, agreement with
// ICU's formatter for the same locale and calendar, the calendar moves of the
// month screen, and the Gregorian and Hijri texts under a selected day.

#include "DateTestSupport.h"

#include "foundation/DateUtils.h"
#include "foundation/PlatformCalendar.h"
#include "foundation/PlatformDateFormatter.h"
#include "foundation/QZPersianCal.h"
#include "support/Waits.h"

#include <QTest>

#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>
#include <string>

namespace {

// Test literals are UTF-8 source text; decoding them here lets them be compared with the
// formatter's QString output.
QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// Builds a local date-time; the time defaults to midnight.
QDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// Each call makes a fresh formatter set to the fa_IR locale, the given calendar and the given
// pattern, so no case inherits state from another.
PlatformDateFormatter formatter(PlatformCalendar::Identifier calendar, const QString& pattern)
{
    PlatformDateFormatter f;
    f.setLocale(QLocale("fa_IR"));
    f.setCalendar(PlatformCalendar(calendar));
    f.setDateFormat(pattern);
    return f;
}

using PersianFormatTest = DateStateTest;

TEST_F(PersianFormatTest, EachPatternOfTheAppWritesThisText)
{
    struct Case {
        const char* pattern;
        QDateTime moment;
        const char* text;
    };
    const QDateTime nowruz5 = at(2024, 3, 24, 9, 5, 7);       // Sunday 1403/1/5
    const QDateTime lastOf1403 = at(2025, 3, 20, 21, 40, 3);  // Thursday 1403/12/30
    // The two moments give a one-digit day in a leap year's first month and 30 Esfand, the day
    // that exists only in leap year 1403. The cases show that "MM" pads and "d" and "s" do not,
    // that "yy" keeps two digits, and that a quoted 'day' passes through untranslated.
    const Case cases[] = {
        { "d MMMM y", nowruz5, "۵ فروردین ۱۴۰۳" },
        { "d MMMM y", lastOf1403, "۳۰ اسفند ۱۴۰۳" },
        { "y/MM/d", nowruz5, "۱۴۰۳/۰۱/۵" },
        { "y/MM/d", lastOf1403, "۱۴۰۳/۱۲/۳۰" },
        { "EEEE, MMMM d", nowruz5, "یکشنبه, فروردین ۵" },
        { "EEEE, MMMM d", lastOf1403, "پنجشنبه, اسفند ۳۰" },
        { "LLLL yyyy", nowruz5, "فروردین ۱۴۰۳" },
        { "d", lastOf1403, "۳۰" },
        { "MMMM", lastOf1403, "اسفند" },
        { "MM", nowruz5, "۰۱" },
        { "y", nowruz5, "۱۴۰۳" },
        { "EEEE", at(2024, 3, 26), "سه‌شنبه" },  // with its zero-width non-joiner
        { "HH:mm:s", nowruz5, "۰۹:۰۵:۷" },
        { "HH:mm:s", lastOf1403, "۲۱:۴۰:۳" },
        { "dd MMM yy", nowruz5, "۰۵ فروردین ۰۳" },
        { "'day' d", nowruz5, "day ۵" },
    };
    // The pattern is streamed after the check so a failure names the pattern that produced it.
    for (const Case& c : cases)
        EXPECT_EQ(formatter(PlatformCalendar::Identifier::Persian, c.pattern).stringFromDate(c.moment), utf8(c.text)) << c.pattern;

    // `getGeorgianDate` writes the Gregorian day, month name and year in Persian digits.
    EXPECT_EQ(QZPersianCal::getGeorgianDate(nowruz5), utf8("۲۴ مارس ۲۰۲۴"));
    // The Gregorian month in its format form, with the ezafe mark.
    EXPECT_EQ(QZPersianCal::getGeorgianDate(at(2024, 1, 1)), utf8("۱ ژانویهٔ ۲۰۲۴"));
}

// ICU's formatter for the same locale, calendar and time zone.
QString icuFormat(const char* locale, const QString& pattern, const QDateTime& moment)
{
    // Builds ICU's formatter from the pattern's UTF-16 units and explicit length. If construction
    // fails, a marker string is returned that no formatter output equals, so the comparison fails
    // visibly.
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat f(icu::UnicodeString(reinterpret_cast<const UChar*>(pattern.utf16()), int32_t(pattern.size())),
                            icu::Locale(locale), status);
    if (U_FAILURE(status))
        return QStringLiteral("<ICU error>");
    // Gives ICU the process's default zone so it reads the epoch milliseconds in the same local
    // time that `QDateTime` used.
    f.adoptTimeZone(icu::TimeZone::createDefault());
    icu::UnicodeString out;
    f.format(UDate(moment.toMSecsSinceEpoch()), out);
    // Copies ICU's UTF-16 buffer into a QString using its length, not a terminator.
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

// The test walks every day from March 2019 to April 2027, covering several Nowruz turns and leap
// years 1399 and 1403. It stops after ten mismatches to keep the output readable.
TEST_F(PersianFormatTest, AgreesWithIcuOnEveryDayOfSeveralYears)
{
    const QString patterns[] = { "d MMMM y", "y/MM/d", "EEEE, MMMM d", "LLLL yyyy", "d", "MMMM", "MM", "y",
                                 "EEEE", "HH:mm:s", "dd MMM yy", "EEEEE", "c", "D", "h:mm a" };
    int failures = 0;
    for (QDate day(2019, 3, 1); day <= QDate(2027, 4, 1) && failures < 10; day = day.addDays(1)) {
        // The hour varies with the day so "HH" and "h:mm a" cover all 24 hours. For example,
        // 2024-03-24 has Julian day 2460394, and 2460394 % 24 = 10, so it is formatted at
        // 10:07:09.
        const QDateTime moment(day, QTime(int(day.toJulianDay() % 24), 7, 9));
        for (const QString& pattern : patterns) {
            const QString ours = formatter(PlatformCalendar::Identifier::Persian, pattern).stringFromDate(moment);
            const QString icu = icuFormat("fa_IR@calendar=persian", pattern, moment);
            if (ours != icu) {
                ++failures;
                ADD_FAILURE() << day.toString(Qt::ISODate).toStdString() << " [" << pattern.toStdString() << "] "
                              << ours.toStdString() << " != ICU " << icu.toStdString();
            }
        }
        // The Gregorian text is checked against ICU running the Gregorian calendar in the same
        // locale.
        const QString gregorian = QZPersianCal::getGeorgianDate(moment);
        const QString icuGregorian = icuFormat("fa_IR@calendar=gregorian", "d MMMM y", moment);
        if (gregorian != icuGregorian) {
            ++failures;
            ADD_FAILURE() << gregorian.toStdString() << " != ICU " << icuGregorian.toStdString();
        }
    }
}

// `persianDateFormatter` returns the same object every time. The last pattern a caller set
// survives to the next call, but the calendar and locale are put back to Persian and fa_IR.
TEST_F(PersianFormatTest, SharedFormatterKeepsItsPatternButNotItsCalendar)
{
    PlatformDateFormatter& shared = QZPersianCal::persianDateFormatter();
    shared.setDateFormat("d MMMM y");
    shared.setDateFormat("y/MM/d");
    shared.setCalendar(PlatformCalendar(PlatformCalendar::Identifier::Gregorian));
    shared.setLocale(QLocale("en_US"));

    PlatformDateFormatter& again = QZPersianCal::persianDateFormatter();
    EXPECT_EQ(&again, &shared);
    EXPECT_EQ(again.dateFormat(), "y/MM/d");
    EXPECT_EQ(again.calendar().identifier(), PlatformCalendar::Identifier::Persian);
    EXPECT_EQ(again.locale().name(), "fa_IR");
    EXPECT_EQ(again.stringFromDate(at(2024, 3, 24)), utf8("۱۴۰۳/۰۱/۵"));
    EXPECT_EQ(&QZPersianCal::persianCalendar(), &QZPersianCal::persianCalendar());
    EXPECT_EQ(QZPersianCal::persianCalendar().identifier(), PlatformCalendar::Identifier::Persian);

    // The standalone weekday list starts on Sunday (index 0) and ends on Saturday (index 6).
    const QStringList weekdays = again.standaloneWeekdaySymbols();
    ASSERT_EQ(weekdays.size(), 7);
    EXPECT_EQ(weekdays[0], utf8("یکشنبه"));  // Sunday first
    EXPECT_EQ(weekdays[6], utf8("شنبه"));
    EXPECT_EQ(again.monthSymbols().first(), utf8("فروردین"));
}

// Weekday numbering runs from 1 for Sunday to 7 for Saturday.
TEST_F(PersianFormatTest, PersianCalendarMovesOfTheMonthScreen)
{
    const PlatformCalendar persian(PlatformCalendar::Identifier::Persian);
    const QDateTime day = at(2024, 3, 24, 15, 30);  // 1403/1/5
    const PlatformCalendar::Components c = persian.components(day);
    EXPECT_EQ(Date(c.year, c.month, c.day), Date(1403, 1, 5));
    EXPECT_EQ(c.weekday, 1);  // Sunday
    EXPECT_EQ(c.hour, 15);
    EXPECT_EQ(persian.weekday(at(2024, 3, 30)), 7);  // Saturday

    // `dateFromComponents` rolls over out-of-range parts. Month 13 becomes the next year's first
    // month, day 0 the previous month's last day, and month 0 the previous year's month 12.
    EXPECT_EQ(persian.dateFromComponents(1403, 1, 1), at(2024, 3, 20));
    EXPECT_EQ(persian.dateFromComponents(1403, 13, 1), at(2025, 3, 21));  // month 13: Farvardin 1404
    EXPECT_EQ(persian.dateFromComponents(1404, 1, 0), at(2025, 3, 20));   // day 0: 30 Esfand 1403
    EXPECT_EQ(persian.dateFromComponents(1403, 0, 1), persian.dateFromComponents(1402, 12, 1));

    // The previous month: minus one year plus eleven months, then its first day.
    const QDateTime farvardin1392 = persian.dateFromComponents(1392, 1, 1);
    // The arguments are years, months and days, in that order. From 1392/1/1, adding -1 year and
    // +11 months is a net of one month back, giving 1391/12/1.
    const QDateTime back = persian.dateByAdding(farvardin1392, -1, 11, 0);
    EXPECT_EQ(persian.dateOf(back), Date(1391, 12, 1));
    // Adding one month to 1392/6/31 clamps the day to 30, since month 7 has 30 days.
    EXPECT_EQ(persian.dateOf(persian.dateByAdding(persian.dateFromComponents(1392, 6, 31), 0, 1, 0)), Date(1392, 7, 30));
    EXPECT_EQ(persian.dateOf(persian.dateByAdding(persian.dateFromComponents(1403, 12, 30), 0, 0, 1)), Date(1404, 1, 1));
    // Adding days keeps the time of day at 15:30.
    EXPECT_EQ(persian.dateByAdding(day, 0, 0, 2).time(), QTime(15, 30));

    // Esfand has 30 days in leap year 1403 and 29 in 1404, so 1403/12/30 is day 366.
    EXPECT_EQ(persian.numberOfDaysInMonth(persian.dateFromComponents(1403, 12, 1)), 30);
    EXPECT_EQ(persian.numberOfDaysInMonth(persian.dateFromComponents(1404, 12, 1)), 29);
    EXPECT_EQ(persian.numberOfDaysInMonth(persian.dateFromComponents(1403, 7, 1)), 30);
    EXPECT_EQ(persian.dayOfYear(persian.dateFromComponents(1403, 12, 30)), 366);

    // The end of day is given to the second: 23:59:59.
    EXPECT_EQ(PlatformCalendar::startOfDay(day), at(2024, 3, 24));
    EXPECT_EQ(PlatformCalendar::endOfDay(day), at(2024, 3, 24, 23, 59, 59));

    const PlatformCalendar gregorian(PlatformCalendar::Identifier::Gregorian);
    EXPECT_EQ(gregorian.dateOf(day), Date(2024, 3, 24));
    // In the Gregorian calendar, one month after 31 January 2024 clamps to 29 February, because
    // 2024 is a leap year.
    EXPECT_EQ(gregorian.dateOf(gregorian.dateByAdding(at(2024, 1, 31), 0, 1, 0)), Date(2024, 2, 29));
    EXPECT_EQ(gregorian.numberOfDaysInMonth(at(2023, 2, 10)), 28);
}

TEST_F(PersianFormatTest, GregorianAndHijriTextsUnderASelectedDay)
{
    // 5 Ramadan 1435 of the observed table is Jalali 1393/4/12, Gregorian 2014/7/3.
    const QDateTime ramadan5 = at(2014, 7, 3, 12);
    // `getGhamariDate` writes a two-digit day with month and year joined without blanks.
    // `getGeorgianAndGhamariDate` puts the Hijri text first, then the Gregorian text with Persian
    // digits.
    EXPECT_EQ(QZPersianCal::getGhamariDate(ramadan5), utf8("05رمضان1435"));
    EXPECT_EQ(QZPersianCal::getGeorgianAndGhamariDate(ramadan5), utf8("5 رمضان 1435، ۳ ژوئیهٔ ۲۰۱۴"));
    EXPECT_EQ(QZPersianCal::getGhamariText(ramadan5), utf8("5 رمضان 1435"));
    // Outside the table the shown Hijri date is the arithmetic one.
    EXPECT_EQ(QZPersianCal::getGeorgianAndGhamariDate(at(2024, 3, 24)), utf8("14 رمضان 1445، ۲۴ مارس ۲۰۲۴"));
    // The day the table and the arithmetic differ: 1 Muharram 1432 against 30 Dhu al-Hijjah 1431.
    EXPECT_EQ(QZPersianCal::getGhamariDate(at(2010, 12, 7)), utf8("01محرم1432"));
    // On this day `getGhamariDate` follows the table while `getGhamariText` gives the arithmetic
    // date, so the two calls disagree by one day.
    EXPECT_EQ(QZPersianCal::getGhamariText(at(2010, 12, 7)), utf8("30 ذي الحجه 1431"));
}

TEST_F(PersianFormatTest, DigitsAndLeapYears)
{
    // Only ASCII digits are mapped. Letters and separators pass through unchanged, and a null
    // string stays null.
    EXPECT_EQ(QZPersianCal::westernToPersianNumbers("1403/01/05 a9"), utf8("۱۴۰۳/۰۱/۰۵ a۹"));
    EXPECT_TRUE(QZPersianCal::westernToPersianNumbers(QString()).isNull());
    // 1399 and 1403 are leap years; 1404 is not.
    EXPECT_TRUE(QZPersianCal::isLeapYear(1403));
    EXPECT_FALSE(QZPersianCal::isLeapYear(1404));
    EXPECT_TRUE(QZPersianCal::isLeapYear(1399));
}

TEST_F(PersianFormatTest, InstanceOperationsWriteTheCurrentMoment)
{
    // The instance methods read "now", so it is fixed at 1403/1/5 09:05:07 before the calendar is
    // made.
    setToday(2024, 3, 24, 9, 5, 7);
    QZPersianCal cal;
    EXPECT_EQ(cal.showPersianFullDate(), utf8("۵ فروردین ۱۴۰۳"));
    EXPECT_EQ(cal.showPersianDateMonth(at(2025, 3, 20)), utf8("۳۰ اسفند ۱۴۰۳"));
    EXPECT_EQ(cal.showPersianDay(), utf8("۵"));
    EXPECT_EQ(cal.showPersianMonthAsName(true), utf8("فروردین"));
    EXPECT_EQ(cal.showPersianMonthAsName(false), utf8("۰۱"));
    EXPECT_EQ(cal.showPersianYear(), utf8("۱۴۰۳"));
    EXPECT_EQ(cal.showPersianWeekName(), utf8("یکشنبه"));
    EXPECT_EQ(cal.iranLocaleTime24h(false), utf8("۰۹:۰۵:۷"));
    EXPECT_TRUE(cal.date(QDateTime(), 5, 1));
    EXPECT_FALSE(cal.date(QDateTime(), 1, 5));

    // `updateLocaleTime` fills `lastLocaleTime` asynchronously. `qWaitFor` processes events until
    // the text appears or the wait runs out.
    cal.updateLocaleTime();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !cal.lastLocaleTime().isEmpty(); }, kComesWithinMs));
    EXPECT_EQ(cal.lastLocaleTime(), utf8("۰۹:۰۵:۷"));
}

}
