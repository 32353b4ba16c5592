// The month calendar: the visible weeks of a month, the placing of days on the
// right-to-left grid, and the screen driven offscreen with real clicks on the
// sample build's events (arrows, neighbouring days, slides, Today, event rows).
#include "CalendarFixture.h"

#include "content/HolidayAppDelegate.h"
#include "content/HolidaySqliteDataSource.h"
#include "content/HolidaysDetailViewController.h"
#include "content/OrrelDate.h"
#include "content/OrrelGridView.h"
#include "content/OrrelLogic.h"
#include "content/OrrelMonthView.h"
#include "content/OrrelTileView.h"
#include "content/OrrelView.h"
#include "content/OrrelViewController.h"
#include "content/PersianDateMoves.h"
#include "foundation/DateUtils.h"
#include "foundation/QZPersianCal.h"
#include "gen/CalendarImagesGenerator.h"
#include "gen/JsonSource.h"
#include "pages/UITableView.h"
#include "pages/UITableViewCell.h"
#include "platform/DeviceInfo.h"
#include "platform/PersianFonts.h"
#include "platform/UIButton.h"
#include "platform/UILabel.h"
#include "platform/UINavigationController.h"
#include "support/Waits.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTest>

#include <time.h>

namespace {

QDateTime persianDay(int year, int month, int day, int hour = 0)
{
    return QZPersianCal::persianCalendar().dateFromComponents(year, month, day, hour);
}

QString text(const OrrelDate& date)
{
    return QStringLiteral("%1/%2/%3").arg(date.year()).arg(date.month()).arg(date.day());
}

} // namespace

// Weekdays from the real calendar: 1403/1/1 was Wednesday 20 March 2024,
// 1403/2/1 Saturday 20 April 2024, 1403/9/1 Thursday 21 November 2024,
// 1404/4/1 Sunday 22 June 2025, 1404/12/1 Friday 20 February 2026.
TEST(OrrelLogicTest, VisibleWeeksOfAMonth)
{
    struct Case {
        const char* what;
        int year, month;
        int leading, days, trailing;
        const char* firstVisible;
        const char* lastVisible;
    };
    const Case cases[] = {
        { "starts on Saturday: a whole week before", 1403, 2, 7, 31, 4, "1403/1/25", "1403/3/4" },
        { "starts on Sunday: one day before", 1404, 4, 1, 31, 3, "1404/3/31", "1404/5/3" },
        { "31 days from Wednesday: a whole week after", 1403, 1, 4, 31, 7, "1402/12/26", "1403/2/7" },
        { "30 days from Thursday: a whole week after", 1403, 9, 5, 30, 7, "1403/8/26", "1403/10/7" },
        { "Esfand of a leap year", 1403, 12, 4, 30, 1, "1403/11/27", "1404/1/1" },
        { "Esfand of a common year", 1404, 12, 6, 29, 7, "1404/11/25", "1405/1/7" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const OrrelLogic logic(persianDay(c.year, c.month, 17, 15));
        EXPECT_EQ(logic.numberOfDaysInPreviousPartialWeek(), c.leading);
        EXPECT_EQ(logic.daysInFinalWeekOfPreviousMonth().size(), c.leading);
        EXPECT_EQ(logic.daysInSelectedMonth().size(), c.days);
        EXPECT_EQ(logic.daysInFirstWeekOfFollowingMonth().size(), c.trailing);
        EXPECT_EQ(text(logic.daysInFinalWeekOfPreviousMonth().first()), QString::fromLatin1(c.firstVisible));
        EXPECT_EQ(text(logic.daysInFirstWeekOfFollowingMonth().last()), QString::fromLatin1(c.lastVisible));
        // The range runs over the visible days, whole weeks of them.
        const qsizetype visible = logic.daysInFinalWeekOfPreviousMonth().size() + logic.daysInSelectedMonth().size()
            + logic.daysInFirstWeekOfFollowingMonth().size();
        EXPECT_EQ(logic.fromDate().date().daysTo(logic.toDate().date()) + 1, visible);
        EXPECT_TRUE(visible == 35 || visible == 42) << visible;
        EXPECT_EQ(logic.baseDate(), persianDay(c.year, c.month, 1));
        EXPECT_EQ(OrrelDate::dateFromNSDate(logic.fromDate()), logic.daysInFinalWeekOfPreviousMonth().first());
        EXPECT_EQ(logic.fromDate().time(), QTime(0, 0));
        EXPECT_EQ(OrrelDate::dateFromNSDate(logic.toDate()), logic.daysInFirstWeekOfFollowingMonth().last());
        EXPECT_EQ(logic.toDate().time(), QTime(23, 59, 59));
    }
}

TEST(OrrelLogicTest, MovesBetweenMonthsAndYears)
{
    OrrelLogic logic(persianDay(1403, 1, 12, 9));
    EXPECT_EQ(logic.selectedMonthNameAndYear(), QStringLiteral("فروردین ۱۴۰۳"));
    QStringList titles;
    QObject::connect(&logic, &OrrelLogic::selectedMonthNameAndYearChanged, [&](const QString& t) { titles.append(t); });
    logic.retreatToPreviousMonth();
    EXPECT_EQ(OrrelDate::dateFromNSDate(logic.baseDate()), OrrelDate(1, 12, 1402));
    logic.advanceToFollowingMonth();
    logic.advanceToFollowingMonth();
    EXPECT_EQ(OrrelDate::dateFromNSDate(logic.baseDate()), OrrelDate(1, 2, 1403));
    EXPECT_EQ(titles, QStringList({ "اسفند ۱۴۰۲", "فروردین ۱۴۰۳", "اردیبهشت ۱۴۰۳" }));
}

TEST(OrrelLogicTest, DateMovesOnThePersianCalendar)
{
    const QDateTime moment = persianDay(1403, 1, 15, 17);
    EXPECT_EQ(PersianDateMoves::cc_dateByMovingToFirstDayOfThePreviousMonth(moment), persianDay(1402, 12, 1));
    EXPECT_EQ(PersianDateMoves::cc_dateByMovingToFirstDayOfTheFollowingMonth(persianDay(1403, 12, 30, 8)),
        persianDay(1404, 1, 1));
    EXPECT_EQ(PersianDateMoves::cc_dateByMovingToFirstDayOfTheMonth(moment), persianDay(1403, 1, 1));
    EXPECT_EQ(PersianDateMoves::cc_dateByMovingToBeginningOfDay(moment), persianDay(1403, 1, 15));
    EXPECT_EQ(PersianDateMoves::cc_dateByMovingToEndOfDay(moment).time(), QTime(23, 59, 59));
    EXPECT_EQ(PersianDateMoves::cc_weekday(moment), 4) << "Wednesday, 3 April 2024";
    EXPECT_EQ(PersianDateMoves::cc_numberOfDaysInMonth(persianDay(1404, 12, 3)), 29);
    EXPECT_EQ(PersianDateMoves::cc_numberOfDaysInMonth(persianDay(1403, 12, 3)), 30);
}

TEST(OrrelDateTest, ComparesByYearMonthAndDay)
{
    EXPECT_EQ(OrrelDate(29, 12, 1391).compare(OrrelDate(1, 1, 1392)), -1);
    EXPECT_EQ(OrrelDate(1, 1, 1392).compare(OrrelDate(29, 12, 1391)), 1);
    EXPECT_EQ(OrrelDate(5, 7, 1403).compare(OrrelDate(5, 7, 1403)), 0);
    EXPECT_FALSE(OrrelDate(5, 7, 1403).isEqual(OrrelDate(5, 8, 1403)));
    EXPECT_EQ(OrrelDate(5, 7, 1403).description(), QStringLiteral("7/5/1403"));
    EXPECT_EQ(OrrelDate::dateFromNSDate(OrrelDate(30, 12, 1403).NSDate()), OrrelDate(30, 12, 1403));
    EXPECT_EQ(OrrelDate(30, 12, 1403).NSDate().date(), QDate(2025, 3, 20));
}

TEST(OrrelViewTest, AViewWithoutItsDelegateOrLogicIsRefused)
{
    OrrelLogic logic(persianDay(1403, 1, 1));
    try {
        OrrelView view(QRectF(0, 0, 320, 480), nullptr, &logic);
        ADD_FAILURE() << "built without a delegate";
    } catch (const std::invalid_argument& refused) {
        EXPECT_STREQ(refused.what(), "Incomplete initializer: OrrelView must be initialized with a delegate and a "
                                     "OrrelLogic. Use the initWithFrame:delegate:logic: method.");
    }
}

// The n-th date of a month's run fills the rows from the top, each row from
// the right: the week starts with Saturday in the rightmost column.
TEST(OrrelMonthViewTest, DaysRunRightToLeftFromTheTop)
{
    const int expected[] = { 6, 5, 4, 3, 2, 1, 0, 13, 12, 7, 20, 41, 35 };
    const int n[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 13, 14, 35, 41 };
    for (size_t i = 0; i < std::size(n); ++i)
        EXPECT_EQ(OrrelMonthView::tileIndexForDate(n[i]), expected[i]) << "date " << n[i];

    const OrrelLogic logic(persianDay(1403, 2, 10));
    OrrelMonthView month(QRectF(0, 0, 322, 0));
    month.showDates(logic.daysInSelectedMonth(), logic.daysInFinalWeekOfPreviousMonth(),
        logic.daysInFirstWeekOfFollowingMonth());
    const QList<OrrelTileView*>& tiles = month.tiles();
    // Ordibehesht 1403 starts on a Saturday: the first row is Farvardin's last week.
    EXPECT_EQ(text(*tiles[6]->date()), QStringLiteral("1403/1/25"));
    EXPECT_TRUE(tiles[6]->belongsToAdjacentMonth());
    EXPECT_EQ(text(*tiles[0]->date()), QStringLiteral("1403/1/31"));
    EXPECT_EQ(text(*tiles[13]->date()), QStringLiteral("1403/2/1")) << "day 1 in the rightmost column of the second row";
    EXPECT_EQ(tiles[13]->frame().x(), 6 * 46);
    EXPECT_EQ(tiles[13]->frame().y(), 44);
    EXPECT_EQ(month.firstTileOfMonth(), tiles[13]);
    EXPECT_EQ(month.tileForDate(OrrelDate(7, 2, 1403)), tiles[7]) << "Friday, leftmost";
    EXPECT_EQ(month.numWeeks(), 6u);
    EXPECT_EQ(month.frameHeight(), 6 * 44 + 1);

    // Marks go by date: only the tiles of the listed days.
    month.markTilesForDates({ OrrelDate(1, 2, 1403), OrrelDate(12, 2, 1403) });
    month.markTilesForVacationDates({ OrrelDate(12, 2, 1403) });
    int marked = 0;
    for (OrrelTileView* tile : tiles)
        marked += tile->isMarked() ? 1 : 0;
    EXPECT_EQ(marked, 2);
    EXPECT_TRUE(month.tileForDate(OrrelDate(12, 2, 1403))->isVacated());
    EXPECT_FALSE(month.tileForDate(OrrelDate(1, 2, 1403))->isVacated());
}

// The screen on the sample build's events, today being 12 Farvardin 1403
// (31 March 2024): the Islamic Republic Day and, in the Hijri calendar that
// the app shows, 21 Ramadan 1445.
class MonthScreenTest : public CalendarTest {
protected:
    void SetUp() override
    {
        CalendarTest::SetUp();
        generateCalendarEvents(readJsonSource(QStringLiteral(BRINDLE_DATA_DIR "/calendar/events.json")).object(),
            resources.path());
        generateCalendarImages(resources.path());
        setNow(2024, 3, 31);
        window.resize(320, 480);
        controller = new OrrelViewController(Clock::now(), &nav);
        controller->setTitle(QStringLiteral(""));
        delegate.setOrrel(controller);
        delegate.setNavController(&nav);
        delegate.setDataSource(&dataSource);
        controller->setDelegate(&delegate);
        controller->setDataSource(&dataSource);
        nav.setRootView(controller->calendarView(), controller->title());
        nav.setRightBarButtonItem(std::make_shared<BarButtonItem>(QStringLiteral("امروز"), BarButtonItem::Style::Bordered,
            &delegate, [this](BarButtonItem*) { delegate.showAndSelectToday(); }));
        nav.presentOver(&window, true);
        window.show();
        controller->viewWillAppear();
    }

    OrrelView* view() const { return controller->calendarView(); }
    OrrelGridView* grid() const { return view()->gridView(); }
    OrrelTileView* tile(int year, int month, int day) const
    {
        return grid()->frontMonthView()->tileForDate(OrrelDate(day, month, year));
    }
    void tap(OrrelTileView* tile) const
    {
        ASSERT_TRUE(tile);
        QTest::mouseClick(grid(), Qt::LeftButton, {}, tile->mapTo(grid(), tile->rect().center()));
    }
    static void tap(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }
    // QTRY_ macros report to QtTest, not here: wait with a deadline and let gtest see the result.
    void waitForSlide() const { ASSERT_TRUE(QTest::qWaitFor([this] { return !view()->isSliding(); }, kComesWithinMs)); }
    QString selected() const { return grid()->selectedDate() ? text(*grid()->selectedDate()) : QString(); }
    QStringList rows() const
    {
        QStringList out;
        UITableView* table = view()->tableView();
        for (int row = 0; row < table->numberOfRows(); ++row) {
            UITableViewCell* cell = table->cellForRowAtIndexPath(row);
            out.append(cell ? cell->contentView()->findChild<UILabel*>()->text() : QStringLiteral("(off screen)"));
        }
        return out;
    }
    // Pixels of pure red, the ink of Fridays and holidays.
    static int redPixels(QWidget* widget)
    {
        const QImage image = widget->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += c.red() > 200 && c.green() < 60 && c.blue() < 60 ? 1 : 0;
            }
        }
        return count;
    }
    void savePicture(const QString& name)
    {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/content-pictures");
        QDir().mkpath(folder);
        window.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    QWidget window;
    UINavigationController nav;
    HolidaySqliteDataSource dataSource;
    HolidayAppDelegate delegate;
    OrrelViewController* controller = nullptr;
};

TEST_F(MonthScreenTest, OpensOnTodayWithItsEventsAndMarks)
{
    EXPECT_EQ(view()->headerTitleLabel()->text(), QStringLiteral("فروردین ۱۴۰۳"));
    EXPECT_EQ(selected(), QStringLiteral("1403/1/12"));
    EXPECT_TRUE(tile(1403, 1, 12)->isToday());
    EXPECT_EQ(rows(), QStringList({ "روز جمهوری اسلامی", "شهادت حضرت علی علیه‌السلام (۴۰ هـ ق)" }));
    // The Hijri date in the same Persian digits as the Gregorian one beside it.
    EXPECT_EQ(controller->tavarikhView()->text(), QStringLiteral("۲۱ رمضان ۱۴۴۵، ۳۱ مارس ۲۰۲۴"));

    // Holidays of both calendars are vacation days; ordinary events only marked,
    // a computed one (Qods on 1/17) too; the neighbouring months' days carry no mark.
    for (int day : { 1, 2, 3, 4, 12, 13, 22, 23 }) {
        EXPECT_TRUE(tile(1403, 1, day)->isVacated()) << day;
        EXPECT_TRUE(tile(1403, 1, day)->isMarked()) << day;
    }
    for (int day : { 6, 10, 17, 25 }) {
        EXPECT_TRUE(tile(1403, 1, day)->isMarked()) << day;
        EXPECT_FALSE(tile(1403, 1, day)->isVacated()) << day;
    }
    EXPECT_FALSE(tile(1402, 12, 29)->isMarked());

    // Red ink: a Friday (1/3, 1/10) and a holiday; none on an ordinary Saturday or Wednesday.
    EXPECT_GT(redPixels(tile(1403, 1, 10)), 20);
    EXPECT_GT(redPixels(tile(1403, 1, 13)), 20);
    EXPECT_EQ(redPixels(tile(1403, 1, 18)), 0);
    EXPECT_EQ(redPixels(tile(1403, 1, 29)), 0);
    // Today keeps its one-point enlargement whether selected or not.
    EXPECT_EQ(tile(1403, 1, 12)->frame(), QRectF(5 * 46 - 1, 2 * 44, 47, 45));
    savePicture(QStringLiteral("month-calendar"));
}

// The martyrdom at the end of Safar is computed, not read from the month
// files: an official holiday all the same, marked in the grid and listed.
TEST_F(MonthScreenTest, TheComputedHolidayAtTheEndOfSafarIsMarked)
{
    // 1446: the day before 1 Rabi' al-Awwal.
    const Date rabi = DateUtils::jalali2Gregorian(HalvetIslamicDate::islamicToJalali(Date(1446, 3, 1)));
    const QDate lastOfSafar = QDate(rabi.year(), rabi.month(), rabi.day()).addDays(-1);
    controller->showAndSelectDate(lastOfSafar.startOfDay());
    const OrrelDate day = OrrelDate::dateFromNSDate(lastOfSafar.startOfDay());
    ASSERT_EQ(selected(), text(day));
    EXPECT_TRUE(tile(day.year(), day.month(), day.day())->isVacated());
    EXPECT_TRUE(rows().contains(QStringLiteral("شهادت امام رضا علیه‌السلام (۲۰۳ هـ ق)"))) << rows().join(" | ").toStdString();
    EXPECT_GT(redPixels(tile(day.year(), day.month(), day.day())), 20);
}

TEST_F(MonthScreenTest, ArrowsSlideBetweenMonthsAndIgnoreTapsMeanwhile)
{
    tap(view()->leftButton());
    EXPECT_TRUE(view()->isSliding());
    tap(view()->leftButton());
    tap(view()->rightButton());
    EXPECT_EQ(OrrelDate::dateFromNSDate(controller->logic()->baseDate()), OrrelDate(1, 2, 1403)) << "ignored while sliding";
    waitForSlide();
    EXPECT_FALSE(grid()->backMonthView()->isVisible());
    EXPECT_EQ(view()->headerTitleLabel()->text(), QStringLiteral("اردیبهشت ۱۴۰۳"));
    EXPECT_EQ(selected(), QStringLiteral("1403/2/1")) << "a slide selects the month's first day";
    EXPECT_EQ(rows(), QStringList({ "روز بزرگداشت سعدی" }));
    EXPECT_EQ(grid()->frameHeight(), 6 * 44 + 1);
    EXPECT_EQ(view()->tableView()->top(), grid()->bottom()) << "the table starts under the grid";

    // Back to Farvardin: the arriving month starts above the grid by its rows,
    // less the row it shares with Ordibehesht.
    tap(view()->rightButton());
    EXPECT_EQ(grid()->frontMonthView()->top(), -5 * 44);
    waitForSlide();
    EXPECT_EQ(grid()->frontMonthView()->top(), 0);
    EXPECT_EQ(view()->headerTitleLabel()->text(), QStringLiteral("فروردین ۱۴۰۳"));
}

TEST_F(MonthScreenTest, NeighbouringDaysTodayAndEventRows)
{
    tap(view()->leftButton());
    waitForSlide();
    // A day of Farvardin in Ordibehesht's first row: back to Farvardin, with that day selected.
    OrrelTileView* neighbour = tile(1403, 1, 30);
    ASSERT_TRUE(neighbour->belongsToAdjacentMonth());
    tap(neighbour);
    EXPECT_EQ(selected(), QStringLiteral("1403/1/30"));
    waitForSlide();
    EXPECT_EQ(view()->headerTitleLabel()->text(), QStringLiteral("فروردین ۱۴۰۳"));
    EXPECT_EQ(selected(), QStringLiteral("1403/1/30"));
    EXPECT_TRUE(rows().isEmpty()) << "a day without events";
    const QString emptyDay = controller->tavarikhView()->text();
    tap(tile(1403, 1, 29));
    EXPECT_NE(controller->tavarikhView()->text(), emptyDay) << "the dates follow the selected day";

    // Two months away, then Today: straight back, without a slide.
    tap(view()->leftButton());
    waitForSlide();
    tap(view()->leftButton());
    waitForSlide();
    tap(nav.rightButton());
    EXPECT_FALSE(view()->isSliding());
    EXPECT_EQ(view()->headerTitleLabel()->text(), QStringLiteral("فروردین ۱۴۰۳"));
    EXPECT_EQ(selected(), QStringLiteral("1403/1/12"));

    // An event row opens the event on a screen of its own; the back control returns.
    UITableView* table = view()->tableView();
    QTest::mouseClick(table, Qt::LeftButton, {}, table->rectForRow(1).center().toPoint());
    ASSERT_EQ(nav.viewStack().size(), 2);
    const UILabel* detail = nav.topView()->findChild<UILabel*>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->text(), QStringLiteral("شهادت حضرت علی علیه‌السلام (۴۰ هـ ق)"));
    EXPECT_TRUE(nav.backButton()->isVisible());
    savePicture(QStringLiteral("month-calendar-event"));
    tap(nav.backButton());
    EXPECT_EQ(nav.viewStack(), QList<UIView*> { view() });
    EXPECT_TRUE(view()->isVisible());
}

// Khordad 1403 has five weeks; the month view that shows it showed Farvardin's
// six before, and its sixth row, below the grid, still holds days of
// Ordibehesht. A finger that leaves the grid over that row touches no day.
TEST_F(MonthScreenTest, ATouchBelowTheGridTouchesNoDay)
{
    tap(view()->leftButton());
    waitForSlide();
    tap(view()->leftButton());
    waitForSlide();
    ASSERT_EQ(grid()->frameHeight(), 5 * 44 + 1);
    const OrrelTileView* hidden = grid()->frontMonthView()->tiles()[5 * 7 + 3];
    ASSERT_TRUE(hidden->date() && hidden->belongsToAdjacentMonth()) << "a day left from an earlier month";

    const QPoint start = tile(1403, 3, 10)->mapTo(grid(), tile(1403, 3, 10)->rect().center());
    const QPoint below(start.x(), 5 * 44 + 22);
    QTest::mousePress(grid(), Qt::LeftButton, {}, start);
    QMouseEvent move(QEvent::MouseMove, below, grid()->mapToGlobal(below), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid(), &move);
    EXPECT_FALSE(grid()->highlightedTile());
    QTest::mouseRelease(grid(), Qt::LeftButton, {}, below);
    EXPECT_FALSE(view()->isSliding());
    EXPECT_EQ(view()->headerTitleLabel()->text(), QStringLiteral("خرداد ۱۴۰۳"));
    EXPECT_EQ(selected(), QStringLiteral("1403/3/10"));
}

// The screen watches the clock itself: midnight, a clock set back and a new
// time zone each move today's tile while the screen stays open.
TEST_F(MonthScreenTest, TodayFollowsTheClockAndTheTimeZone)
{
    const auto todayIs = [this](int day) {
        return QTest::qWaitFor([&] { return tile(1403, 1, day)->isToday(); }, kComesWithinMs);
    };
    setNow(2024, 4, 1, 0);
    EXPECT_TRUE(todayIs(13)) << "midnight";
    EXPECT_FALSE(tile(1403, 1, 12)->isToday());
    setNow(2024, 3, 29, 15);
    EXPECT_TRUE(todayIs(10)) << "the clock set back";
    EXPECT_FALSE(tile(1403, 1, 13)->isToday());

    // 31 March 2024, 22:00 UTC is 31 March in London and already 1 April in Tehran.
    const QByteArray zone = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "GMT0");
    tzset();
    Clock::setSource([] { return QDateTime(QDate(2024, 3, 31), QTime(22, 0), Qt::UTC).toLocalTime(); });
    EXPECT_TRUE(todayIs(12)) << "31 March";
    qputenv("TZ", "IRST-3:30");
    tzset();
    EXPECT_TRUE(todayIs(13)) << "the time zone moved on to 1 April";
    if (hadZone)
        qputenv("TZ", zone);
    else
        qunsetenv("TZ");
    tzset();
}

TEST_F(MonthScreenTest, MemoryWarningKeepsTheSelectedDay)
{
    // A controller whose view no screen shows lets it go, and builds it again on the same day.
    OrrelViewController alone(persianDay(1403, 5, 3));
    alone.setDataSource(&dataSource);
    alone.calendarView()->selectDate(OrrelDate(9, 5, 1403));
    alone.didReceiveMemoryWarning();
    EXPECT_FALSE(alone.isViewLoaded());
    EXPECT_EQ(text(*alone.calendarView()->selectedDate()), QStringLiteral("1403/5/9"));
}

// What the event files and the date layer write with the Arabic yeh and kaf
// and Western digits, the screen shows with the Persian letters and digits.
TEST_F(CalendarTest, EventsAndDatesShowInPersianLettersAndDigits)
{
    writeMonth('j', 1, { event(1, 5, "روز ملي كار 1", 5, true) });
    HolidaySqliteDataSource dataSource;
    const OrrelLogic logic(persianDay(1403, 1, 1));
    dataSource.presentingDatesFrom(logic.fromDate(), logic.toDate(), nullptr);
    const QDateTime day = persianDay(1403, 1, 5);
    dataSource.loadItemsFromDate(day, PersianDateMoves::cc_dateByMovingToEndOfDay(day));
    ASSERT_EQ(dataSource.items().size(), 1);
    EXPECT_EQ(dataSource.items()[0].name(), QStringLiteral("روز ملي كار 1")) << "the record keeps the file's title";
    UITableView table(QRectF(0, 0, 320, 200));
    UITableViewCell* cell = dataSource.cellForRowAtIndexPath(&table, 0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->contentView()->findChild<UILabel*>()->text(), QStringLiteral("روز ملی کار ۱"));
    auto* detail = new HolidaysDetailViewController(dataSource.items()[0]);
    std::unique_ptr<UIView> detailView(detail->view()); // the screen goes with its view
    EXPECT_EQ(detail->label()->text(), QStringLiteral("روز ملی کار ۱"));

    // 25 Dhu al-Hijja 1446: the Hijri month's name is written with the Arabic yeh.
    setNow(2025, 6, 22);
    OrrelViewController controller(Clock::now());
    controller.setDataSource(&dataSource);
    controller.calendarView();
    const QString dates = controller.tavarikhView()->text();
    EXPECT_TRUE(dates.startsWith(QStringLiteral("۲۵ ذی الحجه ۱۴۴۶، "))) << dates.toStdString();
    EXPECT_FALSE(dates.contains(QRegularExpression(QStringLiteral("[0-9\\x{064A}\\x{0643}]")))) << dates.toStdString();
}

TEST_F(CalendarTest, TabletGridAndWeekdayLetters)
{
    generateCalendarImages(resources.path());
    DeviceInfo::instance().setIdiom(DeviceIdiom::Tablet);
    setNow(2025, 6, 22);
    {
        HolidaySqliteDataSource dataSource;
        OrrelViewController controller(Clock::now());
        controller.setDataSource(&dataSource);
        OrrelView* view = controller.calendarView();
        EXPECT_EQ(view->frame(), QRectF(0, 0, 768, 1024));
        EXPECT_EQ(OrrelView::headerHeight(), 99);
        EXPECT_EQ(view->gridView()->frameWidth(), 763);
        EXPECT_EQ(view->gridView()->frameHeight(), 5 * 109 + 1) << "Tir 1404: five weeks";
        // Columns of 109 points from the left edge: Friday, Thursday, ... Saturday, and Friday again at 763.
        QStringList letters;
        for (UILabel* label : view->weekdayLabels()) {
            letters.append(label->text());
            EXPECT_EQ(label->frame().x(), 109 * (letters.size() - 1));
        }
        EXPECT_EQ(letters, QStringList({ "ج", "پ", "چ", "س", "د", "ی", "ش", "ج" }));
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/content-pictures");
        QDir().mkpath(folder);
        view->grab().save(folder + QStringLiteral("/month-calendar-tablet.png"));
    }
    DeviceInfo::instance().reset();
}

// A day of many events: its table flashes its scroll indicators when the day
// is selected and when the screen appears, so the reader sees there is more;
// a title longer than the table is wide wraps, whole, in a taller row; the
// events of one day are listed by their priority.
TEST_F(CalendarTest, TheEventTableShowsThereIsMoreAndWrapsLongTitles)
{
    generateCalendarImages(resources.path());
    const QString longTitle = QStringLiteral("سالروز گشایش نخستین کتابخانه عمومی شهر و بزرگداشت بنیان‌گذاران آن در تالار مرکزی");
    QList<CalendarEvent> events { event(1, 22, longTitle, 1, true) };
    // Written out of order: the day lists them by priority.
    const int priorities[] = { 5, 2, 8, 1, 7, 3, 6, 4 };
    for (const int priority : priorities)
        events.append(event(1, 20, QStringLiteral("رویداد %1").arg(priority), priority));
    writeMonth('j', 1, events);
    setNow(2024, 3, 31);
    HolidaySqliteDataSource dataSource;
    OrrelViewController controller(Clock::now());
    controller.setDataSource(&dataSource);
    QWidget window;
    window.resize(320, 480);
    controller.calendarView()->setParent(&window);
    window.show();
    OrrelGridView* grid = controller.calendarView()->gridView();
    UITableView* table = controller.tableView();
    const auto select = [&](int day) {
        OrrelTileView* tile = grid->frontMonthView()->tileForDate(OrrelDate(day, 1, 1403));
        QTest::mouseClick(grid, Qt::LeftButton, {}, tile->mapTo(grid, tile->rect().center()));
    };
    const auto faded = [&] { return QTest::qWaitFor([&] { return !table->isShowingScrollIndicator(); }, kComesWithinMs); };

    select(20);
    ASSERT_EQ(table->numberOfRows(), 8);
    EXPECT_TRUE(table->isShowingScrollIndicator()) << "a day selected";
    ASSERT_TRUE(faded());
    controller.viewDidAppear();
    EXPECT_TRUE(table->isShowingScrollIndicator()) << "the screen appeared";
    ASSERT_TRUE(faded());
    select(21);
    EXPECT_FALSE(table->isShowingScrollIndicator()) << "nothing more to see";

    select(22);
    ASSERT_EQ(table->numberOfRows(), 1);
    const UILabel* label = table->cellForRowAtIndexPath(0)->contentView()->findChild<UILabel*>();
    ASSERT_TRUE(label);
    const QSizeF whole = PersianFonts::measure(label->text(), label->font(), QSizeF(label->frameWidth(), 1000),
        PersianFonts::Wrap::Word);
    EXPECT_GT(whole.height(), QFontMetricsF(label->font()).height() * 1.5) << "the title takes two lines or more";
    EXPECT_GE(label->frameHeight(), whole.height()) << "and its row holds them all";
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/content-pictures");
    QDir().mkpath(folder);
    window.grab().save(folder + QStringLiteral("/month-calendar-long-title.png"));

    // The many events of one day, by their priority.
    select(20);
    ASSERT_EQ(table->numberOfRows(), 8);
    for (int row = 0; row < 8; ++row) {
        table->scrollToRow(row);
        UITableViewCell* cell = table->cellForRowAtIndexPath(row);
        ASSERT_TRUE(cell) << row;
        // Shown in Persian digits.
        EXPECT_EQ(cell->contentView()->findChild<UILabel*>()->text(), QStringLiteral("رویداد ") + QChar(0x06F0 + row + 1)) << row;
    }
}
