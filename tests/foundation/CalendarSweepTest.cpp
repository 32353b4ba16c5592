// Day-by-day sweeps of the calendars: every day of Gregorian 1900-2100
// through the Jalali conversions (checked against ICU's Persian calendar) and
// through the arithmetic Hijri calendar (checked against ICU's civil Islamic
// calendar wherever the shown Hijri date is the arithmetic one), and the
// 1772 days of the observed Hijri table.

#include "DateTestSupport.h"

#include "foundation/DateUtils.h"
#include "foundation/HalvetIslamicDate.h"
#include "foundation/IslamicYearMonthManager.h"
#include "foundation/PersianCalendar.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <memory>

namespace {

const QDate kFirstDay(1900, 1, 1);
const QDate kLastDay(2100, 12, 31);
// Jalali first and last days of the observed Hijri table. The table test below shows that
// kLastTableDay is forwardDays(kEpoch, 1771), so the table covers 1772 days, and inObservedTable
// counts exactly these.
const Date kEpoch(1389, 9, 16);
const Date kLastTableDay(1394, 7, 21);

// An ICU calendar in GMT, so that whole days map to whole UDates.
class IcuCalendar {
public:
    explicit IcuCalendar(const char* locale)
    {
        UErrorCode status = U_ZERO_ERROR;
        // createInstance adopts the time zone it is given, so it gets a clone of ICU's shared GMT
        // zone. On failure the calendar is dropped and isValid turns false. Each test asserts
        // isValid first because dateOf and monthLength use the calendar without a check.
        m_calendar.reset(icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), icu::Locale(locale), status));
        if (U_FAILURE(status))
            m_calendar.reset();
    }

    bool isValid() const { return m_calendar != nullptr; }

    // The year, month (1-based) and day of a Gregorian day.
    Date dateOf(QDate day)
    {
        UErrorCode status = U_ZERO_ERROR;
        // Julian day 2440588 is 1970-01-01, where ICU's UDate is zero, so in GMT a day's midnight
        // is its offset in days from there times U_MILLIS_PER_DAY.
        m_calendar->setTime(UDate(day.toJulianDay() - 2440588) * U_MILLIS_PER_DAY, status);
        // UCAL_MONTH counts from 0, hence the +1. The extended year is used so that the year does
        // not depend on an era. A failed read gives (-1, -1, -1), which equals no real date, so
        // the caller's comparison fails.
        const Date date(m_calendar->get(UCAL_EXTENDED_YEAR, status), m_calendar->get(UCAL_MONTH, status) + 1,
                        m_calendar->get(UCAL_DATE, status));
        return U_SUCCESS(status) ? date : Date(-1, -1, -1);
    }

    // The number of days in the month of a Gregorian day.
    int monthLength(QDate day)
    {
        UErrorCode status = U_ZERO_ERROR;
        m_calendar->setTime(UDate(day.toJulianDay() - 2440588) * U_MILLIS_PER_DAY, status);
        // getActualMaximum of the day field is the length of the month that holds the time just
        // set.
        return m_calendar->getActualMaximum(UCAL_DATE, status);
    }

private:
    std::unique_ptr<icu::Calendar> m_calendar;
};

// True for Jalali dates from kEpoch through kLastTableDay inclusive, the days whose Hijri date
// comes from the table rather than from arithmetic.
bool inObservedTable(const Date& jalali)
{
    return jalali.compareTo(kEpoch) >= 0 && jalali.compareTo(kLastTableDay) <= 0;
}

using CalendarSweepTest = DateStateTest;

TEST_F(CalendarSweepTest, JalaliConversionsAgreeWithIcuEveryDay)
{
    IcuCalendar persian("fa_IR@calendar=persian");
    ASSERT_TRUE(persian.isValid());
    int failures = 0;
    qint64 days = 0;
    // Starts one day before kFirstDay so that the consecutive-day check below also holds on the
    // first pass.
    Date previous = DateUtils::gregorian2Jalali(dateOf(kFirstDay.addDays(-1)));
    // The loop stops after ten reported days so one broken rule does not flood the output. days
    // counts the passes, so the final count check also fails if the sweep stopped early.
    for (QDate day = kFirstDay; day <= kLastDay && failures < 10; day = day.addDays(1), ++days) {
        const Date gregorian = dateOf(day);
        const Date jalali = DateUtils::gregorian2Jalali(gregorian);
        const Date expected = persian.dateOf(day);
        const int monthLength = PersianCalendar::getMonthDaysNum(jalali.year(), jalali.month());
        const int icuMonthLength = persian.monthLength(day);
        bool ok = true;
        ok &= jalali == expected;
        ok &= DateUtils::jalali2Gregorian(jalali) == gregorian;
        // Consecutive days: the next day of the month, or day 1 of the next month.
        ok &= DateUtils::forwardDays(previous, 1) == jalali;
        ok &= jalali.day() >= 1 && jalali.day() <= monthLength && monthLength == icuMonthLength;
        // Qt numbers Monday 1 to Sunday 7, so (dayOfWeek + 1) % 7 gives Saturday 0 (6 + 1 = 7,
        // then 0), Sunday 1 and Friday 6, which is the numbering getWeekDay must match.
        ok &= PersianCalendar::getWeekDay(jalali) == (day.dayOfWeek() + 1) % 7;
        if (!ok) {
            ++failures;
            ADD_FAILURE() << day.toString(Qt::ISODate).toStdString() << ": got " << jalali.description().toStdString()
                          << " in a month of " << monthLength << " days, ICU " << expected.description().toStdString()
                          << " in a month of " << icuMonthLength;
        }
        // Kept for the next day's forwardDays check.
        previous = jalali;
    }
    EXPECT_EQ(days, kFirstDay.daysTo(kLastDay) + 1);
}

TEST_F(CalendarSweepTest, DayDifferencesFollowTheDayCount)
{
    const Date origin = DateUtils::gregorian2Jalali(dateOf(kFirstDay));
    int failures = 0;
    // Every 37th day is checked (n = 0, 37, 74, ...). Since 37 is not a multiple of 7, the samples
    // fall on changing weekdays. minus must give n in both argument orders, so it is a distance
    // without sign.
    for (qint64 n = 0; kFirstDay.addDays(n) <= kLastDay && failures < 10; n += 37) {
        const Date jalali = DateUtils::gregorian2Jalali(dateOf(kFirstDay.addDays(n)));
        if (PersianCalendar::minus(jalali, origin) != n || PersianCalendar::minus(origin, jalali) != n
            || DateUtils::forwardDays(origin, int(n)) != jalali) {
            ++failures;
            ADD_FAILURE() << "day " << n << " (" << jalali.description().toStdString() << ")";
        }
    }
}

TEST_F(CalendarSweepTest, ArithmeticHijriAgreesWithIcuCivilOutsideTheTable)
{
    IcuCalendar civil("en@calendar=islamic-civil");
    ASSERT_TRUE(civil.isValid());
    int failures = 0;
    int arithmeticDays = 0;
    for (QDate day = kFirstDay; day <= kLastDay && failures < 10; day = day.addDays(1)) {
        const Date gregorian = dateOf(day);
        const Date jalali = DateUtils::gregorian2Jalali(gregorian);
        // Table days are skipped because their Hijri dates are observed and need not match ICU's
        // arithmetic calendar.
        if (inObservedTable(jalali))
            continue;
        ++arithmeticDays;
        const Date expected = civil.dateOf(day);
        const Date shown = DateUtils::jalaliToIslamic(jalali);
        // Hijri dates of the table's years lead back into the table instead.
        const bool invertible = shown.year() < 1432 || shown.year() > 1436;
        // Three paths must all give ICU's date: straight from Gregorian, via Jalali, and the
        // Jalali formula.
        const bool ok = DateUtils::gregorian2Islamic(gregorian) == expected && shown == expected
            && DateUtils::jalaliToIslamicFurmala(jalali) == expected
            && (!invertible || HalvetIslamicDate::islamicToJalali(shown) == jalali);
        if (!ok) {
            ++failures;
            ADD_FAILURE() << day.toString(Qt::ISODate).toStdString() << ": shown " << shown.description().toStdString()
                          << ", ICU " << expected.description().toStdString();
        }
    }
    // All 1772 table days lie inside 1900-2100, so the arithmetic days are the whole range less
    // 1772.
    EXPECT_EQ(arithmeticDays, kFirstDay.daysTo(kLastDay) + 1 - 1772);
}

TEST_F(CalendarSweepTest, ObservedTableWalksTheMonthLengths)
{
    const IslamicYearMonthManager manager;
    // The table holds five years, whose lengths 355 + 355 + 354 + 355 + 353 sum to 1772, the
    // table's day count.
    ASSERT_EQ(manager.items().size(), 5);
    const int yearLengths[] = { 355, 355, 354, 355, 353 };
    // dayIndex runs on across months and years, so each Hijri day is checked at its offset from
    // kEpoch. For example, day 1 of month 2 of 1432 sits at the offset equal to month 1's length.
    int dayIndex = 0;
    for (int y = 0; y < manager.items().size(); ++y) {
        const IslamicYearMonthCounts& record = manager.items()[y];
        EXPECT_EQ(record.year(), 1432 + y);
        int yearLength = 0;
        for (int m = 0; m < 12; ++m) {
            const int length = record.dayNumbers()[m];
            yearLength += length;
            for (int d = 1; d <= length; ++d, ++dayIndex) {
                const Date jalali = DateUtils::forwardDays(kEpoch, dayIndex);
                const Date hijri(record.year(), m + 1, d);
                // Each table day is checked in both directions, and isIslamicLastMonthDay must be
                // true exactly on the month's last day.
                ASSERT_EQ(HalvetIslamicDate::minus(jalali, kEpoch), dayIndex);
                ASSERT_EQ(DateUtils::jalaliToIslamic(jalali), hijri) << "day " << dayIndex;
                ASSERT_EQ(HalvetIslamicDate::islamicToJalali(hijri), jalali) << "day " << dayIndex;
                ASSERT_EQ(HalvetIslamicDate::isIslamicLastMonthDay(jalali, hijri), d == length) << "day " << dayIndex;
                ASSERT_TRUE(HalvetIslamicDate::jalali2IslamicIsDefined(jalali));
            }
        }
        EXPECT_EQ(yearLength, yearLengths[y]);
    }
    EXPECT_EQ(dayIndex, 1772);
    EXPECT_EQ(DateUtils::forwardDays(kEpoch, 1771), kLastTableDay);
    // The day after the table's last day and the day before kEpoch must both fall outside the
    // table.
    EXPECT_FALSE(HalvetIslamicDate::jalali2IslamicIsDefined(DateUtils::forwardDays(kEpoch, 1772)));
    EXPECT_FALSE(HalvetIslamicDate::jalali2IslamicIsDefined(Date(1389, 9, 15)));
}

TEST_F(CalendarSweepTest, LastMonthDayOutsideTheTableFollowsTheNextDay)
{
    int failures = 0;
    // Outside the table, a Hijri day is the last of its month exactly when the next day's Hijri
    // date is day 1; this is checked on every day of 1990-2040.
    for (QDate day(1990, 1, 1); day <= QDate(2040, 12, 31) && failures < 10; day = day.addDays(1)) {
        const Date jalali = DateUtils::gregorian2Jalali(dateOf(day));
        if (inObservedTable(jalali))
            continue;
        const Date hijri = DateUtils::jalaliToIslamic(jalali);
        const Date nextHijri = DateUtils::jalaliToIslamic(DateUtils::gregorian2Jalali(dateOf(day.addDays(1))));
        if (HalvetIslamicDate::isIslamicLastMonthDay(jalali, hijri) != (nextHijri.day() == 1)) {
            ++failures;
            ADD_FAILURE() << day.toString(Qt::ISODate).toStdString();
        }
    }
}

}
