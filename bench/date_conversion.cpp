// Gregorian -> Jalali and Jalali -> Gregorian for every day of 1900-2100:
// DateUtils against ICU's Persian calendar (icu::Calendar set/get), on the
// same days in the same run. Both sides start from year, month and day
// fields and end with year, month and day fields, and before anything is
// measured both convert every day once: the program aborts at the first day
// on which they differ. At the end it prints the days per second of each and
// the ratio DateUtils / ICU.

#include "foundation/Date.h"
#include "foundation/DateUtils.h"

#include "support/PeerRatioReporter.h"

#include <QDate>

#include <benchmark/benchmark.h>
#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct Days {
    std::vector<Date> gregorian;
    std::vector<Date> jalali;
};

const Days& allDays()
{
    static const Days days = [] {
        Days d;
        for (QDate day(1900, 1, 1); day <= QDate(2100, 12, 31); day = day.addDays(1)) {
            d.gregorian.emplace_back(day.year(), day.month(), day.day());
            d.jalali.push_back(DateUtils::gregorian2Jalali(d.gregorian.back()));
        }
        return d;
    }();
    return days;
}

std::unique_ptr<icu::Calendar> icuCalendar(const char* locale)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), icu::Locale(locale), status));
    if (U_FAILURE(status))
        return nullptr;
    return calendar;
}

// Moves fields from one ICU calendar to another through the shared instant.
Date icuConvert(icu::Calendar& from, icu::Calendar& to, const Date& date)
{
    UErrorCode status = U_ZERO_ERROR;
    from.clear();
    from.set(date.year(), date.month() - 1, date.day());
    to.setTime(from.getTime(status), status);
    return Date(to.get(UCAL_EXTENDED_YEAR, status), to.get(UCAL_MONTH, status) + 1, to.get(UCAL_DATE, status));
}

// Aborts, naming the day, when the two sides convert a day differently.
void checkSameDays()
{
    auto gregorian = icuCalendar("en@calendar=gregorian");
    auto persian = icuCalendar("fa_IR@calendar=persian");
    if (!gregorian || !persian)
        return; // BM_Icu says so
    const Days& days = allDays();
    for (size_t i = 0; i < days.gregorian.size(); ++i) {
        const Date& day = days.gregorian[i];
        const Date& jalali = days.jalali[i];
        const Date icuJalali = icuConvert(*gregorian, *persian, day);
        const Date back = DateUtils::jalali2Gregorian(jalali);
        const Date icuBack = icuConvert(*persian, *gregorian, jalali);
        if (icuJalali != jalali || icuBack != back) {
            std::fprintf(stderr, "%04d-%02d-%02d: DateUtils %d/%d/%d and back %04d-%02d-%02d, ICU %d/%d/%d and back %04d-%02d-%02d\n",
                day.year(), day.month(), day.day(), jalali.year(), jalali.month(), jalali.day(), back.year(), back.month(),
                back.day(), icuJalali.year(), icuJalali.month(), icuJalali.day(), icuBack.year(), icuBack.month(), icuBack.day());
            std::abort();
        }
    }
}

using Conversion = Date (*)(const Date&);

// One direction over every day of `from`; ICU goes through its two calendars.
void BM_DateUtils(benchmark::State& state, std::vector<Date> Days::*from, Conversion convert)
{
    const std::vector<Date>& days = allDays().*from;
    for (auto _ : state) {
        for (const Date& day : days)
            benchmark::DoNotOptimize(convert(day));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(days.size()));
}

void BM_Icu(benchmark::State& state, std::vector<Date> Days::*from, bool toPersian)
{
    const std::vector<Date>& days = allDays().*from;
    auto gregorian = icuCalendar("en@calendar=gregorian");
    auto persian = icuCalendar("fa_IR@calendar=persian");
    if (!gregorian || !persian) {
        state.SkipWithError("ICU calendars unavailable");
        return;
    }
    icu::Calendar& source = toPersian ? *gregorian : *persian;
    icu::Calendar& target = toPersian ? *persian : *gregorian;
    for (auto _ : state) {
        for (const Date& day : days)
            benchmark::DoNotOptimize(icuConvert(source, target, day));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(days.size()));
}

BENCHMARK_CAPTURE(BM_DateUtils, GregorianToJalali, &Days::gregorian, &DateUtils::gregorian2Jalali)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Icu, GregorianToJalali, &Days::gregorian, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DateUtils, JalaliToGregorian, &Days::jalali, &DateUtils::jalali2Gregorian)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Icu, JalaliToGregorian, &Days::jalali, false)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    checkSameDays();
    PeerRatioReporter reporter;
    return reporter.run(argc, argv, [&] {
        reporter.printRatio("Gregorian -> Jalali", { "BM_DateUtils/GregorianToJalali", "DateUtils" },
            { "BM_Icu/GregorianToJalali", "ICU" });
        reporter.printRatio("Jalali -> Gregorian", { "BM_DateUtils/JalaliToGregorian", "DateUtils" },
            { "BM_Icu/JalaliToGregorian", "ICU" });
    });
}
