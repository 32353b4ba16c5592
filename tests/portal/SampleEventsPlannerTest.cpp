// The sample build's city events planner (1019), used as a resident uses it:
// opened from its group's button, the events listed, one opened and marked,
// "I am going" ticked, a search by kind and day, the events of one district
// through the tree, new events read from the city's feed (served on the
// loopback), and the favourites still there after a restart. The service
// shows the engine's range: most of its command kinds in one workflow.
#include "PortalFixture.h"

#include "support/LoopbackHttpServer.h"

#include "support/UnwritableFolder.h"

#include "foundation/DatabaseHelper.h"
#include "foundation/StoreConnection.h"
#include "foundation/ZeltoUtils.h"
#include "pages/NorvikFormPage.h"
#include "pages/NorvikListviewPage.h"
#include "pages/NorvikMenuPage.h"
#include "pages/NorvikMultiContentPage.h"
#include "pages/NorvikTreeviewPage.h"
#include "pages/UITableView.h"
#include "pages/UITableViewCell.h"
#include "platform/AlertView.h"
#include "platform/UIButton.h"
#include "platform/UIScrollView.h"
#include "platform/UITextView.h"
#include "portal/BrindleViewController.h"
#include "toolkit/TobrinComboBox.h"
#include "support/Waits.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSpontaneKeyEvent>
#include <QStyleHints>
#include <QTest>
#include <QWheelEvent>

#include <optional>

namespace {

constexpr int kDeadline = kComesWithinMs;

QString source(const QString& name)
{
    QFile file(QStringLiteral(BRINDLE_DATA_DIR "/services/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class SampleEventsPlannerTest : public PortalFixture {
protected:
    void SetUp() override
    {
        PortalFixture::SetUp();
        QFile feed(QStringLiteral(BRINDLE_DATA_DIR "/../server/sample/Downloads/events-feed.xml"));
        ASSERT_TRUE(feed.open(QIODevice::ReadOnly));
        server.setResponse("/Downloads/events-feed.xml", LoopbackHttpServer::Response::text(feed.readAll(), 200, "text/xml"));
        const QString address = QStringLiteral("127.0.0.1:%1").arg(server.port());
        pointSampleServicesAt(address);
        signUpInStore();
    }

    void openPlanner()
    {
        home = launch();
        ASSERT_TRUE(home);
        tapPlannersGroup();
    }

    void tapPlannersGroup()
    {
        UIButton* button = home->groupItemButtons().value(4);
        ASSERT_TRUE(button);
        home->scrollViewDesk()->setContentOffset(QPointF(button->frame().center().x() - 160, 0));
        ASSERT_TRUE(clickOnScreen(button)) << "the fifth group's button is within reach";
        ASSERT_TRUE(showing("رویدادهای شهر"));
    }

    static UITableView* table(Portlet2* page)
    {
        if (auto* menu = dynamic_cast<NorvikMenuPage*>(page))
            return menu->tv();
        if (auto* list = dynamic_cast<NorvikListviewPage*>(page))
            return list->tv();
        if (auto* tree = dynamic_cast<NorvikTreeviewPage*>(page))
            return tree->tv();
        return nullptr;
    }

    QStringList rows() const
    {
        QStringList titles;
        if (auto* list = dynamic_cast<NorvikListviewPage*>(front())) {
            for (const auto& item : list->listItems())
                titles << persian(item.title());
        }
        return titles;
    }

    // The search form, opened from the planner's menu, with its two pickers.
    struct SearchForm {
        NorvikFormPage* form = nullptr;
        TobrinComboBox* kind = nullptr;
        TobrinComboBox* day = nullptr;
    };
    void openSearchForm(SearchForm& search)
    {
        tapRow(1);
        ASSERT_TRUE(showing("جستجوی رویداد"));
        search.form = dynamic_cast<NorvikFormPage*>(front());
        ASSERT_TRUE(search.form);
        search.kind = qobject_cast<TobrinComboBox*>(search.form->formElement(QStringLiteral("kind")));
        search.day = qobject_cast<TobrinComboBox*>(search.form->formElement(QStringLiteral("day")));
        ASSERT_TRUE(search.kind && search.day);
    }

    // A search from the planner's menu: the form opened, both wheels turned, the
    // search button tapped; the result list is then in front.
    void searchFor(int kind, int day)
    {
        SearchForm search;
        ASSERT_NO_FATAL_FAILURE(openSearchForm(search));
        ASSERT_NO_FATAL_FAILURE(turnTo(search.kind, kind));
        ASSERT_NO_FATAL_FAILURE(turnTo(search.day, day));
        tap(1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dynamic_cast<NorvikListviewPage*>(front()); }, kDeadline));
    }

    void tapRow(int row)
    {
        UITableView* rowsTable = table(front());
        ASSERT_TRUE(rowsTable);
        rowsTable->scrollToRow(row);
        UITableViewCell* cell = rowsTable->cellForRowAtIndexPath(row);
        ASSERT_TRUE(cell) << "row " << row;
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
    }

    void tap(int command) { ASSERT_TRUE(tapToolbar(front(), command)) << "command " << command; }

    LoopbackHttpServer server;
    BrindleViewController* home = nullptr;
};

} // namespace

TEST_F(SampleEventsPlannerTest, AWeekPlannedFromListSearchDistrictsFeedAndFavourites)
{
    openPlanner();

    // All events, one opened and marked.
    tapRow(0);
    ASSERT_TRUE(showing("همه رویدادها"));
    EXPECT_EQ(rows().size(), 5);
    EXPECT_EQ(rows().value(0), QStringLiteral("کنسرت موسیقی سنتی، پنجشنبه 20:00"));
    tapRow(0);
    ASSERT_TRUE(showing("کنسرت موسیقی سنتی"));
    EXPECT_TRUE(shownText().contains(QStringLiteral("موسیقی، پنجشنبه ساعت 20:00"))) << shownText().toStdString();
    EXPECT_TRUE(shownText().contains(QStringLiteral("مکان: تالار فرشچیان، منطقه ۱"))) << shownText().toStdString();
    tap(1);
    ASSERT_TRUE(showing("نشان‌شده‌ها: 1، می‌روم: 0"));
    EXPECT_EQ(rows(), QStringList { QStringLiteral("کنسرت موسیقی سنتی، پنجشنبه 20:00") });

    // "I am going" on the marked event.
    tapRow(0);
    ASSERT_TRUE(showing("نشان‌شده‌ها: 1، می‌روم: 1"));
    EXPECT_EQ(rows(), QStringList { QStringLiteral("کنسرت موسیقی سنتی، پنجشنبه 20:00 (می‌روم)") });

    // A search by kind and day.
    tap(9);
    ASSERT_TRUE(showing("رویدادهای شهر"));
    SearchForm search;
    ASSERT_NO_FATAL_FAILURE(openSearchForm(search));
    search.kind->userSelectRow(4, 0);
    search.day->userSelectRow(2, 0);
    tap(1);
    ASSERT_TRUE(showing("نتیجه جستجو: 1 رویداد"));
    EXPECT_EQ(rows(), QStringList { QStringLiteral("گشت تاریخی محله جلفا، جمعه 11:00") });

    // The events of one district, through the tree.
    tap(9);
    ASSERT_TRUE(showing("رویدادهای شهر"));
    tapRow(3);
    ASSERT_TRUE(showing("رویدادهای هر منطقه"));
    tapRow(1); // south of the river opens: its districts 5 and 6 come below it
    tapRow(2);
    ASSERT_TRUE(showing("رویدادهای منطقه ۵"));
    EXPECT_EQ(rows(), QStringList({ QStringLiteral("نمایش عروسکی کودکان، جمعه 15:00"),
                          QStringLiteral("گشت تاریخی محله جلفا، جمعه 11:00") }));

    // New programmes from the feed: the two the list lacks are added, the one it has is not.
    tap(9);
    ASSERT_TRUE(showing("رویدادهای شهر"));
    tapRow(4);
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(server.lastRequest().path(), QByteArray("/Downloads/events-feed.xml"));
    ASSERT_TRUE(showing("برنامه‌های تازه"));
    EXPECT_TRUE(shownText().contains(QStringLiteral("2 رویداد تازه به فهرست رویدادها افزوده شد."))) << shownText().toStdString();
    EXPECT_FALSE(ZeltoUtils::boxesShownOrDue()) << "the request's box closed with its answer";
    tap(9);
    ASSERT_TRUE(showing("رویدادهای شهر"));
    tapRow(0);
    ASSERT_TRUE(showing("همه رویدادها"));
    EXPECT_EQ(rows().size(), 7);
    EXPECT_TRUE(rows().contains(QStringLiteral("جشنواره فیلم کودک، جمعه 10:00")));
    EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();

    // A restart: the favourites are kept in the store.
    resetProcessState();
    openPlanner();
    tapRow(2);
    ASSERT_TRUE(showing("نشان‌شده‌ها: 1، می‌روم: 1"));
    EXPECT_EQ(rows(), QStringList { QStringLiteral("کنسرت موسیقی سنتی، پنجشنبه 20:00 (می‌روم)") });

    // Clearing the list empties it, and so it stays.
    tap(3);
    ASSERT_TRUE(showing("نشان‌شده‌ها: 0، می‌روم: 0"));
    EXPECT_TRUE(rows().isEmpty());
}

// A launch on a store whose folder took no file reads it but writes nothing.
// Once the folder takes files again, the group's button opens the planner on
// a store that writes: a favourite marked then is still there after a restart.
TEST_F(SampleEventsPlannerTest, AFavouriteMarkedOnceTheStoresFolderTakesFilesAgainIsKept)
{
    // An earlier launch seeded the store and quit: its log and the log's index went with it.
    ASSERT_TRUE(launch());
    resetProcessState();
    StoreConnection::close();
    std::optional<UnwritableFolder> folder(documents());
    if (!folder->isUnwritable())
        GTEST_SKIP() << "the Documents folder cannot be made unwritable here";
    home = launch();
    ASSERT_TRUE(home);
    ASSERT_EQ(alertMessages(), QStringList { DatabaseHelper::kStoreReadOnlyMessage });
    ASSERT_TRUE(clickOnceUncovered(AlertView::visibleAlerts().first()->buttonAtIndex(0)));
    ASSERT_TRUE(QTest::qWaitFor([] { return AlertView::visibleAlerts().isEmpty(); }, kDeadline));

    folder.reset();
    tapPlannersGroup();
    tapRow(0);
    ASSERT_TRUE(showing("همه رویدادها"));
    tapRow(0);
    ASSERT_TRUE(showing("کنسرت موسیقی سنتی"));
    tap(1);
    ASSERT_TRUE(showing("نشان‌شده‌ها: 1، می‌روم: 0"));
    EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();

    resetProcessState();
    StoreConnection::close();
    openPlanner();
    tapRow(2);
    ASSERT_TRUE(showing("نشان‌شده‌ها: 1، می‌روم: 0"));
    EXPECT_EQ(rows(), QStringList { QStringLiteral("کنسرت موسیقی سنتی، پنجشنبه 20:00") });
}

// The launch's catalogue check fails while the feed's request is still on its
// way: the box stays up over the planner until the feed has come, so a tap
// on the feed's row meets the box and starts no second request, and the one
// answer is what the page tells.
TEST_F(SampleEventsPlannerTest, AFailedCatalogueCheckLeavesTheFeedsBoxUp)
{
    LoopbackHttpServer catalogue;
    LoopbackHttpServer::Response silent;
    silent.behaviour = LoopbackHttpServer::Behaviour::NeverAnswer;
    catalogue.setDefaultResponse(silent);
    writeSettings([&](QJsonObject& s) { s.insert("defURL", catalogue.url(QStringLiteral("/Systems/ServiceList.aspx"))); });
    QFile feed(QStringLiteral(BRINDLE_DATA_DIR "/../server/sample/Downloads/events-feed.xml"));
    ASSERT_TRUE(feed.open(QIODevice::ReadOnly));
    LoopbackHttpServer::Response slowFeed = LoopbackHttpServer::Response::text(feed.readAll(), 200, "text/xml");
    slowFeed.holdAfter = 0;
    server.setResponse("/Downloads/events-feed.xml", slowFeed);

    openPlanner();
    ASSERT_TRUE(catalogue.waitForRequests(1)) << "the launch asks the catalogue";
    UITableView* rowsTable = table(front());
    ASSERT_TRUE(rowsTable);
    rowsTable->scrollToRow(4);
    UITableViewCell* feedRow = rowsTable->cellForRowAtIndexPath(4);
    ASSERT_TRUE(clickOnScreen(feedRow));
    ASSERT_TRUE(server.waitForRequests(1));
    ASSERT_TRUE(QTest::qWaitFor([] { return ZeltoUtils::progressBox() && ZeltoUtils::progressBox()->isVisible(); }, kDeadline));

    // The catalogue server goes away: the check, and every retry of it, is cut off.
    LoopbackHttpServer::Response cutOff;
    cutOff.behaviour = LoopbackHttpServer::Behaviour::CloseWithoutAnswer;
    catalogue.setDefaultResponse(cutOff);
    catalogue.closeAllConnections();
    ASSERT_TRUE(waitForHiddenChecks());
    EXPECT_TRUE(ZeltoUtils::progressBox()->isVisible()) << "the box went while the feed is on its way";

    // The row tapped again, as a finger taps it once the box has stood in
    // sight: the box takes the tap.
    ASSERT_TRUE(QTest::qWaitFor([&] { return uncoveredCentre(ZeltoUtils::progressBox()->buttonAtIndex(0)).has_value(); }, kDeadline));
    const QPoint rowCentre = feedRow->mapTo(window.get(), feedRow->rect().center());
    QWidget* underFinger = window->childAt(rowCentre);
    EXPECT_TRUE(underFinger != feedRow && !feedRow->isAncestorOf(underFinger)) << "the row is within reach";
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, rowCentre);

    server.releaseHeldBodies();
    ASSERT_TRUE(showing("برنامه‌های تازه"));
    EXPECT_TRUE(shownText().contains(QStringLiteral("2 رویداد تازه به فهرست رویدادها افزوده شد."))) << shownText().toStdString();
    EXPECT_FALSE(ZeltoUtils::boxesShownOrDue()) << "the box closed with the feed";
    EXPECT_EQ(server.requestCount(), 1) << "the row was tapped into a second request";
    EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
}

// A double click on what opens another screen acts once, however the window
// system brings it: its second click never reaches the screen that came. The
// walk double-clicks a group button, a menu row, a list row and two toolbar
// buttons, "نشان کردن" among them, whose second click would land on the
// marked list's "پاک کردن فهرست"; the event stays marked.
namespace {

class SampleEventsPlannerDoubleClickTest : public SampleEventsPlannerTest,
                                           public ::testing::WithParamInterface<PortalFixture::DoubleClick> {
protected:
    // A double click that opens the screen of that caption, and nothing after it.
    void doubleClickOpens(QWidget* widget, const QString& caption)
    {
        ASSERT_TRUE(doubleClickOnScreen(widget, GetParam())) << "within reach for " << caption.toStdString();
        ASSERT_TRUE(showing(caption));
        const QStringList stack = pageCaptions(hostView());
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(persian(front()->title()), persian(caption));
        EXPECT_EQ(pageCaptions(hostView()), stack);
    }
    QWidget* rowCell(int row)
    {
        UITableView* rowsTable = table(front());
        if (!rowsTable)
            return nullptr;
        rowsTable->scrollToRow(row);
        return rowsTable->cellForRowAtIndexPath(row);
    }
};

} // namespace

TEST_P(SampleEventsPlannerDoubleClickTest, ADoubleClickActsOnlyOnTheScreenItWasMadeOn)
{
    home = launch();
    ASSERT_TRUE(home);
    UIButton* group = home->groupItemButtons().value(4);
    ASSERT_TRUE(group);
    home->scrollViewDesk()->setContentOffset(QPointF(group->frame().center().x() - 160, 0));
    ASSERT_NO_FATAL_FAILURE(doubleClickOpens(group, "رویدادهای شهر"));
    ASSERT_NO_FATAL_FAILURE(doubleClickOpens(rowCell(0), "همه رویدادها"));
    ASSERT_NO_FATAL_FAILURE(doubleClickOpens(rowCell(0), "کنسرت موسیقی سنتی"));
    ASSERT_NO_FATAL_FAILURE(doubleClickOpens(toolbarButton(front(), 1), "نشان‌شده‌ها: 1، می‌روم: 0"));
    EXPECT_EQ(rows(), QStringList { QStringLiteral("کنسرت موسیقی سنتی، پنجشنبه 20:00") });
    ASSERT_NO_FATAL_FAILURE(doubleClickOpens(toolbarButton(front(), 9), "رویدادهای شهر"));

    // The marked list, opened again, still has its event.
    tapRow(2);
    ASSERT_TRUE(showing("نشان‌شده‌ها: 1، می‌روم: 0"));
    EXPECT_EQ(rows(), QStringList { QStringLiteral("کنسرت موسیقی سنتی، پنجشنبه 20:00") });
    EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothWays, SampleEventsPlannerDoubleClickTest,
    ::testing::Values(PortalFixture::DoubleClick::OnTheWindow, PortalFixture::DoubleClick::ClickThenDoubleClickEvent),
    [](const ::testing::TestParamInfo<PortalFixture::DoubleClick>& info) {
        return std::string(info.param == PortalFixture::DoubleClick::OnTheWindow ? "OnTheWindow" : "ClickThenDoubleClickEvent");
    });

// Three or four quick clicks on "نشان کردن", each 100 ms after the one before,
// mark the event once: none of the later ones reaches the marked list's "پاک
// کردن فهرست", which the first brings to that spot. A deliberate tap there once
// the clicks are over does clear the list.
namespace {

class SampleEventsPlannerQuickClicksTest : public SampleEventsPlannerTest,
                                           public ::testing::WithParamInterface<int> {
protected:
    // True when the window shows that widget (or a part of it) at the point.
    bool shownAt(QWidget* widget, QPoint point) const
    {
        QWidget* hit = window->childAt(point);
        return widget && hit && (hit == widget || widget->isAncestorOf(hit));
    }
};

} // namespace

TEST_P(SampleEventsPlannerQuickClicksTest, NoLaterClickOfAQuickRunReachesTheScreenItsFirstOpened)
{
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const QString concert = QStringLiteral("کنسرت موسیقی سنتی، پنجشنبه 20:00");
    openPlanner();
    tapRow(0);
    ASSERT_TRUE(showing("همه رویدادها"));
    tapRow(0);
    ASSERT_TRUE(showing("کنسرت موسیقی سنتی"));
    QWidget* mark = toolbarButton(front(), 1);
    ASSERT_TRUE(mark);
    const QPoint point = mark->mapTo(window.get(), mark->rect().center());
    ASSERT_TRUE(shownAt(mark, point));

    for (int i = 0; i < GetParam(); ++i)
        clickWindowAt(point, i == 0 ? interval * 2 : 100);
    ASSERT_TRUE(showing("نشان‌شده‌ها: 1، می‌روم: 0"));
    ASSERT_TRUE(shownAt(toolbarButton(front(), 3), point)) << "the clear button is where the mark button was";
    EXPECT_EQ(rows(), QStringList { concert });

    clickWindowAt(point, interval * 2);
    ASSERT_TRUE(showing("نشان‌شده‌ها: 0، می‌روم: 0"));
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(ThreeAndFour, SampleEventsPlannerQuickClicksTest, ::testing::Values(3, 4),
    [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Clicks"; });

// Every choice of the search form's two wheels, and every district of the
// tree, finds the events it names: first in the shipped list, then again once
// the city's feed has added its two new events. The kinds are the form's own
// words (several of them hold the yeh), compared with the events' kinds as the
// engine holds both.
TEST_F(SampleEventsPlannerTest, EverySearchChoiceAndDistrictFindsItsEvents)
{
    const QString concert = QStringLiteral("کنسرت موسیقی سنتی، پنجشنبه 20:00");
    const QString puppets = QStringLiteral("نمایش عروسکی کودکان، جمعه 15:00");
    const QString calligraphy = QStringLiteral("نمایشگاه خوشنویسی، پنجشنبه 16:00");
    const QString julfa = QStringLiteral("گشت تاریخی محله جلفا، جمعه 11:00");
    const QString bridge = QStringLiteral("نورپردازی سی و سه پل، پنجشنبه 18:30");
    const QString festival = QStringLiteral("جشنواره فیلم کودک، جمعه 10:00");
    const QString orchestra = QStringLiteral("کنسرت ارکستر شهر، پنجشنبه 21:00");

    // Kinds: 0 all, 1 music, 2 show, 3 exhibition, 4 outing; days: 0 all, 1 Thursday, 2 Friday.
    struct Search {
        int kind;
        int day;
        QStringList shipped;
        QStringList withFeed;
    };
    const Search searches[] = {
        { 0, 0, { concert, puppets, calligraphy, julfa, bridge }, { concert, puppets, calligraphy, julfa, bridge, festival, orchestra } },
        { 0, 1, { concert, calligraphy, bridge }, { concert, calligraphy, bridge, orchestra } },
        { 0, 2, { puppets, julfa }, { puppets, julfa, festival } },
        { 1, 0, { concert }, { concert, orchestra } },
        { 1, 1, { concert }, { concert, orchestra } },
        { 1, 2, {}, {} },
        { 2, 0, { puppets }, { puppets, festival } },
        { 2, 1, {}, {} },
        { 2, 2, { puppets }, { puppets, festival } },
        { 3, 0, { calligraphy }, { calligraphy } },
        { 3, 1, { calligraphy }, { calligraphy } },
        { 3, 2, {}, {} },
        { 4, 0, { julfa, bridge }, { julfa, bridge } },
        { 4, 1, { bridge }, { bridge } },
        { 4, 2, { julfa }, { julfa } },
    };
    // The tree: the north of the river (row 0) holds districts 1 and 3, the south (row 1) districts 5 and 6.
    struct District {
        QString name;
        int side;
        int row;
        QStringList shipped;
        QStringList withFeed;
    };
    const District districts[] = {
        { QStringLiteral("منطقه ۱"), 0, 1, { concert }, { concert, orchestra } },
        { QStringLiteral("منطقه ۳"), 0, 2, { calligraphy }, { calligraphy, festival } },
        { QStringLiteral("منطقه ۵"), 1, 2, { puppets, julfa }, { puppets, julfa } },
        { QStringLiteral("منطقه ۶"), 1, 3, { bridge }, { bridge } },
    };

    openPlanner();
    for (const bool withFeed : { false, true }) {
        SCOPED_TRACE(withFeed ? "with the feed" : "shipped");
        if (withFeed) {
            tapRow(4);
            ASSERT_TRUE(showing("برنامه‌های تازه"));
            tap(9);
            ASSERT_TRUE(showing("رویدادهای شهر"));
        }
        for (const Search& c : searches) {
            SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", day " << c.day);
            ASSERT_NO_FATAL_FAILURE(searchFor(c.kind, c.day));
            const QStringList& expected = withFeed ? c.withFeed : c.shipped;
            EXPECT_TRUE(showing(QStringLiteral("نتیجه جستجو: %1 رویداد").arg(expected.size())));
            EXPECT_EQ(rows(), expected);
            tap(9);
            ASSERT_TRUE(showing("رویدادهای شهر"));
        }
        for (const District& c : districts) {
            SCOPED_TRACE(c.name.toStdString());
            tapRow(3);
            ASSERT_TRUE(showing("رویدادهای هر منطقه"));
            tapRow(c.side);
            tapRow(c.row);
            ASSERT_TRUE(showing(QStringLiteral("رویدادهای ") + c.name));
            EXPECT_EQ(rows(), withFeed ? c.withFeed : c.shipped);
            tap(9);
            ASSERT_TRUE(showing("رویدادهای شهر"));
        }
    }
    EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
}

// The planner is the sample of the engine's range: its workflow uses at least
// twenty of the engine's twenty-nine commands.
TEST(SampleEventsPlannerWorkflowTest, UsesMostOfTheEnginesCommands)
{
    static const QSet<QString> commands = {
        "goto", "set", "setStringValue", "systemCommand", "restore", "call", "pageCommand", "if", "while", "for",
        "foreach", "dataSourceSelect", "dataSourceInsert", "dataSourceDelete", "dataSourceUpdate", "dataSourceCount",
        "dataSourceRowGetFieldValue", "dataSourceSelectRow", "webRequestCall", "webRequestImageCall", "webServiceCall",
        "xmlGetChildCount", "xmlGetNodeValue", "xmlGetNode", "xmlGetNodeName", "xmlConvertFromXMLString", "xmlSetPath",
        "debugVariableValue", "gotoModule"};
    QSet<QString> used;
    static const QRegularExpression element(QStringLiteral("<([A-Za-z]+)[\\s/>]"));
    for (const auto& match : element.globalMatch(source("w1019.xml"))) {
        if (commands.contains(match.captured(1)))
            used.insert(match.captured(1));
    }
    EXPECT_GE(used.size(), 20) << QStringList(used.values()).join(' ').toStdString();
}

// Scrolling the search form with the mouse wheel over its pickers scrolls the
// form and leaves the kind and the day as they were, so the search still finds
// every event; a picker the user clicked turns with the wheel.
TEST_F(SampleEventsPlannerTest, AWheelOverTheSearchFormsPickersScrollsTheForm)
{
    openPlanner();
    SearchForm search;
    ASSERT_NO_FATAL_FAILURE(openSearchForm(search));
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kComesWithinMs));
    UIScrollView* page = search.form->scvMain();
    ASSERT_GT(page->contentSize().height(), page->height()) << "the form is taller than its page";
    // Notches delivered as the window system delivers them: to the picker under
    // the pointer, free to travel up to the widgets around it when ignored.
    const auto turnWheelOver = [](QWidget* picker, int notches) {
        const QPointF at = QRectF(picker->rect()).center();
        QWheelEvent wheel(at, picker->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        qApp->notify(picker, &wheel);
    };

    turnWheelOver(search.kind, 2);
    turnWheelOver(search.day, 1);
    EXPECT_EQ(search.kind->selectedIndex(), 0);
    EXPECT_EQ(search.day->selectedIndex(), 0);
    EXPECT_GT(page->contentOffset().y(), 0);

    QTest::mouseClick(search.day, Qt::LeftButton, {}, search.day->rect().center());
    ASSERT_TRUE(search.day->hasFocus());
    const QPointF scrolled = page->contentOffset();
    turnWheelOver(search.day, 1);
    EXPECT_EQ(search.day->selectedIndex(), 1);
    EXPECT_EQ(page->contentOffset(), scrolled);
    EXPECT_EQ(search.kind->selectedIndex(), 0);
}
