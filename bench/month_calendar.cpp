// The month calendar of a whole year (1404): for each month the visible weeks
// (OrrelLogic), the month's events read from the sample build's files and
// placed on their days (HolidaySqliteDataSource over EventManager), and the
// days marked as having events and as holidays. The peer builds the same year
// with ICU's calendars doing the calendar work: the Persian calendar gives
// each month's first weekday, length and visible days, the islamic-civil and
// Gregorian calendars the Hijri and Gregorian date of each day of the month;
// it reads the same event files through the same reader and marks the same
// days (checked before the runs). Both run in the time zone of the sample
// city (Asia/Tehran) unless TZ names another. The last line is the time
// ratio ours / ICU.

#include "content/EventSource.h"
#include "content/HolidaySqliteDataSource.h"
#include "content/OrrelDate.h"
#include "content/OrrelLogic.h"
#include "foundation/QZPersianCal.h"
#include "platform/PlatformPaths.h"

#include "support/PeerRatioReporter.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <cstdio>
#include <tuple>
#include <memory>
#include <set>
#include <utility>

namespace {

constexpr int kYear = 1404;

constexpr double kDay = 86400000.0;

// The marked and the vacation days of each month, as "month/day" numbers month * 100 + day.
struct Marks {
    std::set<int> marked;
    std::set<int> vacation;
    bool operator==(const Marks& other) const = default;
};

Marks oursForYear()
{
    Marks marks;
    OrrelLogic logic(QZPersianCal::persianCalendar().dateFromComponents(kYear, 1, 1));
    HolidaySqliteDataSource dataSource;
    for (int month = 1; month <= 12; ++month) {
        if (month > 1)
            logic.advanceToFollowingMonth();
        dataSource.presentingDatesFrom(logic.fromDate(), logic.toDate(), nullptr);
        for (const QDateTime& day : dataSource.markedDatesFrom(logic.fromDate(), logic.toDate())) {
            const OrrelDate date = OrrelDate::dateFromNSDate(day);
            marks.marked.insert(date.month() * 100 + date.day());
        }
        for (const QDateTime& day : dataSource.markedVacationDatesFrom(logic.fromDate(), logic.toDate())) {
            const OrrelDate date = OrrelDate::dateFromNSDate(day);
            marks.vacation.insert(date.month() * 100 + date.day());
        }
    }
    return marks;
}

void BM_MonthCalendar(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(oursForYear());
}

std::unique_ptr<icu::Calendar> icuCalendar(const char* locale)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(icu::TimeZone::createDefault(), icu::Locale(locale), status));
    return U_FAILURE(status) ? nullptr : std::move(calendar);
}

struct IcuCalendars {
    std::unique_ptr<icu::Calendar> persian = icuCalendar("fa_IR@calendar=persian");
    std::unique_ptr<icu::Calendar> gregorian = icuCalendar("en@calendar=gregorian");
    std::unique_ptr<icu::Calendar> hijri = icuCalendar("ar@calendar=islamic-civil");
    bool ok() const { return persian && gregorian && hijri; }
};

// Year, month (1-12) and day of a moment in an ICU calendar.
std::tuple<int, int, int> fieldsAt(icu::Calendar& calendar, UDate moment, UErrorCode& status)
{
    calendar.setTime(moment, status);
    return { calendar.get(UCAL_EXTENDED_YEAR, status), calendar.get(UCAL_MONTH, status) + 1,
        calendar.get(UCAL_DATE, status) };
}

// The days the calendar computes rather than reads: the first day of the
// Gregorian and of the Hijri year, the last day of four Hijri months (the
// one of Safar an official holiday), the last Friday of Ramadan and the
// first Thursday of Rajab.
// The Gregorian calendar stands at the moment, whose Hijri month and day and
// Gregorian month and day are given.
void markComputedDays(IcuCalendars& icu, UDate moment, int im, int id, int gm, int gd, int key, Marks& marks,
    UErrorCode& status)
{
    const int weekday = icu.gregorian->get(UCAL_DAY_OF_WEEK, status);
    const int nextHijriMonth = std::get<1>(fieldsAt(*icu.hijri, moment + kDay, status));
    const bool lastOfMonth = nextHijriMonth != im;
    bool marked = (gm == 1 && gd == 1) || (im == 1 && id == 1);
    if (lastOfMonth && (im == 2 || im == 4 || im == 7 || im == 11)) {
        marked = true;
        if (im == 2)
            marks.vacation.insert(key);
    }
    if (im == 9 && weekday == UCAL_FRIDAY && std::get<1>(fieldsAt(*icu.hijri, moment + 7 * kDay, status)) == 10)
        marked = true;
    if (im == 7 && weekday == UCAL_THURSDAY && id <= 6)
        marked = true;
    if (marked)
        marks.marked.insert(key);
}

Marks icuForYear(IcuCalendars& icu)
{
    Marks marks;
    UErrorCode status = U_ZERO_ERROR;
    for (int month = 1; month <= 12; ++month) {
        icu.persian->clear();
        icu.persian->set(kYear, month - 1, 1, 12, 0);
        const UDate first = icu.persian->getTime(status);
        const int leading = icu.persian->get(UCAL_DAY_OF_WEEK, status);
        const int length = icu.persian->getActualMaximum(UCAL_DAY_OF_MONTH, status);
        const int trailing = 7 - (leading + length) % 7;
        for (int day = -leading; day < length + trailing; ++day)
            benchmark::DoNotOptimize(fieldsAt(*icu.persian, first + day * kDay, status));

        // The same files, read the same way: this month's Jalali file, two Hijri and two Gregorian months.
        const auto [hYear, hMonth, hDay] = fieldsAt(*icu.hijri, first, status);
        const auto [gYear, gMonth, gDay] = fieldsAt(*icu.gregorian, first, status);
        const QList<EventItem> jEvents = EventSource(QLatin1Char('j'), 1).getBufferEvents(month);
        const QList<EventItem> iEvents = EventSource(QLatin1Char('i'), 2).getBufferEvents(hMonth)
            + EventSource(QLatin1Char('i'), 2).getBufferEvents(hMonth % 12 + 1);
        const QList<EventItem> gEvents = EventSource(QLatin1Char('g'), 2).getBufferEvents(gMonth)
            + EventSource(QLatin1Char('g'), 2).getBufferEvents(gMonth % 12 + 1);
        auto mark = [&](const EventItem& event, int index) {
            const int key = month * 100 + index + 1;
            marks.marked.insert(key);
            if (event.isHoliday())
                marks.vacation.insert(key);
        };
        for (const EventItem& event : jEvents) {
            if (event.day() <= length)
                mark(event, event.day() - 1);
        }
        for (int index = 0; index < length; ++index) {
            const UDate moment = first + index * kDay;
            const auto [iy, im, id] = fieldsAt(*icu.hijri, moment, status);
            const auto [gy, gm, gd] = fieldsAt(*icu.gregorian, moment, status);
            for (const EventItem& event : iEvents) {
                if (event.month() == im && event.day() == id)
                    mark(event, index);
            }
            for (const EventItem& event : gEvents) {
                if (event.month() == gm && event.day() == gd)
                    mark(event, index);
            }
            markComputedDays(icu, moment, im, id, gm, gd, month * 100 + index + 1, marks, status);
        }
    }
    if (U_FAILURE(status))
        std::fprintf(stderr, "ICU failed: %s\n", u_errorName(status));
    return marks;
}

void BM_IcuMonthCalendar(benchmark::State& state)
{
    IcuCalendars icu;
    if (!icu.ok()) {
        state.SkipWithError("ICU calendars unavailable");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(icuForYear(icu));
}

BENCHMARK(BM_MonthCalendar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IcuMonthCalendar)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // One zone for both sides, read once: the calendar of a user in the sample city.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", "Asia/Tehran");
    QCoreApplication app(argc, argv);
    PlatformPaths::instance().setResourcesDir(QStringLiteral(BRINDLE_SAMPLE_DIR));
    // Both sides must mark the same days, or the comparison means nothing.
    IcuCalendars icu;
    if (icu.ok() && !(oursForYear() == icuForYear(icu))) {
        std::fprintf(stderr, "the two sides mark different days\n");
        return 1;
    }
    PeerRatioReporter reporter;
    return reporter.run(argc, argv, [&] {
        reporter.printRatio("month calendar, a year of months", { "BM_MonthCalendar", "grid, events and marks" },
            { "BM_IcuMonthCalendar", "ICU calendars" });
    });
}
