// The reference values of the date values and calendar arithmetic: the
// conversions, the leap rule (a year is leap exactly when the conversions
// give it a 30 Esfand), stepping, normalisation, differences, weekdays, the
// texts of Date and ZeltoTime, and the clock-driven "today" operations.

#include "DateTestSupport.h"

#include "foundation/DateUtils.h"
#include "foundation/FrameworkCalendarTime.h"
#include "foundation/HalvetIslamicDate.h"
#include "foundation/IslamicDate.h"
#include "foundation/IslamicYearMonthManager.h"
#include "foundation/PersianCalendar.h"
#include "foundation/UtilsCalendarTime.h"
#include "foundation/ZeltoTime.h"

#include <limits>

namespace {

QString text(const Date& date)
{
    return date.description();
}

QString text(bool answer)
{
    return answer ? "YES" : "NO";
}

QString text(int number)
{
    return QString::number(number);
}

QString corrected(Date date)
{
    const int status = PersianCalendar::correctDate(date);
    return date.description() + " " + QString::number(status);
}

// Every documented reference value in one table. Leap years follow the
// conversions: 1403 is leap and 1404 is not.
TEST(DateReferenceTest, ReferenceValues)
{
    const Date epoch(1389, 9, 16);
    struct Row {
        const char* what;
        QString got;
        const char* expected;
    };
    const Row rows[] = {
        { "gregorian2Jalali 2010/12/7", text(DateUtils::gregorian2Jalali({ 2010, 12, 7 })), "1389/09/16" },
        { "jalali2Gregorian 1389/9/16", text(DateUtils::jalali2Gregorian({ 1389, 9, 16 })), "2010/12/07" },
        { "gregorian2Jalali 2017/3/21", text(DateUtils::gregorian2Jalali({ 2017, 3, 21 })), "1396/01/01" },
        { "gregorian2Jalali 2000/2/29", text(DateUtils::gregorian2Jalali({ 2000, 2, 29 })), "1378/12/10" },
        { "jalali2Gregorian 1378/12/10", text(DateUtils::jalali2Gregorian({ 1378, 12, 10 })), "2000/02/29" },
        { "gregorian2Islamic 2010/12/7", text(DateUtils::gregorian2Islamic({ 2010, 12, 7 })), "1431/12/30" },
        { "gregorian2Islamic 622/7/16", text(DateUtils::gregorian2Islamic({ 622, 7, 16 })), "1/01/01" },
        { "isLeapYear 1403", text(DateUtils::isLeapYear(1403)), "YES" },
        { "isLeapYear 1404", text(DateUtils::isLeapYear(1404)), "NO" },
        { "isLeapYear 1387", text(DateUtils::isLeapYear(1387)), "YES" },
        { "isLeapYear 1391", text(DateUtils::isLeapYear(1391)), "YES" },
        { "isLeapYear 1395", text(DateUtils::isLeapYear(1395)), "YES" },
        { "isLeapYear 1399", text(DateUtils::isLeapYear(1399)), "YES" },
        { "isLeapYear 1408", text(DateUtils::isLeapYear(1408)), "YES" },
        { "forwardDays 1392/12/29 +1", text(DateUtils::forwardDays({ 1392, 12, 29 }, 1)), "1393/01/01" },
        { "forwardDays 1391/12/29 +1", text(DateUtils::forwardDays({ 1391, 12, 29 }, 1)), "1391/12/30" },
        { "forwardDays 1392/6/31 +1", text(DateUtils::forwardDays({ 1392, 6, 31 }, 1)), "1392/07/01" },
        { "forwardDays 1392/1/1 +365", text(DateUtils::forwardDays({ 1392, 1, 1 }, 365)), "1393/01/01" },
        { "forwardDays 1392/1/1 +0", text(DateUtils::forwardDays({ 1392, 1, 1 }, 0)), "1392/01/01" },
        { "forwardDays 1392/1/1 -3", text(DateUtils::forwardDays({ 1392, 1, 1 }, -3)), "1392/01/01" },
        { "correctDate 1392/13/5", corrected({ 1392, 13, 5 }), "1393/01/05 0" },
        { "correctDate 1392/1/0", corrected({ 1392, 1, 0 }), "1391/12/30 -1" },
        { "correctDate 1392/6/32", corrected({ 1392, 6, 32 }), "1392/07/01 1" },
        { "correctDate 1392/12/30", corrected({ 1392, 12, 30 }), "1393/01/01 1" },
        { "correctDate 1391/12/30", corrected({ 1391, 12, 30 }), "1391/12/30 0" },
        { "minus 1392/1/1 1391/1/1", text(PersianCalendar::minus({ 1392, 1, 1 }, { 1391, 1, 1 })), "366" },
        { "minus 1391/1/1 1392/1/1", text(PersianCalendar::minus({ 1391, 1, 1 }, { 1392, 1, 1 })), "366" },
        { "minus 1394/7/21 1389/9/16", text(PersianCalendar::minus({ 1394, 7, 21 }, epoch)), "1771" },
        { "Date 1392/1/5", Date(1392, 1, 5).description(), "1392/01/05" },
        { "year99 1392", Date(1392, 1, 5).year99(), "92" },
        { "year99 1400", Date(1400, 1, 5).year99(), "1400" },
        { "ZeltoTime 8:5", ZeltoTime(8, 5).description(), "08:05" },
        { "ZeltoTime()", ZeltoTime().description(), "08:00" },
        { "isValidDate 1392/12/31", text(DateUtils::isValidDate("1392/12/31")), "YES" },
        { "isValidDate 1392/13/1", text(DateUtils::isValidDate("1392/13/1")), "NO" },
        { "isValidDate 0/1/1", text(DateUtils::isValidDate("0/1/1")), "NO" },
        { "isValidDate 1392/1", text(DateUtils::isValidDate("1392/1")), "NO" },
        { "jalaliToIslamic 1389/9/16", text(DateUtils::jalaliToIslamic(epoch)), "1432/01/01" },
        { "jalaliToIslamic 1389/10/15", text(DateUtils::jalaliToIslamic({ 1389, 10, 15 })), "1432/01/30" },
        { "jalaliToIslamic 1389/10/16", text(DateUtils::jalaliToIslamic({ 1389, 10, 16 })), "1432/02/01" },
        { "jalaliToIslamic 1394/7/21", text(DateUtils::jalaliToIslamic({ 1394, 7, 21 })), "1436/12/30" },
        { "jalaliToIslamic 1394/7/22", text(DateUtils::jalaliToIslamic({ 1394, 7, 22 })), "1436/12/30" },
        { "jalaliToIslamic 1389/9/15", text(DateUtils::jalaliToIslamic({ 1389, 9, 15 })), "1431/12/29" },
        { "jalaliToIslamic 1405/9/20", text(DateUtils::jalaliToIslamic({ 1405, 9, 20 })), "1448/07/01" },
        { "Hijri minus 1389/9/15 epoch", text(HalvetIslamicDate::minus({ 1389, 9, 15 }, epoch)), "-1" },
        { "Hijri minus epoch epoch", text(HalvetIslamicDate::minus(epoch, epoch)), "0" },
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.got, row.expected) << row.what;
}

TEST(DateUtilsTest, ConversionsAroundLeapYearsAndRangeEnds)
{
    struct Conversion {
        Date gregorian;
        Date jalali;
    };
    const Conversion conversions[] = {
        { { 2015, 10, 13 }, { 1394, 7, 21 } },
        { { 2026, 12, 11 }, { 1405, 9, 20 } },
        { { 2025, 3, 20 }, { 1403, 12, 30 } },
        { { 2025, 3, 21 }, { 1404, 1, 1 } },
        { { 2026, 3, 20 }, { 1404, 12, 29 } },
        { { 2026, 3, 21 }, { 1405, 1, 1 } },
        { { 1900, 1, 1 }, { 1278, 10, 11 } },
        { { 2100, 12, 31 }, { 1479, 10, 10 } },
    };
    for (const Conversion& c : conversions) {
        EXPECT_EQ(DateUtils::gregorian2Jalali(c.gregorian), c.jalali) << c.gregorian.description().toStdString();
        EXPECT_EQ(DateUtils::jalali2Gregorian(c.jalali), c.gregorian) << c.jalali.description().toStdString();
    }
    EXPECT_EQ(DateUtils::gregorian2Islamic(Date(2015, 10, 14)), Date(1436, 12, 30));
    EXPECT_EQ(DateUtils::gregorian2Islamic(Date(2026, 12, 11)), Date(1448, 7, 1));
    // Nonsense in, arithmetic out: no crash on months or days outside their ranges.
    EXPECT_EQ(DateUtils::jalali2Gregorian(Date(1392, 40, -3)), DateUtils::jalali2Gregorian(Date(1392, 13, -3)));
    DateUtils::gregorian2Jalali(Date(std::numeric_limits<int>::max(), -7, std::numeric_limits<int>::min()));
    DateUtils::gregorian2Islamic(Date(std::numeric_limits<int>::min(), 99, 99));
}

TEST(DateUtilsTest, LeapYearsAreTheYearsWithA30Esfand)
{
    struct Leap {
        int year;
        bool leap;
    };
    const Leap years[] = {
        { 1387, true }, { 1391, true }, { 1392, false }, { 1400, false },
        { 1403, true }, { 1404, false }, { 1436, true }, { 1437, false }, { 1469, true }, { 1470, false },
    };
    for (const Leap& y : years) {
        EXPECT_EQ(DateUtils::isLeapYear(y.year), y.leap) << y.year;
        EXPECT_EQ(PersianCalendar::isLeapYear(y.year), y.leap) << y.year;
        EXPECT_EQ(PersianCalendar::getMonthDaysNum(y.year, 12), y.leap ? 30 : 29) << y.year;
        // 30 Esfand exists exactly when it is not the same day as 1 Farvardin.
        EXPECT_EQ(DateUtils::jalali2Gregorian(Date(y.year, 12, 30)) != DateUtils::jalali2Gregorian(Date(y.year + 1, 1, 1)),
                  y.leap) << y.year;
    }
}

TEST(DateUtilsTest, ForwardDaysSteps)
{
    struct Step {
        Date from;
        int days;
        Date to;
    };
    const Step steps[] = {
        { { 1403, 12, 29 }, 1, { 1403, 12, 30 } },
        { { 1404, 12, 29 }, 1, { 1405, 1, 1 } },
        { { 1389, 9, 16 }, 1771, { 1394, 7, 21 } },
        // A day past its month's end moves to the next month's first day.
        { { 1392, 7, 31 }, 1, { 1392, 8, 1 } },
        { { 1392, 7, 31 }, 2, { 1392, 8, 2 } },
        { { 1300, 1, 1 }, 36524, { 1399, 12, 30 } },
    };
    for (const Step& s : steps)
        EXPECT_EQ(DateUtils::forwardDays(s.from, s.days), s.to) << s.from.description().toStdString() << " + " << s.days;
}

TEST(DateUtilsTest, ForwardDaysAgreesWithTheConversionsOverLongSpans)
{
    const Date start(1350, 1, 1);
    const Date startGregorian = DateUtils::jalali2Gregorian(start);
    const QDate origin(startGregorian.year(), startGregorian.month(), startGregorian.day());
    for (int n : { 1, 29, 31, 366, 1000, 12053, 40000 })
        EXPECT_EQ(DateUtils::forwardDays(start, n), DateUtils::gregorian2Jalali(dateOf(origin.addDays(n)))) << n;
}

TEST(HalvetIslamicDateTest, IsIslamicLastMonthDay)
{
    struct Case {
        Date jalali;
        Date hijri;
        bool last;
    };
    const Case cases[] = {
        { { 1389, 10, 13 }, { 1432, 1, 28 }, false },
        { { 1389, 10, 14 }, { 1432, 1, 29 }, false },  // Muharram 1432 has 30 days
        { { 1389, 10, 15 }, { 1432, 1, 30 }, true },
        { { 1389, 12, 14 }, { 1432, 3, 29 }, true },   // Rabi al-Awwal 1432 has 29
        { { 1394, 7, 20 }, { 1436, 12, 29 }, false },
        // Outside the table, by the arithmetic calendar.
        { { 1405, 9, 19 }, { 1448, 6, 29 }, true },
        { { 1405, 8, 19 }, { 1448, 5, 29 }, false },
        { { 1405, 8, 20 }, { 1448, 5, 30 }, true },
        // Only the Hijri day counts below 29 and at 30.
        { { 1400, 1, 1 }, { 1442, 8, 30 }, true },
        { { 1400, 1, 1 }, { 1442, 8, 1 }, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(HalvetIslamicDate::isIslamicLastMonthDay(c.jalali, c.hijri), c.last) << c.jalali.description().toStdString();
}

TEST(HalvetIslamicDateTest, IslamicToJalaliAndYearLookup)
{
    EXPECT_EQ(HalvetIslamicDate::islamicToJalali(Date(1432, 1, 1)), Date(1389, 9, 16));
    EXPECT_EQ(HalvetIslamicDate::islamicToJalali(Date(1436, 12, 30)), Date(1394, 7, 21));
    EXPECT_EQ(HalvetIslamicDate::islamicToJalali(Date(1448, 7, 1)), Date(1405, 9, 20));
    EXPECT_EQ(HalvetIslamicDate::islamicToJalali(Date(1431, 12, 29)), Date(1389, 9, 15));

    const IslamicYearMonthManager manager;
    for (int year = 1432; year <= 1436; ++year) {
        ASSERT_NE(manager.getYearMonth(year), nullptr) << year;
        EXPECT_EQ(manager.getYearMonth(year)->year(), year);
    }
    EXPECT_EQ(manager.getYearMonth(1431), nullptr);
    EXPECT_EQ(manager.getYearMonth(1437), nullptr);
}

TEST(PersianCalendarTest, CorrectDateNormalisesOneStep)
{
    struct Case {
        Date in;
        Date out;
        int status;
    };
    const Case cases[] = {
        { { 1403, 12, 30 }, { 1403, 12, 30 }, 0 },
        { { 1404, 12, 30 }, { 1405, 1, 1 }, 1 },
        { { 1405, 1, 0 }, { 1404, 12, 29 }, -1 },
        { { 1392, 8, 0 }, { 1392, 7, 30 }, -1 },
        { { 1392, 7, 31 }, { 1392, 8, 1 }, 1 },
        // Month 0 is Esfand of the year before.
        { { 1392, 0, 5 }, { 1391, 12, 5 }, 0 },
        // One step only: further out stays out.
        { { 1392, 1, 70 }, { 1392, 2, 39 }, 1 },
    };
    for (const Case& c : cases) {
        Date d = c.in;
        EXPECT_EQ(PersianCalendar::correctDate(d), c.status) << c.in.description().toStdString();
        EXPECT_EQ(d, c.out) << c.in.description().toStdString();
    }
}

TEST(PersianCalendarTest, MinusAndDayNumbers)
{
    struct Case {
        Date a;
        Date b;
        int days;
    };
    const Case cases[] = {
        { { 1389, 9, 16 }, { 1394, 7, 21 }, 1771 },
        { { 1404, 1, 1 }, { 1403, 1, 1 }, 366 },
        { { 1405, 1, 1 }, { 1404, 1, 1 }, 365 },
        { { 1392, 5, 5 }, { 1392, 5, 5 }, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PersianCalendar::minus(c.a, c.b), c.days) << c.a.description().toStdString() << " - " << c.b.description().toStdString();

    EXPECT_EQ(PersianCalendar::getDayNumber(Date(1392, 1, 1)), 1);
    EXPECT_EQ(PersianCalendar::getDayNumber(Date(1392, 7, 1)), 187);
    EXPECT_EQ(PersianCalendar::getDayNumber(12, 30), 366);
    EXPECT_EQ(PersianCalendar::getMonthDaysNum(1392, 6), 31);
    EXPECT_EQ(PersianCalendar::getMonthDaysNum(1392, 7), 30);
    EXPECT_EQ(PersianCalendar::getMonthDaysNum(1392, 13), 29);
}

TEST(DateUtilsTest, IsBetweenInMonthCountsFromTheFirstBound)
{
    const Date from(1392, 12, 25);
    const Date to(1393, 1, 5);
    EXPECT_EQ(DateUtils::isBetweenInMonth(Date(1392, 12, 25), from, to), 0);
    EXPECT_EQ(DateUtils::isBetweenInMonth(Date(1393, 1, 1), from, to), 5);
    EXPECT_EQ(DateUtils::isBetweenInMonth(Date(1393, 1, 5), from, to), 9);
    EXPECT_EQ(DateUtils::isBetweenInMonth(Date(1393, 1, 6), from, to), -1);
    EXPECT_EQ(DateUtils::isBetweenInMonth(Date(1392, 12, 24), from, to), -1);
}

TEST(DateUtilsTest, IsValidDateAndCorrectDateFormat)
{
    struct Case {
        QString text;
        bool valid;
        QString corrected;
    };
    const Case cases[] = {
        { "1392/12/31", true, "1392/12/31" },  // month lengths play no part
        { "1392/1/5", true, "1392/01/05" },
        { "1392/13/1", false, "1392/13/01" },
        { "0/1/1", false, "0/01/01" },
        { "1392/1", false, "" },
        { "1392/0/1", false, "1392/00/01" },
        { "1392/1/32", false, "1392/01/32" },
        { "1392/1/0", false, "1392/01/00" },
        { "abc/1/1", false, "0/01/01" },
        { " 1392/02/03/extra", true, "1392/02/03" },
        { "1392x/2y/3z", true, "1392/02/03" },
        { "", false, "" },
        { QString(), false, "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateUtils::isValidDate(c.text), c.valid) << c.text.toStdString();
        EXPECT_EQ(DateUtils::correctDateFormat(c.text), c.corrected) << c.text.toStdString();
    }
    EXPECT_FALSE(DateUtils::correctDateFormat("1/2").isNull());
}

TEST(DateUtilsTest, IntPartAndGetDateTime)
{
    EXPECT_EQ(DateUtils::intPart(3.9f), 3);
    EXPECT_EQ(DateUtils::intPart(-3.9f), -3);
    EXPECT_EQ(DateUtils::intPart(1e20f), 2147483520);
    EXPECT_EQ(DateUtils::intPart(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(DateUtils::getDateTime(Date(1392, 1, 1), ZeltoTime()), 1);
}

TEST(DateUtilsTest, NameTablesAfterInitial)
{
    DateUtils names;
    EXPECT_TRUE(names.jMonths().isEmpty());
    EXPECT_EQ(names.BaseYear(), 0);
    names.initial();
    EXPECT_EQ(names.BaseYear(), 1390);
    EXPECT_FALSE(names.limitOneYear());
    EXPECT_FALSE(names.ramadanFlag());
    EXPECT_EQ(names.jWeekDays().size(), 7);
    EXPECT_EQ(names.gWeekDays().size(), 7);
    for (const QStringList* table : { &names.gMonthsEng(), &names.gMonths(), &names.iMonths(), &names.jMonths() })
        EXPECT_EQ(table->size(), 12);
    EXPECT_EQ(names.gMonthsEng().first(), "Jan");
    EXPECT_EQ(names.gWeekDays().first(), "Sun");
    EXPECT_EQ(names.jWeekDays()[3], QString::fromUtf8("سه‌شنبه"));
    EXPECT_EQ(names.jWeekDays()[3][2], QChar(0x200C)) << "a zero-width non-joiner, not a blank";
    EXPECT_EQ(names.iMonths()[8], QString::fromUtf8("رمضان"));
    EXPECT_EQ(names.iMonths()[2], QString::fromUtf8("ربيع الاول"));
    // Hijri names carry the Arabic yeh, the others the Persian one.
    EXPECT_TRUE(names.iMonths()[2].contains(QChar(0x064A)));
    EXPECT_TRUE(names.jMonths()[1].contains(QChar(0x06CC)));
    EXPECT_FALSE(names.jMonths().join("").contains(QChar(0x064A)));
    EXPECT_EQ(names.jMonths().last(), QString::fromUtf8("اسفند"));
    EXPECT_EQ(names.gMonths()[6], QString::fromUtf8("جولای"));
}

TEST(DateTextTest, DescriptionAndTwoDigitTexts)
{
    struct Case {
        Date date;
        const char* description;
        const char* year99;
    };
    const Case cases[] = {
        { { 1392, 1, 5 }, "1392/01/05", "92" },
        { { 1305, 11, 30 }, "1305/11/30", "5" },
        { { 1400, 10, 9 }, "1400/10/09", "1400" },
        { { 1300, 1, 1 }, "1300/01/01", "1300" },
        { { 1301, 1, 1 }, "1301/01/01", "1" },
        { { 1399, 1, 1 }, "1399/01/01", "99" },
        { { 1436, 12, 30 }, "1436/12/30", "1436" },
        { { 7, 1, 1 }, "7/01/01", "7" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.date.description(), c.description);
        EXPECT_EQ(c.date.year99(), c.year99);
    }
    EXPECT_EQ(Date(1392, 3, 4).month99(), "03");
    EXPECT_EQ(Date(1392, 3, 4).day99(), "04");
    EXPECT_EQ(Date(1392, 12, 31).month99(), "12");
}

TEST(DateTextTest, InitDateFromText)
{
    struct Case {
        QString text;
        Date date;
    };
    const Case cases[] = {
        { "1392/1/5", { 1392, 1, 5 } },
        { "1392/01/05", { 1392, 1, 5 } },
        { "1392/x/5", { 1392, 0, 5 } },
        { "1392/7", { 1392, 7, 0 } },
        { "1392", { 1392, 0, 0 } },
        { "", { 0, 0, 0 } },
        { QString(), { 0, 0, 0 } },
        { "1392/2/3/4", { 1392, 2, 3 } },
        { "-5/2/3", { -5, 2, 3 } },
    };
    for (const Case& c : cases) {
        Date d(9, 9, 9);
        d.initDate(c.text);
        EXPECT_EQ(d, c.date) << c.text.toStdString();
    }
}

TEST(DateTextTest, CompareAndCopies)
{
    EXPECT_EQ(Date(1392, 1, 1).compareTo(Date(1392, 1, 1)), 0);
    EXPECT_EQ(Date(1392, 1, 2).compareTo(Date(1392, 1, 1)), 1);
    EXPECT_EQ(Date(1391, 12, 29).compareTo(Date(1392, 1, 1)), -1);
    EXPECT_EQ(Date(1392, 2, 1).compareTo(Date(1392, 1, 31)), 1);
    const Date source(1392, 4, 5);
    EXPECT_EQ(Date(&source), source);
    EXPECT_EQ(Date(static_cast<const Date*>(nullptr)), Date(0, 1, 1));
    EXPECT_EQ(Date(), Date(0, 0, 0));
}

TEST(ZeltoTimeTest, TextsAndDifferences)
{
    EXPECT_EQ(ZeltoTime(8, 5).description(), "08:05");
    EXPECT_EQ(ZeltoTime().description(), "08:00");
    EXPECT_EQ(ZeltoTime(14, 30, 59).description(), "14:30");
    EXPECT_EQ(ZeltoTime(static_cast<const ZeltoTime*>(nullptr)), ZeltoTime(8, 0, 0));
    const ZeltoTime noon(12, 0, 0);
    EXPECT_EQ(ZeltoTime(&noon), noon);
    EXPECT_EQ(ZeltoTime(9, 30, 10).minusInSeconds(ZeltoTime(8, 0, 50)), 5400.0);
    EXPECT_EQ(ZeltoTime(8, 0).minusInSeconds(ZeltoTime(9, 1)), -3660.0);
    EXPECT_EQ(ZeltoTime(8, 0, 1).compareTo(ZeltoTime(8, 0, 0)), 1);
    EXPECT_EQ(ZeltoTime(7, 59).compareTo(ZeltoTime(8, 0)), -1);
    EXPECT_EQ(ZeltoTime(8, 0).compareTo(ZeltoTime(8, 0)), 0);
    EXPECT_EQ(ZeltoTime().toStringWithSeconds(), "");
    EXPECT_FALSE(ZeltoTime().toStringWithSeconds().isNull());
    ZeltoTime t(5, 6, 7);
    t.initWithStrTime("10:20:30");
    EXPECT_EQ(t, ZeltoTime(0, 0, 0));
}

TEST(DeadTimeClassesTest, KeepNothing)
{
    const framework::calendar::Time fromText(QStringLiteral("10:30"));
    EXPECT_EQ(fromText.hour(), 0);
    EXPECT_EQ(fromText.minute(), 0);
    EXPECT_EQ(framework::calendar::Time(10, 30, 5).second(), 0);
    EXPECT_EQ(fromText.description(), "");
    EXPECT_EQ(fromText.compareTo(fromText), -1);
    EXPECT_EQ(fromText.minusInSeconds(fromText), -1.0);
    utils::calendar::Time other(3, 4);
    EXPECT_EQ(other.hour(), 0);
    other.setHour(7);
    EXPECT_EQ(other.hour(), 7);
    EXPECT_EQ(utils::calendar::Time(&other).hour(), 0);
    EXPECT_EQ(other.toStringCompact(), "");
}

using TodayTest = DateStateTest;

TEST_F(TodayTest, TodayFollowsTheClock)
{
    EXPECT_EQ(GregorianDate::getToday(), Date(0, 0, 0));
    setToday(2024, 3, 24, 9, 5, 7);
    EXPECT_EQ(GregorianDate::getToday(), Date(0, 0, 0)) << "the kept day is read only by initial";
    EXPECT_EQ(PersianCalendar::getToday(), Date(1403, 1, 5));
    EXPECT_EQ(GregorianDate::getToday(), Date(2024, 3, 24));
    EXPECT_EQ(GregorianDate::getTodayWeekDay(), 1);  // Sunday
    EXPECT_EQ(GregorianDate::todayYear(), 2024);
    EXPECT_EQ(GregorianDate::todayMonth(), 3);
    EXPECT_EQ(GregorianDate::todayDay(), 24);
    EXPECT_EQ(GregorianDate::getTodayMiliseconds(), 9 * 3600000 + 5 * 60000 + 7000);
    EXPECT_EQ(IslamicDate::getToday(), DateUtils::gregorian2Islamic(Date(2024, 3, 24)));

    Date today;
    today.initDate();
    EXPECT_EQ(today, Date(1403, 1, 5));

    setToday(2024, 3, 30);
    EXPECT_EQ(GregorianDate::getTodayWeekDay(), 7);  // Saturday
    EXPECT_EQ(PersianCalendar::getToday(), Date(1403, 1, 11));
}

TEST_F(TodayTest, WeekdaysCountFromSaturday)
{
    setToday(2024, 3, 30);  // a Saturday
    const Date saturday = PersianCalendar::getToday();
    EXPECT_EQ(PersianCalendar::getWeekDay(saturday), 0);
    EXPECT_EQ(PersianCalendar::getWeekDay(DateUtils::gregorian2Jalali(Date(2024, 3, 29))), 6);
    setToday(2024, 3, 29, 0, 0, 1);  // just after midnight on a Friday
    EXPECT_EQ(PersianCalendar::getWeekDay(PersianCalendar::getToday()), 6);

    struct Case {
        Date jalali;
        int weekday;
    };
    const Case cases[] = {
        { { 1389, 9, 16 }, 3 },    // Tuesday
        { { 1403, 1, 1 }, 4 },     // Wednesday
        { { 1403, 12, 30 }, 5 },   // Thursday
        { { 1404, 1, 1 }, 6 },     // Friday
        { { 1278, 10, 11 }, 2 },   // Monday 1900/1/1
        { { 979, 1, 1 }, 2 },      // Monday, the first day of the count
    };
    for (const Case& c : cases)
        EXPECT_EQ(PersianCalendar::getWeekDay(c.jalali), c.weekday) << c.jalali.description().toStdString();
    EXPECT_EQ(PersianCalendar::getFirstDayOfMonth(1403, 1), 4);
}

TEST_F(TodayTest, CreateDateByIndexIsTheDayOfTheCurrentYear)
{
    setToday(2024, 6, 1);  // 1403
    EXPECT_EQ(PersianCalendar::createDateByIndex(1), Date(1403, 1, 1));
    EXPECT_EQ(PersianCalendar::createDateByIndex(31), Date(1403, 1, 31));
    EXPECT_EQ(PersianCalendar::createDateByIndex(32), Date(1403, 2, 1));
    EXPECT_EQ(PersianCalendar::createDateByIndex(186), Date(1403, 6, 31));
    EXPECT_EQ(PersianCalendar::createDateByIndex(187), Date(1403, 7, 1));
    EXPECT_EQ(PersianCalendar::createDateByIndex(366), Date(1403, 12, 30));
    for (int index : { 1, 45, 186, 200, 366 })
        EXPECT_EQ(PersianCalendar::getDayNumber(PersianCalendar::createDateByIndex(index)), index);
}

TEST_F(TodayTest, RamadanIsTodaysShownHijriMonth)
{
    setToday(2024, 3, 24);  // 14 Ramadan 1445
    EXPECT_TRUE(DateUtils::ramadan());
    setToday(2024, 5, 1);
    EXPECT_FALSE(DateUtils::ramadan());
}

}
