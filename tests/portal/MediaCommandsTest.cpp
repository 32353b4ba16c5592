// The media commands: "PlaySound", "StopSound", "PlaySoundSetEndToPart" and
// "playVideoOnline", first through the sample service "رادیو شهر" on a
// launched portal (its list, the bar on the page, next and previous through
// the workflow, the stream screen on the shipped clip, leaving the service),
// then through a listed service whose menu comes back before its sound, then
// one by one in a command runner (the indirect arguments, the bar's place,
// the order of stop and start, a service without a shown page).
#include "PortalCommandFixture.h"
#include "PortalFixture.h"

#include "content/Player.h"
#include "content/StreamingViewController.h"
#include "content/ZeltoVideoPlayer.h"
#include "engine/NorvikModuleRuntime.h"
#include "engine/NorvikPageProvider.h"
#include "engine/NorvikWorkflowEngine.h"
#include "foundation/DatabaseHelper.h"
#include "foundation/MobileSettings.h"
#include "foundation/ZeltoUtils.h"
#include "pages/NorvikListviewPage.h"
#include "pages/NorvikPageHolderBase.h"
#include "pages/PageHost.h"
#include "pages/UITableView.h"
#include "pages/UITableViewCell.h"
#include "pages/UIToolbar.h"
#include "platform/AlertView.h"
#include "platform/MediaEngine.h"
#include "platform/StreamPlayer.h"
#include "platform/UIButton.h"
#include "platform/UISlider.h"
#include "platform/UITextView.h"
#include "platform/VideoFrameView.h"
#include "portal/MobileServiceRunner.h"
#include "support/MediaFiles.h"
#include "support/ProcessThreads.h"
#include "toolkit/ProfileMaker.h"
#include "support/Waits.h"

#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// Clicks with the left button at the widget's centre, the default position QTest uses when none is
// given.
void tap(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton);
}

// Called from every fixture's SetUp and TearDown so each test starts and ends with fresh player
// singletons, whatever the previous test left playing.
void resetPlayers()
{
    Player::resetForTesting();
    ZeltoVideoPlayer::resetForTesting();
    StreamPlayer::resetForTesting();
    // Runs pending deleteLater calls now, so objects the resets scheduled for deletion are really
    // gone before a test checks QPointers or counts media threads.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The shipped sound the player plays now, by the file name it was given.
QString playing()
{
    // Yields an empty QString both when no engine exists and when it exists but is paused, so a
    // paused player compares equal to QString().
    Player* player = Player::getInstance();
    return player->player() && player->player()->isPlaying() ? player->soundfileName() : QString();
}

// Launches a signed-up portal and opens service 1021. SetUp stops with a fatal failure unless that
// service exists, can be shown, and its first shown page is a list page.
class SampleRadioTest : public PortalFixture {
protected:
    void SetUp() override
    {
        PortalFixture::SetUp();
        resetPlayers();
        signUpInStore();
        launch();
        service = DatabaseHelper().getServiceItem(1021);
        ASSERT_TRUE(service);
        ASSERT_TRUE(MobileServiceRunner::showService(service));
        list = qobject_cast<NorvikListviewPage*>(shownPage());
        ASSERT_TRUE(list);
    }
    void TearDown() override
    {
        resetPlayers();
        PortalFixture::TearDown();
        // Checked after the base teardown, so any media worker still alive once the portal is torn
        // down fails the test.
        EXPECT_EQ(MediaEngine::liveWorkerThreads(), 0);
    }

    Portlet2* shownPage() const
    {
        // The first shown list page of the service's page provider. It is null when there is no
        // provider, nothing is shown, or that page is not a Portlet2.
        NorvikPageProvider* pages = NorvikModuleRuntime::pageProvider(service.get());
        return pages && !pages->getShowedListPages().isEmpty()
            ? qobject_cast<Portlet2*>(pages->getShowedListPages().first().data())
            : nullptr;
    }
    void tapRow(int row)
    {
        // The ASSERT inside this void helper only returns from the helper; the calling test goes
        // on after recording the failure.
        UITableViewCell* cell = list->tv()->cellForRowAtIndexPath(row);
        ASSERT_TRUE(cell);
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
    }
    void tapToolbar(int commandId)
    {
        // Toolbar items and buttons are matched by index: the button clicked is the one at the
        // same position as the item whose tag equals commandId.
        const auto& items = list->toolbar()->items();
        for (int index = 0; index < items.size(); ++index) {
            if (items[index]->tag() == commandId) {
                QTest::mouseClick(list->toolbar()->buttonAt(index), Qt::LeftButton);
                return;
            }
        }
        // Reached only when no item carries the tag. The failure is non-fatal, so the test
        // continues and its later expectations show what did not happen.
        ADD_FAILURE() << "no toolbar button " << commandId;
    }
    MobileServiceItemPtr service;
    NorvikListviewPage* list = nullptr;
};

TEST_F(SampleRadioTest, TunesPlayWithTheBarAndMoveAlongTheList)
{
    EXPECT_EQ(pageCaptions(hostView()).last(), yeh("رادیو شهر"));
    tapRow(0);
    Player* player = Player::getInstance();
    EXPECT_EQ(playing(), QStringLiteral("sound1.mp3"));
    UIView* bar = player->playerControllers();
    EXPECT_EQ(bar->parentWidget(), list->view());
    // The bar sits at the list view's bottom minus a 44-high toolbar and its own 85 height; a view
    // 480 high would put it at y 351.
    EXPECT_EQ(bar->frame(), QRectF(0, list->view()->frame().height() - 44 - 85, 320, 85)) << "just above the toolbar";
    EXPECT_EQ(player->playButton()->image(), ProfileMaker::bundleImage(QStringLiteral("player_pause.png")));
    EXPECT_EQ(player->nextButton()->image(), ProfileMaker::bundleImage(QStringLiteral("player_next.png")));
    EXPECT_EQ(player->action(), list->holder()->action()) << "the bar's signals go to the list's state";
    // Waits until the position slider reaches at least 1, so the sound is really advancing before
    // the sound button is tried and the screenshot is taken.
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->durationSlider()->value() >= 1.0f; }, kComesWithinMs));
    // The second tap on the sound button undoes the first, so the rest of the test runs with the
    // bar as it was before the screenshot.
    tap(player->soundButton());
    savePng(window.get(), "sound-bar.png");
    tap(player->soundButton());

    tap(player->nextButton());
    EXPECT_EQ(playing(), QStringLiteral("sound2.mp3"));
    EXPECT_EQ(player->playerControllers(), bar) << "the same bar, where it was";
    // From sound2, one previous gives sound1 and a second wraps round to sound3, the last of the
    // three.
    tap(player->previousButton());
    tap(player->previousButton());
    EXPECT_EQ(playing(), QStringLiteral("sound3.mp3")) << "round from the first to the last";
    tap(player->playButton());
    EXPECT_EQ(playing(), QString()) << "paused";
    EXPECT_EQ(player->playButton()->image(), ProfileMaker::bundleImage(QStringLiteral("player_play.png")));

    // The tag 2 item is expected to stop the sound. The bar must leave the view and no media
    // thread may be left running.
    tapToolbar(2);
    EXPECT_EQ(bar->parentWidget(), nullptr) << "stop takes the bar off";
    EXPECT_EQ(threadsNamed("brindle-media"), 0);
    EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
}

TEST_F(SampleRadioTest, LeavingTheServiceEndsTheSound)
{
    tapRow(1);
    EXPECT_EQ(playing(), QStringLiteral("sound2.mp3"));
    // Waits for exactly one live media thread, so leaving the page has a running worker to end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return threadsNamed("brindle-media") == 1; }, kComesWithinMs));
    tapToolbar(9);
    // Checked before deferred deletes are flushed: the engine must already be gone at the moment
    // the page leaves, not only after cleanup.
    EXPECT_EQ(Player::getInstance()->player(), nullptr) << "the sound ends as the page leaves";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pageCaptions(hostView()).isEmpty());
    EXPECT_EQ(Player::getInstance()->player(), nullptr);
    EXPECT_EQ(threadsNamed("brindle-media"), 0);
}

TEST_F(SampleRadioTest, TheLiveCommandOpensTheStreamScreenOnTheShippedClip)
{
    // Tag 3 is expected to open the stream screen on the window's content view, playing the
    // shipped clip.
    tapToolbar(3);
    StreamingViewController* screen = ZeltoVideoPlayer::getInstance()->presentedScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->videoUrl(), QStringLiteral("clip.mp4"));
    EXPECT_EQ(screen->view()->parentWidget(), window->contentView());
    // Waits for the status label to show the expected text, then requires a decoded, non-null
    // picture in the shared video view.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->statusLabel()->text() == QStringLiteral(" ۲"); }, kComesWithinMs));
    ASSERT_TRUE(StreamPlayer::sharedPlayer().videoView());
    EXPECT_FALSE(StreamPlayer::sharedPlayer().videoView()->picture().isNull());
    savePng(window.get(), "stream-screen.png");
    QTest::mouseClick(screen->closeButton(), Qt::LeftButton);
    // The screen is released through deleteLater, so deletes are flushed before checking that no
    // screen is presented and no media thread remains.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ZeltoVideoPlayer::getInstance()->presentedScreen(), nullptr);
    EXPECT_EQ(threadsNamed("brindle-media"), 0);
    EXPECT_EQ(pageCaptions(hostView()).last(), yeh("رادیو شهر")) << "back on the service";
    EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
}

// A service of the resident's, opened from its group's list: its menu's first
// row plays a sound; each other row leaves the page in its own way (or does
// not), brings the menu back (restore) and plays another sound.
const QString kTunes = QStringLiteral("آهنگ");

// Builds a resident's service in group 6 after launch and opens it from that group's list. Every
// test starts with the service's menu shown.
class ListedTunesTest : public PortalFixture {
protected:
    static constexpr int kService = 9101;
    static constexpr int kGroup = 6;

    void SetUp() override
    {
        PortalFixture::SetUp();
        resetPlayers();
        signUpInStore();
        BrindleViewController* home = launch();
        ASSERT_TRUE(home);
        // Hidden startup checks must finish first, since the service is written into the store
        // only after the launch has seeded it.
        ASSERT_TRUE(waitForHiddenChecks());
        // (Stored once the launch has seeded the store: a store that has rows is not seeded.)
        writeTunes();
        storeService(kService, kGroup, kTunes, kService);
        ASSERT_TRUE(openGroup(home, kGroup));
        ASSERT_TRUE(openListRow(kTunes));
        ASSERT_TRUE(showing(kTunes));
    }
    void TearDown() override
    {
        resetPlayers();
        PortalFixture::TearDown();
        EXPECT_EQ(MediaEngine::liveWorkerThreads(), 0);
    }

    void writeTunes()
    {
        // One PlaySound system command whose only output parameter is filePath.
        const auto play = [](const char* file) {
            return QStringLiteral("<systemCommand commandName='PlaySound'><outputParams><p name='filePath' value='%1'/>"
                                  "</outputParams></systemCommand>")
                .arg(QLatin1String(file));
        };
        const auto row = [&](int id, const QString& leave) {
            // Each row runs its leave command (%2), then restores the page saved in $menuPage,
            // then plays sound2 (%3). The two-argument arg fills %2 and %3 in one pass.
            return QStringLiteral("<command id='%1'><doCommand>%2<restore state='$menuPage'/>%3</doCommand></command>")
                .arg(id)
                .arg(leave, play("sound2.mp3"));
        };
        // Command 2 leaves through moduleFinished, command 3 through backToPortal, and command 4
        // leaves nothing out, so it only restores.
        const QString rows = row(2, QStringLiteral("<systemCommand commandName='moduleFinished'/>"))
            + row(3, QStringLiteral("<systemCommand commandName='backToPortal'/>")) + row(4, {});
        // Showing state 0 stores the page ($this) into $menuPage. Restore can then bring back that
        // same page after a row has made it leave.
        const QString workflow = QStringLiteral(
            "<workflow><globalVars><v name='$menuPage' type='action'/></globalVars><workflowActions>"
            "<showPage stateId='0' pageId='tunes'><doCommand><set variable='$menuPage' value='$this'/></doCommand>"
            "<onCommands><command id='1'><doCommand>%1</doCommand></command>%2</onCommands></showPage>"
            "</workflowActions></workflow>").arg(play("sound1.mp3"), rows);
        // The menu's option ids 1 to 4 match the workflow's command ids, and command 9 is the
        // page's return command.
        const QString pages = QStringLiteral(
            "<pages><menu id='tunes' caption='%1'><generic><commands returnCommandId='9'>"
            "<command id='9' caption='بازگشت'/></commands></generic><options><item id='1' caption='یک'/>"
            "<item id='2' caption='پایان'/><item id='3' caption='بازگشت'/><item id='4' caption='دوباره'/></options>"
            "</menu></pages>").arg(kTunes);
        PortalFixture::writeService(kService, workflow, pages);
    }
};

// The sound asked for once the menu came back plays, with its bar above the
// menu's toolbar, after the event is over as right after the row: the bar of
// the page that left went with that page's sound and takes nothing with it.
TEST_F(ListedTunesTest, ASoundAskedForOnceThePageCameBackPlaysWithABarOfItsOwn)
{
    // Menu rows count from 0, so row 3 is option 4 (restore alone), row 1 is option 2 and row 2 is
    // option 3. Only the row that never leaves keeps the same bar.
    const struct {
        const char* what;
        int row;
        bool sameBar;
    } rows[] = {
        { "after restore alone", 3, true },
        { "after moduleFinished", 1, false },
        { "after backToPortal of the list's record", 2, false },
    };
    Player* player = Player::getInstance();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Each round first starts sound1 again from row 0. Every case is therefore measured from a
        // playing sound with its bar on the menu.
        ASSERT_TRUE(tapMenuRow(0));
        ASSERT_EQ(playing(), QStringLiteral("sound1.mp3"));
        // A QPointer becomes null if the old bar is deleted, which is how the test tells a new bar
        // from the old one.
        const QPointer<UIView> before = player->playerControllers();
        ASSERT_TRUE(tapMenuRow(row.row));
        // Flushes deleteLater before the checks, so a bar deleted along with the page that left
        // already reads as null in before.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        ASSERT_TRUE(showing(kTunes));
        EXPECT_EQ(playing(), QStringLiteral("sound2.mp3"));
        UIView* bar = player->playerControllers();
        ASSERT_TRUE(bar);
        UIView* page = front()->view();
        ASSERT_TRUE(front()->tbrMain());
        EXPECT_EQ(bar->parentWidget(), page);
        EXPECT_TRUE(bar->isVisible());
        // The bar's bottom edge must equal the page height minus the menu toolbar's height.
        EXPECT_EQ(bar->frame().bottom(), page->frame().height() - front()->tbrMain()->frame().height()) << "just above the toolbar";
        EXPECT_EQ(before.data() == bar, row.sameBar);
        if (!row.sameBar) {
            EXPECT_TRUE(before.isNull()) << "the bar of the page that left stays";
        }
    }
    savePng(window.get(), "sound-after-restore.png");
    EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
}

// A workflow whose state 0 appends the name of each of these signals to "$log".
QString loggingWorkflow(std::initializer_list<const char*> signalNames)
{
    // Each entry sets $log to $log followed by the name and a space. Raising played and then
    // paused gives "played paused ", which log() trims.
    QString entries;
    for (const char* name : signalNames) {
        entries += QStringLiteral("<s name='%1'><doCommand><setStringValue variable='$log'><p value='$log'/>"
                                  "<p value='%1 '/></setStringValue></doCommand></s>")
                       .arg(QString::fromLatin1(name));
    }
    return QStringLiteral("<workflow><globalVars><v name='$log' type='string'/></globalVars><workflowActions>"
                          "<action stateId='0'><onSignals>%1</onSignals></action></workflowActions></workflow>")
        .arg(entries);
}

class MediaCommandsTest : public PortalCommandTest {
protected:
    // Copies the same tune twice: as tune.mp3 into the resources folder and as saved.mp3 into a
    // Downloads folder under documents.
    void SetUp() override
    {
        PortalCommandTest::SetUp();
        resetPlayers();
        MediaFiles::copyInto(MediaFiles::tune(4), folder.resources(), QStringLiteral("tune.mp3"));
        MediaFiles::copyInto(MediaFiles::tune(4), QDir(folder.documents()).filePath(QStringLiteral("Downloads")),
            QStringLiteral("saved.mp3"));
    }
    void TearDown() override
    {
        resetPlayers();
        PortalCommandTest::TearDown();
        EXPECT_EQ(MediaEngine::liveWorkerThreads(), 0);
    }

    // A running service with one page shown; `workflow` is its definition.
    TestPage* runningWithAPage(const QString& workflow = QStringLiteral(
                                   "<workflow><workflowActions><action stateId='0'/></workflowActions></workflow>"))
    {
        // The action returned by start is kept in state, so tests can hand it to the player as the
        // target of the bar's signals.
        state = start(workflow);
        return showPage(item.get());
    }

    // "PlaySound" with every argument; `change` names the ones that differ.
    NorvikScopePtr playSound(const Args& change = {}, const Vars& vars = {})
    {
        // Every PlaySound argument gets a value: the signal names are plain words and the images
        // are .png names, so each can be told apart in the checks.
        Args args {
            { "filePath", "tune.mp3" }, { "startFrom", "0" }, { "endToPart", "0" }, { "playSignal", "played" },
            { "stopSignal", "stopped" }, { "pauseSignal", "paused" }, { "endPartSignal", "ended" },
            { "nextSignal", "next" }, { "previewSignal", "previous" }, { "seekToSignal", "moved" },
            { "imagePlay", "play.png" }, { "imagePause", "pause.png" }, { "imageNext", "next.png" },
            { "imagePrevious", "previous.png" }, { "buttonSound", "sound.png" },
        };
        // Only names already in the list are overwritten; a changed name missing from it is
        // silently dropped, and the argument order stays fixed.
        for (const auto& [name, value] : change) {
            for (auto& arg : args) {
                if (arg.first == name)
                    arg.second = value;
            }
        }
        return run(QStringLiteral("PlaySound"), args, vars);
    }

    QString log() const
    {
        const auto value = NorvikModuleRuntime::workflowEngine(item.get())->getLocalVariableProvidor()->getVariable(QStringLiteral("$log"));
        // A missing $log reads as "<missing>", so a comparison with the expected log fails and
        // shows why.
        return value ? value->getStringValue().trimmed() : QStringLiteral("<missing>");
    }

    // Set by runningWithAPage, or directly by a test that starts a workflow without showing a
    // page.
    std::shared_ptr<NorvikWorkflowAction> state;
};

TEST_F(MediaCommandsTest, ArgumentsAreReadIndirectly)
{
    runningWithAPage();
    struct Case {
        const char* what;
        const char* value;
        Vars vars;
        QString file;
    };
    // The third case resolves through two variables: $f names $g, and $g holds tune.mp3. With
    // $none there is no file at all, and no engine is made.
    const Case cases[] = {
        { "a literal", "tune.mp3", {}, QStringLiteral("tune.mp3") },
        { "a variable", "$f", { { "$f", "!saved.mp3" } }, QStringLiteral("!saved.mp3") },
        { "a variable naming a variable", "$f", { { "$f", "$g" }, { "$g", "tune.mp3" } }, QStringLiteral("tune.mp3") },
        { "a variable naming none", "$f", { { "$f", "$none" } }, QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // nextSignal resolves the same two-step way, $n to $m to forward, whatever the case does
        // with filePath.
        playSound({ { "filePath", c.value }, { "nextSignal", "$n" } }, c.vars + Vars { { "$n", "$m" }, { "$m", "forward" } });
        Player* player = Player::getInstance();
        EXPECT_EQ(player->soundfileName(), c.file);
        EXPECT_EQ(player->player() != nullptr, !c.file.isNull());
        EXPECT_EQ(player->nextSignal(), QStringLiteral("forward"));
        EXPECT_EQ(player->previousSignal(), QStringLiteral("previous")) << "the previous button's name is previewSignal";
    }
    EXPECT_EQ(failureMessages(), 0);
}

// Each of the command's signal arguments names the signal of its own action on
// the bar: the bar raises them on the state (a test page has none of its own).
TEST_F(MediaCommandsTest, EachActionOnTheBarRaisesTheSignalItsArgumentNamed)
{
    runningWithAPage(loggingWorkflow({ "played", "paused", "stopped", "moved", "ended", "next", "previous" }));
    playSound();
    Player* player = Player::getInstance();
    // Points the bar at the workflow's state, since a test page has none of its own; otherwise its
    // signals would not reach the logging workflow.
    player->setAction(state);
    ASSERT_TRUE(player->player()->isPlaying());

    struct Action {
        const char* what;
        std::function<void()> act;
        QString logged;
    };
    // The actions run in this order and each depends on the last one: the first play tap pauses
    // the sound and the second resumes it.
    const Action actions[] = {
        { "play while playing", [&] { tap(player->playButton()); }, QStringLiteral("paused") },
        { "play while paused", [&] { tap(player->playButton()); }, QStringLiteral("played") },
        { "a tap on the position slider", [&] { QTest::mouseClick(player->durationSlider(), Qt::LeftButton, {}, QPoint(160, 10)); },
            QStringLiteral("moved") },
        { "next", [&] { tap(player->nextButton()); }, QStringLiteral("next") },
        { "previous", [&] { tap(player->previousButton()); }, QStringLiteral("previous") },
        { "the command StopSound", [&] { run(QStringLiteral("StopSound")); }, QStringLiteral("stopped") },
    };
    QString expected;
    for (const Action& action : actions) {
        SCOPED_TRACE(action.what);
        action.act();
        // The log grows by one name per action: after the second action the expected text is
        // "paused played".
        expected += (expected.isEmpty() ? QString() : QStringLiteral(" ")) + action.logged;
        EXPECT_EQ(log(), expected);
    }
    EXPECT_EQ(player->endPartSignal(), QStringLiteral("ended")) << "kept for the end of a part, which nothing raises";
    EXPECT_EQ(failureMessages(), 0);
}

TEST_F(MediaCommandsTest, TheBarGoesAboveTheToolbarOnceAndStopTakesItOff)
{
    TestPage* page = runningWithAPage();
    // The wait box is opened first so the test can check that PlaySound closes it.
    ZeltoUtils::showWaiting();
    playSound();
    Player* player = Player::getInstance();
    UIView* bar = player->playerControllers();
    EXPECT_EQ(bar->parentWidget(), page->view());
    // A test page is 480 high with no toolbar, so the bar's top is 480 - 85 = 395.
    EXPECT_EQ(bar->frame(), QRectF(0, 480 - 85, 320, 85)) << "a page without a toolbar: the bar at its foot";
    EXPECT_FALSE(ZeltoUtils::waitBox() && ZeltoUtils::waitBox()->isVisible()) << "the wait box closes";

    // The command's own stop takes the bar off first, so it always comes back to the foot.
    bar->setFrame(QRectF(0, 100, 320, 85));
    playSound({ { "startFrom", "2" } });
    EXPECT_EQ(bar->parentWidget(), page->view());
    EXPECT_EQ(bar->frame(), QRectF(0, 480 - 85, 320, 85));
    // startFrom 2 must put playback within 0.2e6 of 2e6 on the engine's position counter.
    EXPECT_NEAR(double(player->player()->positionUs()), 2e6, 0.2e6) << "from startFrom";
    run(QStringLiteral("PlaySoundSetEndToPart"), { { "endToPart", "1" } });
    // Playback goes past 2,100,000 even though endToPart was just set to 1. Only its continuing to
    // play is checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->player()->positionUs() > 2'100'000; }, kComesWithinMs));
    EXPECT_TRUE(player->player()->isPlaying()) << "the end position changes nothing";

    run(QStringLiteral("StopSound"));
    EXPECT_EQ(bar->parentWidget(), nullptr);
    EXPECT_FALSE(player->player()->isPlaying());
    EXPECT_EQ(threadsNamed("brindle-media"), 0);
    // A second stop with no sound playing must not add or remove anything on the page.
    run(QStringLiteral("StopSound"));
    EXPECT_EQ(page->view()->subviews().size(), 0) << "stopping the idle player removes nothing";
    EXPECT_EQ(failureMessages(), 0);
}

TEST_F(MediaCommandsTest, ANewSoundStopsTheOldOneFirst)
{
    // Only stopped is logged, so the log counts exactly how many times the player stopped.
    runningWithAPage(loggingWorkflow({ "stopped" }));
    Player* player = Player::getInstance();
    playSound();
    // Only the first sound's player is given the state; the second PlaySound's own stop and
    // restart are what the log records.
    player->setAction(state);
    QPointer<MediaEngine> first = player->player();
    ASSERT_TRUE(first && first->isPlaying());
    playSound({ { "filePath", "!saved.mp3" } });
    EXPECT_TRUE(first.isNull()) << "the first sound is gone";
    EXPECT_EQ(player->soundfileName(), QStringLiteral("!saved.mp3"));
    EXPECT_TRUE(player->player()->isPlaying());
    EXPECT_EQ(log(), QStringLiteral("stopped stopped")) << "stopped by the command and again before the new file";
    // The second PlaySound runs without a new setAction call, so the player is left with no
    // action.
    EXPECT_EQ(player->action(), nullptr) << "a test page has no state; its signals go nowhere";
}

TEST_F(MediaCommandsTest, WithoutAShownPageNothingPlays)
{
    // The workflow runs but no page is shown, so the command finds nowhere to put the bar.
    state = start(QStringLiteral("<workflow><workflowActions><action stateId='0'/></workflowActions></workflow>"));
    playSound();
    EXPECT_EQ(Player::getInstance()->player(), nullptr);
    EXPECT_EQ(Player::getInstance()->playerControllers()->parentWidget(), nullptr);
    EXPECT_EQ(MediaEngine::liveWorkerThreads(), 0);
}

TEST_F(MediaCommandsTest, PlayVideoOnlinePresentsTheStreamScreenOnTheHost)
{
    // A 320 by 480 view hosts the host view, and the provider hands out that host view, so the
    // stream screen should attach to the host view's parent.
    auto* window = new UIView();
    window->setFrame(QRectF(0, 0, 320, 480));
    window->addSubview(hostView());
    PageHost::setHostViewProvider([this]() -> QWidget* { return hostView(); });
    run(QStringLiteral("playVideoOnline"), { { "url", "$u" } }, { { "$u", "tune.mp3" } });
    StreamingViewController* screen = ZeltoVideoPlayer::getInstance()->presentedScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->videoUrl(), QStringLiteral("tune.mp3"));
    EXPECT_EQ(screen->view()->parentWidget(), window);
    // Read right after the command with no wait, while the screen still shows its opening text.
    EXPECT_EQ(screen->statusLabel()->text(), QString::fromUtf8(StreamingViewController::kOpeningText));
    // Teardown runs in order: close the screen, clear the provider, then take the host view out of
    // window. Deleting window then does not delete the host view with it.
    screen->closeAction();
    PageHost::setHostViewProvider(nullptr);
    UIView::removeFromSuperview(hostView());
    delete window;
    EXPECT_EQ(failureMessages(), 0);
}

} // namespace
