// The calendar events: reading the month files (cut records, computed-day
// records, missing months), the month cache and the day cursor, the merge
// order with the computed special days, and the month lists across month and
// year seams and the Esfand of leap and common years.
#include "CalendarFixture.h"

#include "content/EventManager.h"
#include "content/EventSource.h"
#include "content/HolidaySqliteDataSource.h"
#include "content/OrrelLogic.h"
#include "foundation/DateUtils.h"
#include "foundation/QZPersianCal.h"
#include "gen/JsonSource.h"

#include <QFile>
#include <QJsonObject>
#include <QSet>

namespace {

QStringList titles(const QList<EventItem>& events)
{
    QStringList out;
    for (const EventItem& e : events)
        out.append(e.eventTitle());
    return out;
}

// "title@diff" for each item of a month list.
QStringList placed(const QList<EventItem>& events)
{
    QStringList out;
    for (const EventItem& e : events)
        out.append(QStringLiteral("%1@%2").arg(e.eventTitle()).arg(e.diff()));
    return out;
}

QStringList lines(const QString& dayText)
{
    QStringList out = dayText.split(QChar(u'\r'));
    EXPECT_TRUE(out.isEmpty() || out.last().isEmpty()) << "every line ends with a carriage return";
    out.removeLast();
    for (QString& line : out) {
        EXPECT_TRUE(line.startsWith(QStringLiteral("- "))) << line.toStdString();
        line = line.mid(2);
    }
    return out;
}

const QString kQods = QStringLiteral("روز جهاني قدس");
const QString kRaghaeb = QStringLiteral("ليلة الرغائب");
const QString kPlot = QStringLiteral("توطئه سران قريش براي كشتن پيامبر صلّي اللّه عليه و آله (1 هـ ق)");
const QString kMoment = QStringLiteral("لحظه سال تحويل 8 و 44 دقيقه و 27 ثانيه");

} // namespace

using EventFilesTest = CalendarTest;

TEST_F(EventFilesTest, MonthFilesEndWhereTheDataEnds)
{
    const QByteArray two = buildEventMonthFile({ event(3, 4, "first", 2, true), event(3, 9, "second", 5) });
    const QByteArray third = buildEventRecord(event(3, 20, "third", 1));
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList expected;
    };
    const Case cases[] = {
        { "whole", two + third, { "first", "second", "third" } },
        { "empty", QByteArray(), {} },
        // A file cut inside a record is damaged: its month has no events at all.
        { "cut in the day", two + third.left(2), {} },
        { "cut in the title", two + third.left(9), {} },
        { "cut before the special byte", two + third.left(third.size() - 1), {} },
        { "cut in the first record", third.left(5), {} },
        { "computed-day record dropped", two + buildEventRecord(event(3, 10, "kept for a computed day", 1, true, true)) + third,
            { "first", "second", "third" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<EventItem> events = EventSource::readMonthEvents(c.bytes, 3);
        EXPECT_EQ(titles(events), c.expected);
    }
    // Every field of a record as written; the month is the file's.
    const QList<EventItem> events = EventSource::readMonthEvents(two, 7);
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0], EventItem(4, 7, "first", true, 2, false));
    EXPECT_EQ(events[1], EventItem(9, 7, "second", false, 5, false));
}

TEST_F(EventFilesTest, MissingMonthIsEmptyAndTheCacheDropsTheOldestMonth)
{
    writeMonth('i', 1, { event(1, 10, "muharram", 2) });
    writeMonth('i', 2, { event(2, 20, "safar", 2) });
    writeMonth('i', 3, { event(3, 17, "rabi", 2) });
    EventSource source(QLatin1Char('i'), 2);
    EXPECT_TRUE(source.getBufferEvents(5).isEmpty()) << "no e_i_5.bin";
    EXPECT_EQ(source.monthNumbers(), QList<int>({ 5 })) << "a missing month is kept like any other";

    EXPECT_EQ(titles(source.getBufferEvents(1)), QStringList { "muharram" });
    EXPECT_EQ(source.monthNumbers(), QList<int>({ 5, 1 }));
    // A kept month is not read again, even when its file changes.
    writeMonth('i', 1, { event(1, 10, "muharram, rewritten", 2) });
    EXPECT_EQ(titles(source.getBufferEvents(1)), QStringList { "muharram" });
    EXPECT_EQ(titles(source.getBufferEvents(2)), QStringList { "safar" });
    EXPECT_EQ(source.monthNumbers(), QList<int>({ 1, 2 })) << "the oldest (5) went, the others moved down";
    EXPECT_EQ(titles(source.getBufferEvents(3)), QStringList { "rabi" });
    EXPECT_EQ(source.monthNumbers(), QList<int>({ 2, 3 }));
    EXPECT_EQ(titles(source.getBufferEvents(1)), QStringList { "muharram, rewritten" }) << "read anew after it went";

    // A damaged month file is an empty month too, kept like any other, and a
    // day of it has no events.
    const QByteArray whole = buildEventMonthFile({ event(4, 8, "rabi II", 5), event(4, 10, "later", 5) });
    writeBytes('i', 4, whole.left(whole.size() - 3));
    EXPECT_TRUE(source.getBufferEvents(4).isEmpty());
    EXPECT_EQ(source.monthNumbers(), QList<int>({ 1, 4 }));
    EXPECT_TRUE(source.getEvents(Date(1446, 4, 8)).isEmpty());
}

TEST_F(EventFilesTest, DayLookupsAnswerEveryOrderOfDays)
{
    writeMonth('j', 1, { event(1, 1, "a", 2), event(1, 1, "b", 3), event(1, 4, "c", 2), event(1, 13, "d", 2) });
    EventSource source(QLatin1Char('j'), 1);
    struct Query {
        int day;
        QStringList expected;
    };
    const Query queries[] = {
        { 1, { "a", "b" } }, { 2, {} }, { 4, { "c" } }, { 4, { "c" } }, { 13, { "d" } }, { 30, {} }, { 1, { "a", "b" } },
        { 13, { "d" } },
    };
    for (const Query& q : queries)
        EXPECT_EQ(titles(source.getEvents(Date(1403, 1, q.day))), q.expected) << "day " << q.day;
}

TEST(EventMergeTest, PriorityOrderKeepsHijriComputedJalaliGregorianAmongEquals)
{
    const EventItem j1(5, 1, "j1", false, 4, false), j2(5, 1, "j2", false, 1, false);
    const EventItem i1(5, 2, "i1", false, 4, false), i2(5, 2, "i2", false, 2, false);
    const EventItem g1(5, 3, "g1", false, 4, false);
    const EventItem s1(-1, "s1", false, 4, true), s2(-1, "s2", false, 2, true);
    EXPECT_EQ(titles(EventManager::sortEvents({ j1, j2 }, { i1, i2 }, { g1 }, { s1, s2 })),
        QStringList({ "j2", "i2", "s2", "i1", "s1", "j1", "g1" }));

    QList<EventItem> list { EventItem(1, "p1", false, 1, false), EventItem(1, "p3", false, 3, false) };
    EventManager::putEvent(list, EventItem(1, "negative", false, -1, false));
    EventManager::putEvent(list, EventItem(1, "second 1", false, 1, false));
    EventManager::putEvent(list, EventItem(1, "last", false, 9, false));
    EXPECT_EQ(titles(list), QStringList({ "negative", "p1", "second 1", "p3", "last" }));
}

using EventDaysTest = CalendarTest;

// The computed days by their rules, each with the date's own file events where
// the case needs them. Hijri dates are those the app shows: the observed table
// up to 1394, the arithmetic calendar after it.
TEST_F(EventDaysTest, ComputedDaysAndMergedDayText)
{
    // 1389/11/15 is 30 Safar 1432 (observed: Safar 1432 has 30 days) and 4 February 2011.
    writeMonth('i', 2, { event(2, 30, "hijri p4", 4), event(2, 30, "hijri p2", 2, true) });
    writeMonth('j', 11, { event(11, 15, "jalali p4", 4), event(11, 16, "next day", 4) });
    writeMonth('g', 2, { event(2, 4, "gregorian p4", 4) });
    // Ramadan 1445 ends on 1403/1/21 (arithmetic): 1403/1/17 is its last Friday, 1/10 the one before.
    // Rajab 1446 starts on Wednesday 1403/10/12 (1 January 2025): Thursday 10/13 is its second day.
    // Rajab 1445 starts on Friday 1402/10/22: its first Thursday, 10/28, is already its seventh day.
    // Rabi' al-Thani 1446 has 29 days and ends on 1403/8/12; Dhu al-Qa'dah 1445 ends (day 30) on 1403/3/18.
    // Rajab 1445 ends (day 30) on 1402/11/21.
    struct Case {
        const char* what;
        Date date;
        QStringList expected;
    };
    const Case cases[] = {
        { "merged by priority", Date(1389, 11, 15),
            { "شهادت امام رضا علیه‌السلام (۲۰۳ هـ ق)", "hijri p2", "hijri p4", kPlot, "jalali p4", "gregorian p4" } },
        { "nothing at all", Date(1389, 11, 17), {} },
        { "new year moment", Date(1391, 1, 1), { kMoment } },
        { "no moment a year on", Date(1392, 1, 1), {} },
        { "Gregorian year start", Date(1403, 10, 12), { "آغاز سال 2025 ميلادي" } },
        { "Hijri year start", Date(1389, 9, 16), { "آغاز سال 1432 هجري قمري" } },
        { "last Friday of Ramadan", Date(1403, 1, 17), { kQods } },
        { "the Friday before", Date(1403, 1, 10), {} },
        { "Thursday on 2 Rajab", Date(1403, 10, 13), { kRaghaeb } },
        { "Thursday on 7 Rajab", Date(1402, 10, 28), {} },
        { "29 Rabi' al-Thani, then 1 Jumada", Date(1403, 8, 12), { "وفات حضرت موسی مبرقع علیه‌السلام" } },
        { "28 Rabi' al-Thani", Date(1403, 8, 11), {} },
        { "30 Rajab", Date(1402, 11, 21),
            { "وفات حضرت ام‌البنین سلام‌الله‌علیها (۶۴ هـ ق)", "وفات حضرت ام‌کلثوم سلام‌الله‌علیها (۶۱ هـ ق)" } },
        { "30 Dhu al-Qa'dah", Date(1403, 3, 18), { "شهادت امام محمد تقی علیه‌السلام (۲۲۰ هـ ق)" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(lines(EventManager::getInstance().getEvents(c.date)), c.expected);
    }
    EXPECT_EQ(EventManager::getInstance().getEvents(Date(1389, 11, 17)), QString()) << "no events: the empty text";
}

TEST_F(EventDaysTest, ComputedDaysCarryNoDayOrMonth)
{
    const QList<EventItem> special
        = EventManager::getSpecialEvents(Date(1389, 11, 15), Date(2011, 2, 4), Date(1432, 2, 30), 5);
    ASSERT_EQ(special.size(), 2);
    EXPECT_EQ(special[0], EventItem(-1, -1, "شهادت امام رضا علیه‌السلام (۲۰۳ هـ ق)", true, 1, true));
    EXPECT_EQ(special[1], EventItem(-1, -1, kPlot, false, 4, true));
}

TEST_F(EventDaysTest, MonthListsAcrossSeamsAndLeapYears)
{
    writeMonth('j', 12, { event(12, 1, "j first", 5), event(12, 30, "j thirtieth", 5, true) });
    writeMonth('j', 10, { event(10, 30, "yalda+1", 5) });
    // Esfand 1403 (leap, 30 days) runs from 2025-02-19 to 2025-03-20: 20 Sha'ban to 20 Ramadan 1446.
    // Esfand 1404 (29 days) runs from 2026-02-20 to 2026-03-20: 3 Ramadan to 1 Shawwal 1447.
    writeMonth('i', 8, { event(8, 22, "sha'ban 22", 5), event(8, 21, "sha'ban 21", 5) });
    writeMonth('i', 9, { event(9, 20, "ramadan 20", 5), event(9, 3, "ramadan 3", 5) });
    writeMonth('i', 10, { event(10, 1, "fitr", 2, true), event(10, 2, "fitr 2", 2, true) });
    writeMonth('g', 2, { event(2, 19, "feb 19", 6), event(2, 28, "feb 28", 6), event(2, 18, "feb 18", 6) });
    writeMonth('g', 3, { event(3, 1, "mar 1", 6), event(3, 20, "mar 20", 6), event(3, 21, "mar 21", 6) });
    writeMonth('g', 12, { event(12, 25, "christmas", 6) });
    writeMonth('g', 1, { event(1, 5, "jan 5", 6), event(1, 20, "jan 20", 6) });
    writeMonth('i', 11, { event(11, 1, "dhu al-qa'dah 1", 5), event(11, 2, "dhu al-qa'dah 2", 5) });

    struct Case {
        const char* what;
        Date first;
        QStringList expected;
    };
    const Case cases[] = {
        { "Esfand 1403, leap: 30 days", Date(1403, 12, 1),
            { "j first@0", "j thirtieth@29", "sha'ban 21@1", "sha'ban 22@2", "ramadan 3@12", "ramadan 20@29", "feb 19@0", "feb 28@9", "mar 1@10", "mar 20@29" } },
        { "Esfand 1404, common: 29 days", Date(1404, 12, 1),
            { "j first@0", "j thirtieth@29", "ramadan 3@0", "ramadan 20@17", kQods + "@21", "fitr@28", "feb 28@8", "mar 1@9",
                "mar 20@28" } },
        // The computed days are the month's too: the Gregorian year's start and the Thursday of Raghaeb.
        { "Dey 1403 across the Gregorian year", Date(1403, 10, 1),
            { "yalda+1@29", "آغاز سال 2025 ميلادي@11", kRaghaeb + "@12", "christmas@4", "jan 5@15" } },
        // Ordibehesht 1402 runs from 30 Ramadan to 1 Dhu al-Qa'dah 1444: its last day lies in a third Hijri month.
        { "Ordibehesht 1402 over three Hijri months", Date(1402, 2, 1),
            { kQods + "@0", "fitr@1", "fitr 2@2", "dhu al-qa'dah 1@30" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventManager manager = EventManager::getInstance();
        EXPECT_EQ(placed(manager.getEventsArrayOfMonth(c.first)), c.expected);
    }
    EXPECT_TRUE(EventManager::isLeapYear(1403));
    EXPECT_FALSE(EventManager::isLeapYear(1404));
}

// The sample build: every official holiday of 1404 and 1405 is a vacation day
// of the month screen on the day the app's calendars give it (the Hijri ones
// placed by converting back from the Hijri date), and no other day is.
TEST(SampleHolidaysTest, OfficialHolidaysOf1404And1405)
{
    PlatformPaths::instance().setResourcesDir(QStringLiteral(BRINDLE_SAMPLE_DIR));
    const QJsonObject source = readJsonSource(QStringLiteral(BRINDLE_DATA_DIR "/calendar/events.json")).object();
    QSet<QString> expected;
    auto add = [&](const Date& jalali) {
        if (jalali.year() == 1404 || jalali.year() == 1405)
            expected.insert(QStringLiteral("%1/%2/%3").arg(jalali.year()).arg(jalali.month()).arg(jalali.day()));
    };
    for (const CalendarEvent& e : readCalendarEvents(source, QStringLiteral("jalali"))) {
        if (e.holiday)
            add(Date(1404, e.month, e.day)), add(Date(1405, e.month, e.day));
    }
    for (const CalendarEvent& e : readCalendarEvents(source, QStringLiteral("hijri"))) {
        for (int year = 1446; year <= 1448 && e.holiday && !e.special; ++year)
            add(HalvetIslamicDate::islamicToJalali(Date(year, e.month, e.day)));
    }
    // The martyrdom at the end of Safar, a computed day: the day before 1 Rabi' al-Awwal.
    for (int year = 1446; year <= 1448; ++year) {
        const Date g = DateUtils::jalali2Gregorian(HalvetIslamicDate::islamicToJalali(Date(year, 3, 1)));
        const QDate lastOfSafar = QDate(g.year(), g.month(), g.day()).addDays(-1);
        add(DateUtils::gregorian2Jalali(Date(lastOfSafar.year(), lastOfSafar.month(), lastOfSafar.day())));
    }

    QSet<QString> shown;
    HolidaySqliteDataSource dataSource;
    for (int year : { 1404, 1405 }) {
        for (int month = 1; month <= 12; ++month) {
            const OrrelLogic logic(QZPersianCal::persianCalendar().dateFromComponents(year, month, 1));
            dataSource.presentingDatesFrom(logic.fromDate(), logic.toDate(), nullptr);
            for (const QDateTime& day : dataSource.markedVacationDatesFrom(logic.fromDate(), logic.toDate())) {
                const Date jalali = QZPersianCal::persianCalendar().dateOf(day);
                shown.insert(QStringLiteral("%1/%2/%3").arg(jalali.year()).arg(jalali.month()).arg(jalali.day()));
            }
        }
    }
    QStringList missing = (expected - shown).values(), extra = (shown - expected).values();
    missing.sort();
    extra.sort();
    EXPECT_TRUE(missing.isEmpty()) << missing.join(' ').toStdString();
    EXPECT_TRUE(extra.isEmpty()) << extra.join(' ').toStdString();
    // Two that everyone knows: Eid al-Fitr 1446 on 11 Farvardin 1404 (31 March 2025), Ashura 1447 on 15 Tir 1404.
    EXPECT_TRUE(shown.contains(QStringLiteral("1404/1/11")));
    EXPECT_TRUE(shown.contains(QStringLiteral("1404/4/15")));
    PlatformPaths::instance().reset();
    HalvetIslamicDate::reset();
}
