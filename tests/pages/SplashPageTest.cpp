// The splash page: its one item read from the page element, the whole-second
// timer, the next state run when the time is up, and the timer doing nothing
// once the workflow has moved on.

#include "PageFixture.h"

#include "pages/NorvikSplashPage.h"
#include "platform/UIImageView.h"
#include "support/Waits.h"

#include <QElapsedTimer>
#include <QPointer>

#include <functional>

#include <QTest>

namespace {

QString workflow(const QString& states)
{
    return QStringLiteral("<workflow><globalVars><v name='$log' type='string'/></globalVars><workflowActions>%1"
                          "</workflowActions></workflow>")
        .arg(states);
}

// State 0 shows the splash; state 1 logs its arrival and shows the next page.
const QString kStates = QStringLiteral(
    "<showPage stateId='0' pageId='splash'/>"
    "<showPage stateId='1' pageId='next'><doCommand><set variable='$log' value='arrived'/></doCommand></showPage>"
    "<showPage stateId='2' pageId='other'/>"
    "<action stateId='9'/>");

QString pagesWith(const QString& splashAttributes)
{
    return QStringLiteral("<pages><splashPage id='splash' caption='شروع' %1/><splashPage id='next' caption='خانه'/>"
                          "<splashPage id='other'/></pages>")
        .arg(splashAttributes);
}

class SplashPageTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        installImage(QStringLiteral("city.png"), solidImage(QSize(160, 240), QColor(0x1B, 0x7F, 0x79)));
    }
    NorvikSplashPage* splash() const { return shownPages().isEmpty() ? nullptr : dynamic_cast<NorvikSplashPage*>(shownPages().last()); }
    bool arrived() const { return globalText(QStringLiteral("$log")) == QLatin1String("arrived"); }
};

} // namespace

TEST_F(SplashPageTest, ItemFromThePageElement)
{
    const struct {
        const char* attributes;
        bool hasItem;
        int timerMs; // −1: no timer
        int nextState;
        int backgroundColor;
    } cases[] = {
        { "src='city.png' waitingTime='2500' nextState='9'", true, 2000, 9, 0 },
        { "src='city.png' waitingTime='999' nextState='9'", true, 0, 9, 0 },
        { "src='city.png' waitingTime='-3000' nextState='9'", true, 0, 9, 0 },
        { "src='city.png' waitingTime='12a' nextState='9'", false, -1, 0, 0 },
        { "src='city.png' nextState='9'", false, -1, 0, 0 },
        { "waitingTime='4000' nextState='9x'", true, 4000, 9, 0 },
        { "waitingTime='4000' nextState='x9'", true, 4000, 0, 0 },
        { "waitingTime='4000' nextState='9' backgroundColor='12'", true, 4000, 9, 0 },
        { "waitingTime='4000' nextState='9' backgroundColor='16777215'", true, 4000, 9, 16777215 },
        { "waitingTime='4000' nextState='9' backgroundColor='FFFFFF'", false, -1, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        start(workflow(kStates), pagesWith(QLatin1String(c.attributes)));
        NorvikSplashPage* page = splash();
        ASSERT_TRUE(page);
        ASSERT_EQ(page->splashItems().size(), c.hasItem ? 1 : 0);
        EXPECT_EQ(page->splashTimer() ? page->splashTimer()->interval() : -1, c.timerMs);
        if (c.hasItem) {
            const NorvikSplashItem& item = page->splashItems().first();
            EXPECT_EQ(item.nextState, c.nextState);
            EXPECT_EQ(item.backgroundColor, c.backgroundColor);
            EXPECT_EQ(item.caption, QStringLiteral("شروع"));
            ASSERT_TRUE(page->imgView());
            EXPECT_EQ(page->imgView()->frame(), QRectF(0, 0, 320, 480)); // stretched over the whole page
        } else {
            EXPECT_FALSE(page->imgView());
        }
        NorvikModuleRuntime::reset();
    }
}

TEST_F(SplashPageTest, EntranceDirections)
{
    const struct {
        const char* text;
        int direction;
    } cases[] = {
        { "up", NorvikSplashItem::UP }, { "down", NorvikSplashItem::DOWN }, { "left", NorvikSplashItem::LEFT },
        { "right", NorvikSplashItem::RIGHT }, { "up_left", NorvikSplashItem::UP_LEFT },
        { "up_right", NorvikSplashItem::UP_RIGHT }, { "down_left", NorvikSplashItem::DOWN_LEFT },
        { "down_right", NorvikSplashItem::DOWN_RIGHT }, { "Up", NorvikSplashItem::AT_ONCE }, { "", NorvikSplashItem::AT_ONCE },
    };
    for (const auto& c : cases)
        EXPECT_EQ(NorvikSplashItem::directionOf(QLatin1String(c.text)), c.direction) << c.text;
}

TEST_F(SplashPageTest, MovesToTheNextStateWhenItsTimeIsUp)
{
    start(workflow(kStates), pagesWith(QStringLiteral("src='city.png' waitingTime='999' nextState='1'")));
    NorvikSplashPage* page = splash();
    ASSERT_TRUE(page);
    EXPECT_EQ(frontPage(), page);
    EXPECT_FALSE(page->imgView()->image().isNull());
    EXPECT_EQ(page->view()->subviews().last(), page->imgView()); // the picture covers header, content and toolbar
    savePicture(QStringLiteral("splash"));

    EXPECT_TRUE(QTest::qWaitFor([&] { return arrived(); }, kComesWithinMs));
    ASSERT_NE(frontPage(), page);
    EXPECT_EQ(frontPage()->title(), QStringLiteral("خانه"));
    EXPECT_EQ(shownPages().size(), 2); // the splash stays below
    EXPECT_EQ(failureMessages(), 0);
    savePicture(QStringLiteral("splash-next"));
}

TEST_F(SplashPageTest, WaitsWholeSeconds)
{
    // The clock starts before the page so that a slow start cannot eat into the wait.
    QElapsedTimer clock;
    clock.start();
    start(workflow(kStates), pagesWith(QStringLiteral("src='city.png' waitingTime='1999' nextState='1'")));
    // The timer that runs waits the whole second, not the 999 ms beyond it.
    NorvikSplashPage* page = splash();
    ASSERT_TRUE(page && page->splashTimer() && page->splashTimer()->isActive());
    EXPECT_EQ(page->splashTimer()->interval(), 1000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return arrived(); }, kComesWithinMs));
    // A coarse timer may fire up to 5% early, reckoned in whole milliseconds,
    // so 950 ms may read as 949.
    EXPECT_GE(clock.elapsed(), 949);
}

TEST_F(SplashPageTest, TimerDoesNothingOnceTheWorkflowHasMovedOn)
{
    const struct {
        const char* name;
        std::function<void()> moveOn;
    } cases[] = {
        { "another page in front", [this] { engine().runState(2, nullptr); } },
        // Ended and started again, with a splash that waits long: the first
        // splash's timer must not move the new run on.
        { "service ended", [this] {
             NorvikModuleRuntime::reset();
             start(workflow(kStates), pagesWith(QStringLiteral("src='city.png' waitingTime='60000' nextState='1'")));
         } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(workflow(kStates), pagesWith(QStringLiteral("src='city.png' waitingTime='999' nextState='1'")));
        QPointer<NorvikSplashPage> page = splash();
        ASSERT_TRUE(page && page->splashTimer());
        c.moveOn();
        // Wait until the timer has fired (or gone with its page).
        EXPECT_TRUE(QTest::qWaitFor([&] { return !page || !page->splashTimer(); }, kComesWithinMs));
        ASSERT_TRUE(NorvikModuleRuntime::workflowEngine(item.get()));
        EXPECT_FALSE(arrived());
        EXPECT_EQ(failureMessages(), 0);
        NorvikModuleRuntime::reset();
    }
}
