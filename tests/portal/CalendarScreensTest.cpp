// The portal's two calendar screens: "showCalendar" with its Today and back
// buttons, and the home screen's calendar control with the calendar web page
// in the real web engine (its bridge, its answers, what it may load).
#include "PortalCommandFixture.h"
#include "PortalFixture.h"

#include "content/OrrelGridView.h"
#include "engine/NorvikModuleRuntime.h"
#include "engine/NorvikPageProvider.h"
#include "content/OrrelView.h"
#include "content/OrrelViewController.h"
#include "foundation/Clock.h"
#include "foundation/QZPersianCal.h"
#include "gen/CalendarEventsGenerator.h"
#include "gen/CalendarImagesGenerator.h"
#include "gen/JsonSource.h"
#include "pages/Portlet2.h"
#include "pages/UIToolbar.h"
#include "platform/PersianFonts.h"
#include "platform/PlatformPaths.h"
#include "platform/UIActivityIndicatorView.h"
#include "platform/UIButton.h"
#include "platform/UINavigationController.h"
#include "platform/UITextView.h"
#include "platform/WebView.h"
#include "support/PageQuestions.h"
#include "portal/BrindleViewController.h"
#include "portal/CaledarPageViewController.h"
#include "portal/MobileServiceRunner.h"
#include "portal/ZezoruZoradaCommandRunner.h"
#include "support/QtWarnings.h"
#include "support/Waits.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

// Clicks with no keyboard modifiers at the centre of the widget's own rectangle, so the press
// lands inside it whatever its size or place on screen.
void tap(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// The order in which the calendar page's spinner is first painted and its web
// view first shown.
class FirstShowings : public QObject {
public:
    // The filter goes on the whole application rather than on one widget, because the calendar
    // page and its web view do not exist yet when this is built; they are made only after the tap.
    explicit FirstShowings(BrindleViewController* home)
        : m_home(home)
    {
        qApp->installEventFilter(this);
    }
    // Removing the filter on destruction stops events from reaching this object once the test's
    // scope has ended.
    ~FirstShowings() override { qApp->removeEventFilter(this); }
    const QStringList& order() const { return m_order; }

protected:
    // The home screen's modal controller is looked up on every event, since it is null until the
    // calendar control is tapped; any WebView shown while the calendar page is modal counts.
    // Returning false lets every event go on to its target unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto* page = qobject_cast<CaledarPageViewController*>(m_home->modalViewController());
        if (page && event->type() == QEvent::Paint && watched == page->waitingIndicator())
            note(QStringLiteral("spinner painted"));
        if (page && event->type() == QEvent::Show && qobject_cast<WebView*>(watched))
            note(QStringLiteral("web view shown"));
        return false;
    }

private:
    // Only the first occurrence of each kind is kept, so repeated paints of the spinner leave the
    // order alone and the list grows to at most two entries.
    void note(const QString& what)
    {
        if (!m_order.contains(what))
            m_order.append(what);
    }
    BrindleViewController* m_home;
    QStringList m_order;
};

} // namespace

class ShowCalendarTest : public PortalCommandTest {
protected:
    void SetUp() override
    {
        // Events and images are generated into the resources folder before any test runs the
        // command, and the clock is fixed so the screen's today is known: 10 February 2025 becomes
        // the selected date 11/22/1403, written month/day/year.
        PortalCommandTest::SetUp();
        generateCalendarEvents(readJsonSource(QStringLiteral(BRINDLE_DATA_DIR "/calendar/events.json")).object(),
            folder.resources());
        generateCalendarImages(folder.resources());
        // 22 Bahman 1403: the revolution's anniversary, an official holiday.
        Clock::setNow(QDateTime(QDate(2025, 2, 10), QTime(9, 0)));
    }
};

TEST_F(ShowCalendarTest, OpensTodaysMonthOverTheHostAndTheBackButtonReleasesIt)
{
    // The runner is a singleton that keeps the navigation and calendar screen it made; the
    // QPointer copies become null once those objects are deleted, which the later checks rely on.
    run(QStringLiteral("showCalendar"));
    ZezoruZoradaCommandRunner& runner = ZezoruZoradaCommandRunner::getInstance();
    QPointer<UINavigationController> nav = runner.navController();
    QPointer<OrrelViewController> orrel = runner.orrel();
    ASSERT_TRUE(nav && orrel);
    EXPECT_TRUE(nav->isPresented());
    EXPECT_EQ(nav->view()->parentWidget(), hostView());
    EXPECT_EQ(nav->view()->frame(), hostView()->bounds());
    EXPECT_EQ(orrel->title(), QString("")) << "the command's empty title stays";
    OrrelView* calendar = orrel->calendarView();
    EXPECT_EQ(nav->topView(), calendar);
    EXPECT_EQ(calendar->selectedDate()->description(), QStringLiteral("11/22/1403"));
    EXPECT_TRUE(calendar->gridView()->selectedTile()->isVacated());

    // Right: Today; left: back.
    ASSERT_TRUE(nav->rightButton() && nav->leftButton());
    EXPECT_EQ(nav->rightButton()->accessibleName(), QStringLiteral("امروز"));
    EXPECT_EQ(nav->leftButton()->accessibleName(), QStringLiteral("بازگشت"));
    // The Today button must sit further right on screen than the back button.
    EXPECT_GT(nav->rightButton()->frame().x(), nav->leftButton()->frame().x());
    // The calendar's own left button moves to the next month, and the selected day becomes its
    // first, 12/1/1403. The month slides in over time, so the date is read only once sliding has
    // stopped.
    tap(calendar->leftButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !calendar->isSliding(); }, kComesWithinMs));
    EXPECT_EQ(calendar->selectedDate()->description(), QStringLiteral("12/1/1403"));
    // Today jumps straight back to the fixed date, with no slide to wait for before reading it.
    tap(nav->rightButton());
    EXPECT_EQ(calendar->selectedDate()->description(), QStringLiteral("11/22/1403"));
    // The screenshot goes to a test-output folder beside the sample folder; mkpath makes the
    // folder when it is absent.
    const QString pictures = QStringLiteral(BRINDLE_SAMPLE_DIR "/../test-output/portal");
    QDir().mkpath(pictures);
    nav->view()->grab().save(pictures + QStringLiteral("/show-calendar-phone.png"));

    // The back button dismisses the navigation and the runner drops it at once, but the objects
    // are deleted later on the event loop, so the QPointers are checked only after flushDeletes.
    tap(nav->leftButton());
    EXPECT_FALSE(nav->isPresented());
    EXPECT_FALSE(runner.navController());
    flushDeletes();
    EXPECT_FALSE(nav) << "the navigation is released";
    EXPECT_FALSE(orrel) << "and the screen with it";
    EXPECT_TRUE(hostView()->subviews().isEmpty());

    // A second opening starts again from today.
    Clock::setNow(QDateTime(QDate(2025, 3, 21), QTime(9, 0)));
    // With the clock moved to 21 March 2025, the first day of 1404, a new opening must select
    // 1/1/1404, showing nothing of the first opening's date is kept.
    run(QStringLiteral("showCalendar"));
    ASSERT_TRUE(runner.orrel());
    EXPECT_EQ(runner.orrel()->calendarView()->selectedDate()->description(), QStringLiteral("1/1/1404"));
    EXPECT_TRUE(runner.orrel()->calendarView()->gridView()->selectedTile()->isToday());
}

TEST_F(ShowCalendarTest, WithoutAPageHostNothingOpens)
{
    // With no page host set, the command has nowhere to present the calendar, so the runner must
    // not end up holding a navigation.
    BrindleViewController::setInstance(nullptr);
    run(QStringLiteral("showCalendar"));
    EXPECT_FALSE(ZezoruZoradaCommandRunner::getInstance().navController());
}

TEST(CalendarBridgeTest, BridgeAddressesAreReadOrIgnored)
{
    // Each case gives an address and what the parser must make of it: whether it is a call at all
    // and, if so, its function name, callback number and decoded JSON arguments.
    struct Case {
        const char* what;
        QString url;
        bool isCall;
        QString function;
        int callbackId;
        QJsonValue arguments;
    };
    // A QJsonValue of type Undefined stands for arguments that could not be read as JSON; a case
    // expecting it still counts as a call.
    const QJsonValue undefined(QJsonValue::Undefined);
    // The cases set the rules: the js-frame scheme followed by three colon-separated parts; colons
    // after the third stay in the arguments; a callback that is not a number reads as 0; arguments
    // that are not JSON leave the call standing; fewer parts, or another scheme, are no call.
    const Case cases[] = {
        { "array", "js-frame:showEvents:3:%5B1%2C%22a%22%5D", true, "showEvents", 3, QJsonArray { 1, "a" } },
        { "object with a colon", "js-frame:f:12:%7B%22k%22%3A%22v%3Aw%22%7D", true, "f", 12, QJsonObject { { "k", "v:w" } } },
        { "unescaped colon in the arguments", "js-frame:f:2:%22a:b%22", true, "f", 2, QJsonValue("a:b") },
        { "Persian text", "js-frame:f:4:%22%D8%B3%D9%84%D8%A7%D9%85%22", true, "f", 4, QJsonValue(QStringLiteral("سلام")) },
        { "not JSON: nothing", "js-frame:f:7:not-json", true, "f", 7, undefined },
        { "no callback", "js-frame:f:x:%5B%5D", true, "f", 0, QJsonArray {} },
        { "three parts", "js-frame:f:7", false, {}, 0, undefined },
        { "scheme only", "js-frame:", false, {}, 0, undefined },
        { "another address", "http://example.com/js-frame:f:1:2", false, {}, 0, undefined },
    };
    // SCOPED_TRACE names the case in any failure; a wrong has_value ends the whole test through
    // ASSERT_EQ, since the remaining fields would mean nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto call = CaledarPageViewController::parseBridgeUrl(c.url);
        ASSERT_EQ(call.has_value(), c.isCall);
        if (!call)
            continue;
        EXPECT_EQ(call->functionName, c.function);
        EXPECT_EQ(call->callbackId, c.callbackId);
        EXPECT_EQ(call->arguments, c.arguments);
    }
}

TEST(CalendarBridgeTest, ThePageLoadsOnlyFromTheResourcesFolder)
{
    // A temporary root holds a resources folder with two pages, one of them in a subfolder, and
    // one page beside that folder, outside it.
    QTemporaryDir root;
    QDir(root.path()).mkpath("res/sub");
    for (const char* name : { "res/mycalendar.htm", "res/sub/page.htm", "outside.htm" }) {
        QFile file(root.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The resources folder is pointed at the temporary one before the controller is built, and
    // reset at the end so later tests see the usual paths.
    PlatformPaths::instance().setResourcesDir(root.filePath("res"));
    CaledarPageViewController page;
    struct Case {
        QString url;
        bool loads;
    };
    // Only existing files within the resources folder load: a path climbing out through "..", the
    // folder itself, a missing file, an outside file, a web address and both bridge addresses are
    // all refused.
    const Case cases[] = {
        { QUrl::fromLocalFile(root.filePath("res/mycalendar.htm")).toString(), true },
        { QUrl::fromLocalFile(root.filePath("res/sub/page.htm")).toString(), true },
        { QUrl::fromLocalFile(root.filePath("res/../outside.htm")).toString(), false },
        { QUrl::fromLocalFile(root.filePath("outside.htm")).toString(), false },
        { QUrl::fromLocalFile(root.filePath("res")).toString(), false },
        { QUrl::fromLocalFile(root.filePath("res/missing.htm")).toString(), false },
        { "file:///etc/passwd", false },
        { "https://example.com/", false },
        { "js-frame:f:1:%5B%5D", false },
        { "js-frame:f", false },
    };
    // The controller is asked directly, with no web view involved, whether each address may load.
    for (const Case& c : cases)
        EXPECT_EQ(page.shouldStartLoadWithRequest(QUrl(c.url)), c.loads) << c.url.toStdString();
    PlatformPaths::instance().reset();
}

TEST(CalendarBridgeTest, HolidayTitlesAreEscapedInThePage)
{
    // Three entries: two marked holidays given out of calendar order, one of them with markup in
    // its title, and one entry without the holiday flag.
    QJsonObject source;
    source["jalali"] = QJsonArray { QJsonObject { { "month", 3 }, { "day", 14 }, { "title", "<b>a & b</b>" }, { "holiday", true } },
        QJsonObject { { "month", 1 }, { "day", 2 }, { "title", "second" }, { "holiday", true } },
        QJsonObject { { "month", 1 }, { "day", 25 }, { "title", "no holiday" } } };
    // The marker comment in the template is replaced by one list item per holiday: the unflagged
    // entry is left out, 2 Farvardin comes before 14 Khordad though listed after it, days are in
    // Persian digits with month names, and the title's markup is escaped.
    const QString page = buildCalendarPage(QStringLiteral("<ul>\n<!--official-holidays-->\n</ul>"), source);
    EXPECT_EQ(page, QStringLiteral("<ul>\n"
                                   "        <li><span class=\"day\">۲ فروردین</span><span>second</span></li>\n"
                                   "        <li><span class=\"day\">۱۴ خرداد</span><span>&lt;b&gt;a &amp; b&lt;/b&gt;</span></li>\n"
                                   "</ul>"));
}

// The home screen of the sample build on 12 Farvardin 1403, a day with two holidays.
class CalendarPageTest : public PortalFixture {
protected:
    void SetUp() override
    {
        PortalFixture::SetUp();
        // The controller's static state is reset before and after each test so nothing carries
        // from one page to the next; the clock is then fixed to 31 March 2024.
        CaledarPageViewController::resetForTesting();
        Clock::setNow(QDateTime(QDate(2024, 3, 31), QTime(9, 0)));
        signUpInStore();
    }
    void TearDown() override
    {
        CaledarPageViewController::resetForTesting();
        // Clock::reset returns the clock to real time for the tests that follow.
        Clock::reset();
        PortalFixture::TearDown();
    }

    // A question to the page; the answer arrives through the loop.
    static QVariant ask(WebView* view, const QString& script) { return askPage(view, script); }
    // Polls the script until its answer is true, giving up after kComesWithinMs and returning
    // false so callers can assert on the result.
    static bool waitFor(WebView* view, const QString& script)
    {
        return QTest::qWaitFor([&] { return ask(view, script).toBool(); }, kComesWithinMs);
    }
    // The page's web view is made once the screen has been painted.
    static WebView* webViewOf(const CaledarPageViewController* page)
    {
        // Returns null when no web view has appeared in time, which every caller turns into a
        // failed assertion.
        const bool made = QTest::qWaitFor([&] { return page->webView() != nullptr; }, kComesWithinMs);
        return made ? page->webView() : nullptr;
    }
};

TEST_F(CalendarPageTest, TheCalendarControlOpensThePageWithTodaysEvents)
{
    // Warnings are collected from here on, so the later check of the "js" category covers the
    // page's whole load.
    const QtWarnings warnings;
    BrindleViewController* home = launch();
    ASSERT_TRUE(home && home->calendarButton());
    tap(home->calendarButton());
    // qobject_cast gives null when the modal controller is missing or of another class, which the
    // assertion catches.
    auto* page = qobject_cast<CaledarPageViewController*>(home->modalViewController());
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->view()->isVisible());
    // Each event of the day is a line starting with "- " and ending with "\r"; these two are the
    // events of 12 Farvardin 1403.
    EXPECT_EQ(page->lableMonasebat()->text(),
        QStringLiteral("- شهادت حضرت علی علیه‌السلام (۴۰ هـ ق)\r- روز جمهوری اسلامی\r"));

    WebView* web = webViewOf(page);
    ASSERT_TRUE(web);
    // The page is read only once its holidays list exists and the document has finished loading.
    ASSERT_TRUE(waitFor(web, QStringLiteral("document.getElementById('holidays') !== null && document.readyState === 'complete'")));
    // The list holds ten holidays, the first being 1 Farvardin, whose day and title run together
    // in textContent.
    EXPECT_EQ(ask(web, QStringLiteral("document.querySelectorAll('#holidays li').length")).toInt(), 10);
    EXPECT_EQ(ask(web, QStringLiteral("document.querySelector('#holidays li').textContent")).toString(),
        QStringLiteral("۱ فروردینجشن نوروز، آغاز سال نو"));
    EXPECT_FALSE(ask(web, QStringLiteral("document.getElementById('salam').textContent")).toString().isEmpty());
    EXPECT_EQ(warnings.of("js"), QStringList()) << "the page's console stays free of errors";
    // The app's Persian face, and the calendar's paper from the resources folder.
    EXPECT_TRUE(ask(web, QStringLiteral("getComputedStyle(document.body).fontFamily")).toString().startsWith("BYekan"));
    // The font's loading is awaited only where the application has the font to give; elsewhere
    // only the declared family is checked.
    if (PersianFonts::hasApplicationFont()) {
        EXPECT_TRUE(waitFor(web, QStringLiteral("document.body.textContent.length > 0 && [...document.fonts].some("
                                                "f => f.family.replace(/\"/g, '') === 'BYekan' && f.status === 'loaded')")));
    }
    // A fresh image with a relative name resolves against the page's own folder; a natural width
    // of 46 shows the tile itself was read from the resources folder rather than a load failing.
    ASSERT_TRUE(waitFor(web, QStringLiteral("(function(){var i=new Image();i.src='orrel_tile.png';"
                                            "return i.complete && i.naturalWidth === 46;})()")));
    // A short pause lets painting settle before the window is saved as a picture.
    QTest::qWait(300);
    savePng(home->view()->window(), "calendar-page-phone.png");

    // Opening again on another day (21 Azar 1405, a day without events) shows that day's events.
    tap(page->backButton());
    EXPECT_FALSE(home->modalViewController());
    Clock::setNow(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
    tap(home->calendarButton());
    auto* again = qobject_cast<CaledarPageViewController*>(home->modalViewController());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->lableMonasebat()->text(), QString());
}

// Left open past midnight, the page shows the new day's events, as the home
// screen under it shows the new day's date.
TEST_F(CalendarPageTest, TodaysEventsFollowMidnight)
{
    // The clock starts three tenths of a second before midnight, on the day before the fixture's
    // date.
    Clock::setNow(QDateTime(QDate(2024, 3, 30), QTime(23, 59, 59, 700)));
    BrindleViewController* home = launch();
    ASSERT_TRUE(home && home->calendarButton());
    tap(home->calendarButton());
    auto* page = qobject_cast<CaledarPageViewController*>(home->modalViewController());
    ASSERT_TRUE(page);
    const QString yesterday = page->lableMonasebat()->text();

    // The clock moves past midnight while the page stays open and nothing is tapped, so the label
    // and the home screen's date must update by themselves.
    Clock::setNow(QDateTime(QDate(2024, 3, 31), QTime(0, 0, 1)));
    const QString today = QStringLiteral("- شهادت حضرت علی علیه‌السلام (۴۰ هـ ق)\r- روز جمهوری اسلامی\r");
    // Asserting that the two days' texts differ makes sure a change of label can be seen at all.
    ASSERT_NE(yesterday, today);
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->lableMonasebat()->text() == today; }, kComesWithinMs))
        << page->lableMonasebat()->text().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return home->tarikheShamsi()->text() == u"1403/01/12"; }, kComesWithinMs));
}

// The web engine's first start holds the window for about a second: the
// first tap shows the page's place with a spinner before the engine is asked
// for anything, and the spinner goes once the page is there.
TEST_F(CalendarPageTest, TheFirstTapShowsTheFrameAndASpinnerBeforeTheWebEngine)
{
    const QtWarnings warnings;
    BrindleViewController* home = launch();
    ASSERT_TRUE(home && home->calendarButton());
    // Installed after launch and before the tap, so only the showings this tap causes are
    // recorded.
    const FirstShowings showings(home);
    tap(home->calendarButton());
    auto* page = qobject_cast<CaledarPageViewController*>(home->modalViewController());
    ASSERT_TRUE(page);
    // Both kinds must be seen before the order is compared; the recorded order is printed if they
    // are not.
    ASSERT_TRUE(QTest::qWaitFor([&] { return showings.order().size() == 2; }, kComesWithinMs)) << showings.order().join(", ").toStdString();
    EXPECT_EQ(showings.order(), QStringList({ "spinner painted", "web view shown" }));
    // The spinner going out of sight marks the end of the page's load.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !page->waitingIndicator()->isVisible(); }, kComesWithinMs)) << "the page loaded";
    // The engine found the GL context its views share.
    EXPECT_TRUE(warnings.all().filter(QStringLiteral("initialized from a plugin")).isEmpty()) << warnings.all().join('\n').toStdString();
}

// 1 January 2025 is 12 Dey 1403 and 1 Rajab 1446: the computed year start is
// written with the Arabic yeh and Western digits, and shows in Persian ones.
TEST_F(CalendarPageTest, TodaysEventsShowInPersianLettersAndDigits)
{
    Clock::setNow(QDateTime(QDate(2025, 1, 1), QTime(9, 0)));
    BrindleViewController* home = launch();
    ASSERT_TRUE(home);
    tap(home->calendarButton());
    auto* page = qobject_cast<CaledarPageViewController*>(home->modalViewController());
    ASSERT_TRUE(page);
    // The static text keeps the form the events were computed in, while the label shows the same
    // lines converted; the two strings differ only in their digits and letters.
    EXPECT_EQ(CaledarPageViewController::eventsText(),
        QStringLiteral("- آغاز سال 2025 ميلادي\r- ولادت امام محمد باقر علیه‌السلام (۵۷ هـ ق)\r"));
    EXPECT_EQ(page->lableMonasebat()->text(),
        QStringLiteral("- آغاز سال ۲۰۲۵ میلادی\r- ولادت امام محمد باقر علیه‌السلام (۵۷ هـ ق)\r"));
}

// The page as the home screen shows it, keeping the calls that reach the native side.
class RecordingCalendarPage : public CaledarPageViewController {
public:
    using CaledarPageViewController::CaledarPageViewController;
    // Overrides the handling of bridge calls without calling the base, so calls are only recorded.
    // The arguments are wrapped in a one-element array because QJsonDocument writes only arrays
    // and objects: {"day":"1:2"} for call 1 becomes "showEvents 1 [{\"day\":\"1:2\"}]".
    void handleCall(const QString& functionName, int callbackId, const QJsonValue& arguments) override
    {
        calls.append(QStringLiteral("%1 %2 %3")
                         .arg(functionName)
                         .arg(callbackId)
                         .arg(QString::fromUtf8(QJsonDocument(QJsonArray { arguments }).toJson(QJsonDocument::Compact))));
    }
    QStringList calls;
};

TEST_F(CalendarPageTest, BridgeCallsStayOnThePageAndAnswersReachTheirCallbacks)
{
    BrindleViewController* home = launch();
    // The recording page is presented as the calendar control presents its page, with the home
    // screen as parent.
    auto* page = new RecordingCalendarPage(home);
    home->presentModalViewController(page, true);
    WebView* web = webViewOf(page);
    ASSERT_TRUE(web);
    // Calls are made only once the page has loaded and defined its NativeBridge object.
    ASSERT_TRUE(waitFor(web, QStringLiteral("document.readyState === 'complete' && typeof NativeBridge === 'object'")));
    // The starting address is kept to show later that neither bridge calls nor refused addresses
    // navigated the page away.
    const QUrl start = web->url();

    // A call through the bridge is taken and cancelled: the page stays, and its callback waits for the answer.
    const int callbackId = ask(web, QStringLiteral("window.answer = null; NativeBridge.call('showEvents', {day: '1:2'},"
                                                   " function(a, b) { window.answer = [a, b]; })")).toInt();
    EXPECT_EQ(callbackId, 1);
    // A bridge address set directly as the page's location, with callback 0, must be taken as a
    // call too.
    ask(web, QStringLiteral("location.href = 'js-frame:today:0:%5B%5D'"));
    ask(web, QStringLiteral("location.href = 'js-frame:short'"));
    // Waiting for two entries and then comparing the whole list shows that the three-part address
    // added nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->calls.size() >= 2; }, kComesWithinMs)) << page->calls.join(" | ").toStdString();
    EXPECT_EQ(page->calls, QStringList({ "showEvents 1 [{\"day\":\"1:2\"}]", "today 0 [[]]" }))
        << "a call from a hidden frame and one from the page; an address of three parts is no call";
    // The pause gives any navigation time to happen before the address is compared.
    QTest::qWait(300);
    EXPECT_EQ(web->url(), start);
    EXPECT_TRUE(ask(web, QStringLiteral("document.getElementById('holidays') !== null")).toBool());

    // Four values are sent; the callback stores only its first two parameters, so the page ends up
    // with ["سلام",3].
    page->returnResult(callbackId, { QJsonValue(QStringLiteral("سلام")), QJsonValue(3), QJsonValue(QJsonValue::Undefined), QJsonValue(9) });
    ASSERT_TRUE(waitFor(web, QStringLiteral("window.answer !== null")));
    EXPECT_EQ(ask(web, QStringLiteral("JSON.stringify(window.answer)")).toString(), QStringLiteral("[\"سلام\",3]"));
    // Callback 0 is never answered, nor is a confirmation without a pending
    // callback: a callback the page keeps under 0 is still waiting once a
    // later answer has arrived.
    ask(web, QStringLiteral("window.zero = 'waiting'; NativeBridge.callbacks[0] = function () { window.zero = 'answered'; };"));
    page->returnResult(0, { QJsonValue(1) });
    page->alertViewClickedButtonAtIndex(1);
    // A fresh call gets a new number; waiting for its answer gives the earlier answers time to
    // reach the page before window.zero is read.
    const int later = ask(web, QStringLiteral("window.later = null; NativeBridge.call('later', [], function (a) { window.later = a; })")).toInt();
    page->returnResult(later, { QJsonValue(7) });
    ASSERT_TRUE(waitFor(web, QStringLiteral("window.later === 7")));
    EXPECT_EQ(ask(web, QStringLiteral("window.zero")).toString(), QStringLiteral("waiting"));

    // Nothing outside the resources folder: an outside picture fails, an outside page is refused.
    ask(web, QStringLiteral("window.outside = 'waiting'; var i = new Image(); i.onload = function(){ window.outside = 'loaded'; };"
                            " i.onerror = function(){ window.outside = 'blocked'; }; i.src = '%1';")
                 .arg(QUrl::fromLocalFile(QStringLiteral(BRINDLE_SAMPLE_DIR "/orrel_tile.png")).toString()));
    // The picture lies outside the resources folder, so its load must end in onerror.
    ASSERT_TRUE(waitFor(web, QStringLiteral("window.outside !== 'waiting'")));
    EXPECT_EQ(ask(web, QStringLiteral("window.outside")).toString(), QStringLiteral("blocked"));
    // After half a second the page must still be at its start address, the navigation to the local
    // port refused.
    ask(web, QStringLiteral("location.href = 'http://127.0.0.1:9/'"));
    QTest::qWait(500);
    EXPECT_EQ(web->url(), start);

    // A page of the resources folder loads like any link.
    writeResource(QStringLiteral("other.htm"), "<html><head><title>other</title></head><body></body></html>");
    // A page written into the resources folder and reached by a relative link loads normally, its
    // address and title both changing.
    ask(web, QStringLiteral("location.href = 'other.htm'"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return web->url().fileName() == QStringLiteral("other.htm"); }, kComesWithinMs));
    EXPECT_TRUE(waitFor(web, QStringLiteral("document.title === 'other'")));
}

// 21 Azar 1405 (2 Rajab 1448, 12 December 2026) has no event in any calendar.
TEST_F(CalendarPageTest, ADayWithoutEventsShowsThePageWithAnEmptyList)
{
    Clock::setNow(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
    BrindleViewController* home = launch();
    ASSERT_TRUE(home && home->calendarButton());
    tap(home->calendarButton());
    auto* page = qobject_cast<CaledarPageViewController*>(home->modalViewController());
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->view()->isVisible());
    EXPECT_TRUE(page->lableMonasebat()->text().isEmpty());
}

TEST_F(CalendarPageTest, AMissingPageStillShowsTheEvents)
{
    // With the calendar page's file removed the web view is still made but loads nothing, so its
    // address stays empty and the spinner is hidden, while the label's events are still filled in.
    removeResource(QStringLiteral("mycalendar.htm"));
    BrindleViewController* home = launch();
    tap(home->calendarButton());
    auto* page = qobject_cast<CaledarPageViewController*>(home->modalViewController());
    ASSERT_TRUE(page);
    ASSERT_TRUE(webViewOf(page));
    EXPECT_TRUE(page->webView()->url().isEmpty());
    EXPECT_FALSE(page->waitingIndicator()->isVisible()) << "nothing to wait for";
    EXPECT_FALSE(page->lableMonasebat()->text().isEmpty());
}

// The sample build's installment planner has a calendar command: the month
// calendar opens over its list, and its back button returns to the list.
TEST_F(CalendarPageTest, TheInstallmentPlannerOpensTheMonthCalendar)
{
    BrindleViewController* home = launch();
    ASSERT_TRUE(home);
    // The sample module numbered 1005 is shown first; only then can its list page be found through
    // the module's page provider, as the last list page shown.
    const MobileServiceItemPtr item = MobileServiceRunner::getSimpleModuleItem(1005);
    ASSERT_TRUE(MobileServiceRunner::showService(item));
    auto* list = qobject_cast<Portlet2*>(NorvikModuleRuntime::pageProvider(item.get())->getShowedListPages().last().data());
    ASSERT_TRUE(list && list->toolbar());
    // The loop keeps the index of the last toolbar item tagged 3, leaving -1 when no item carries
    // that tag.
    int index = -1;
    for (int i = 0; i < list->toolbar()->items().size(); ++i) {
        if (list->toolbar()->items()[i]->tag() == 3)
            index = i;
    }
    ASSERT_GE(index, 0) << "no calendar command";
    QTest::mouseClick(list->toolbar()->buttonAt(index), Qt::LeftButton);

    UINavigationController* nav = ZezoruZoradaCommandRunner::getInstance().navController();
    ASSERT_TRUE(nav);
    EXPECT_TRUE(nav->isPresented());
    // The calendar's navigation is placed under the home view's parent, beside it, rather than
    // inside the service's page.
    EXPECT_EQ(nav->view()->parentWidget(), home->view()->parentWidget());
    ASSERT_TRUE(ZezoruZoradaCommandRunner::getInstance().orrel());
    // The month calendar selects the fixture's date, 1/12/1403.
    EXPECT_EQ(ZezoruZoradaCommandRunner::getInstance().orrel()->calendarView()->selectedDate()->description(),
        QStringLiteral("1/12/1403"));
    savePng(home->view()->window(), "installments-calendar-phone.png");
    // The back button closes the calendar; the service's list, opened earlier, must remain visible
    // beneath it.
    tap(nav->leftButton());
    EXPECT_FALSE(ZezoruZoradaCommandRunner::getInstance().navController());
    EXPECT_TRUE(list->view()->isVisible()) << "the service's list is still there";
}
