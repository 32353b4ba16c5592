// Gregorian -> Jalali and Jalali -> Gregorian for every day of 1900-2100:
// DateUtils against ICU's Persian calendar (icu::Calendar set/get), on the
// same days in the same run. Both sides start from year, month and day
// fields and end with year, month and day fields. At the end it prints the
// days per second of each and the ratio DateUtils / ICU.

#include "foundation/Date.h"
#include "foundation/DateUtils.h"

#include <QDate>

#include <benchmark/benchmark.h>
#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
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

void BM_DateUtils_GregorianToJalali(benchmark::State& state)
{
    const Days& days = allDays();
    for (auto _ : state) {
        for (const Date& g : days.gregorian)
            benchmark::DoNotOptimize(DateUtils::gregorian2Jalali(g));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(days.gregorian.size()));
}

void BM_Icu_GregorianToJalali(benchmark::State& state)
{
    const Days& days = allDays();
    auto gregorian = icuCalendar("en@calendar=gregorian");
    auto persian = icuCalendar("fa_IR@calendar=persian");
    if (!gregorian || !persian) {
        state.SkipWithError("ICU calendars unavailable");
        return;
    }
    for (auto _ : state) {
        for (const Date& g : days.gregorian)
            benchmark::DoNotOptimize(icuConvert(*gregorian, *persian, g));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(days.gregorian.size()));
}

void BM_DateUtils_JalaliToGregorian(benchmark::State& state)
{
    const Days& days = allDays();
    for (auto _ : state) {
        for (const Date& j : days.jalali)
            benchmark::DoNotOptimize(DateUtils::jalali2Gregorian(j));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(days.jalali.size()));
}

void BM_Icu_JalaliToGregorian(benchmark::State& state)
{
    const Days& days = allDays();
    auto gregorian = icuCalendar("en@calendar=gregorian");
    auto persian = icuCalendar("fa_IR@calendar=persian");
    if (!gregorian || !persian) {
        state.SkipWithError("ICU calendars unavailable");
        return;
    }
    for (auto _ : state) {
        for (const Date& j : days.jalali)
            benchmark::DoNotOptimize(icuConvert(*persian, *gregorian, j));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(days.jalali.size()));
}

BENCHMARK(BM_DateUtils_GregorianToJalali)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Icu_GregorianToJalali)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DateUtils_JalaliToGregorian)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Icu_JalaliToGregorian)->Unit(benchmark::kMillisecond);

// Keeps the days per second of every run for the closing summary.
class RateReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto rate = run.counters.find("items_per_second");
            if (!run.error_occurred && rate != run.counters.end())
                m_rates[run.benchmark_name()] = rate->second.value;
        }
    }

    void printSummary() const
    {
        printLine("Gregorian -> Jalali", "BM_DateUtils_GregorianToJalali", "BM_Icu_GregorianToJalali");
        printLine("Jalali -> Gregorian", "BM_DateUtils_JalaliToGregorian", "BM_Icu_JalaliToGregorian");
    }

private:
    void printLine(const char* what, const std::string& ours, const std::string& icu) const
    {
        const auto a = m_rates.find(ours);
        const auto b = m_rates.find(icu);
        if (a == m_rates.end() || b == m_rates.end() || b->second <= 0) {
            std::printf("%s: not measured\n", what);
            return;
        }
        std::printf("%s: DateUtils %.0f days/s, ICU %.0f days/s, ratio DateUtils/ICU %.2f\n", what, a->second,
                    b->second, a->second / b->second);
    }

    std::map<std::string, double> m_rates;
};

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    return 0;
}
