// The sound player and its bar with a real decoded sound: play and pause in
// one button, the position slider's tap and drag, the volume slider, stop,
// the end of the sound, one position timer, signals to the workflow state, a
// sound that cannot be opened, and the page going away with the bar on it.
// This machine has no audio device: the clock runs alone.
#include "content/Player.h"
#include "engine/NorvikModuleRuntime.h"
#include "engine/NorvikWorkflowAction.h"
#include "engine/NorvikWorkflowEngine.h"
#include "foundation/MobileServiceItem.h"
#include "foundation/StoreTestFolder.h"
#include "platform/MediaEngine.h"
#include "platform/UIButton.h"
#include "platform/UISlider.h"
#include "platform/UIView.h"
#include "support/MediaFiles.h"
#include "support/ProcessThreads.h"
#include "support/Waits.h"

#include <QDir>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Builds an 8 by 8 image of one colour. The play and pause images differ only in colour, so
// comparing images tells which one the play button shows.
QImage filled(QColor colour)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Each signal of the bar appends its word to "$log".
QString recordingWorkflow()
{
    QString signalEntries;
    // The empty name at the end makes an entry with an empty name attribute that logs the word
    // "unnamed". A signal raised with no name would therefore show up in the log rather than pass
    // unseen.
    for (const char* name : { "played", "paused", "stopped", "moved", "next", "previous", "" }) {
        const QString word = *name ? QString::fromLatin1(name) : QStringLiteral("unnamed");
        // Each entry sets $log to its old value followed by the word and a space. log() trims the
        // last space, so two signals read as "played paused".
        signalEntries += QStringLiteral("<s name='%1'><doCommand><setStringValue variable='$log'><p value='$log'/>"
                                        "<p value='%2 '/></setStringValue></doCommand></s>")
                             .arg(QString::fromLatin1(name), word);
    }
    // Every handler sits on the action for state 0, the state SetUp runs and hands to the player
    // as its action.
    return QStringLiteral("<workflow><globalVars><v name='$log' type='string'/></globalVars><workflowActions>"
                          "<action stateId='0'><onSignals>%1</onSignals></action></workflowActions></workflow>")
        .arg(signalEntries);
}

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The player is one shared instance across tests, so it is reset first to keep state left
        // by an earlier test out of this one.
        Player::resetForTesting();
        // A three-second tune under the bare resource name that most tests pass to initFile.
        MediaFiles::copyInto(MediaFiles::tune(3), folder.resources(), QStringLiteral("tune.mp3"));
        item = MobileServiceItem::create();
        NorvikModuleRuntime::createObjects(item.get(), recordingWorkflow(), QStringLiteral("<pages/>"), QString());
        // The test stops here if the workflow gives no action for state 0, since every signal
        // check needs one.
        state = NorvikModuleRuntime::workflowEngine(item.get())->runState(0, nullptr);
        ASSERT_TRUE(state);

        player = Player::getInstance();
        // Each signal name set below matches an entry of recordingWorkflow, so each one raised
        // adds its own word to the log.
        player->setAction(state);
        player->setPlaySignal(QStringLiteral("played"));
        player->setPauseSignal(QStringLiteral("paused"));
        player->setStopSignal(QStringLiteral("stopped"));
        player->setSeekToSignal(QStringLiteral("moved"));
        player->setNextSignal(QStringLiteral("next"));
        player->setPreviousSignal(QStringLiteral("previous"));
        player->setPlayImage(playImage);
        player->setPauseImage(pauseImage);
        page = new UIView();
        page->setFrame(QRectF(0, 0, 320, 480));
        // The bar sits on a shown page, as it would in use; some tests delete this page to see the
        // bar and sound go with it.
        page->addSubview(player->playerControllers());
        page->show();
    }
    void TearDown() override
    {
        // The player is reset before the page is deleted. page is a QPointer, so a page a test
        // already deleted gives null here and the delete does nothing. Every test must end with no
        // media worker threads alive.
        Player::resetForTesting();
        delete page.data();
        state.reset();
        NorvikModuleRuntime::reset();
        EXPECT_EQ(MediaEngine::liveWorkerThreads(), 0);
    }

    QString log() const
    {
        const auto value = NorvikModuleRuntime::workflowEngine(item.get())->getLocalVariableProvidor()->getVariable(QStringLiteral("$log"));
        // "<missing>" makes a failed lookup show in the assertion message instead of passing as an
        // empty log.
        return value ? value->getStringValue().trimmed() : QStringLiteral("<missing>");
    }
    void tap(QWidget* widget, QPoint at) { QTest::mouseClick(widget, Qt::LeftButton, {}, at); }
    // With no point given, QTest clicks the centre of the widget; buttons need no more, sliders
    // use the overload above.
    void tap(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    bool showsPause() const { return player->playButton()->image() == pauseImage; }

    StoreTestFolder folder;
    MobileServiceItemPtr item;
    std::shared_ptr<NorvikWorkflowAction> state;
    Player* player = nullptr;
    // A QPointer, so it turns null when a test deletes the page itself.
    QPointer<UIView> page;
    const QImage playImage = filled(Qt::green);
    const QImage pauseImage = filled(Qt::red);
};

TEST_F(PlayerTest, TheBarIsLaidOutForThePhone)
{
    // The bar is 320 wide and 85 tall, with the position slider across its top 20.
    EXPECT_EQ(player->playerControllers()->frame(), QRectF(0, 0, 320, 85));
    EXPECT_EQ(player->durationSlider()->frame(), QRectF(0, 0, 320, 20));
    const UIButton* buttons[] = { player->soundButton(), player->previousButton(), player->playButton(), player->nextButton() };
    // The four 45-wide buttons step by 73 from x 28: 28, 101, 174, 247, all at y 20 under the
    // position slider.
    const int xs[] = { 28, 101, 174, 247 };
    for (int index = 0; index < 4; ++index)
        EXPECT_EQ(buttons[index]->frame(), QRectF(xs[index], 20, 45, 45)) << index;
    // A third of the bar's width, about 106.7, below the buttons at y 55.
    EXPECT_EQ(player->volumeSlider()->frame(), QRectF(0, 55, 320.0 / 3, 20));
    EXPECT_FALSE(player->volumeSlider()->isVisible()) << "not on the bar until the volume button is pressed";
    // One button does both play and pause, so there is no separate pause button.
    EXPECT_EQ(player->pauseButton(), nullptr);
}

TEST_F(PlayerTest, PlayWhilePlayingPausesAndTheEndLeavesPlayForAFreshStart)
{
    player->initFile(QStringLiteral("tune.mp3"));
    ASSERT_TRUE(player->player());

    tap(player->playButton());
    EXPECT_TRUE(showsPause());
    EXPECT_TRUE(player->player()->isPlaying());
    EXPECT_TRUE(player->isUpdatingTime());
    EXPECT_EQ(log(), QStringLiteral("played"));
    // Waiting for the slider to reach one second shows that the position timer feeds it while the
    // sound plays.
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->durationSlider()->value() >= 1.0f; }, kComesWithinMs));
    EXPECT_NEAR(player->durationSlider()->maximumValue(), 3.0, 0.1) << "the sound's length in seconds";

    tap(player->playButton());
    EXPECT_FALSE(showsPause());
    EXPECT_FALSE(player->player()->isPlaying());
    EXPECT_FALSE(player->isUpdatingTime()) << "the one position timer stops on pause";
    EXPECT_EQ(log(), QStringLiteral("played paused")) << "pause, not play";

    // The third tap resumes, and the wait below lets the three-second tune reach its end, when the
    // button goes back to the play image.
    tap(player->playButton());
    EXPECT_EQ(log(), QStringLiteral("played paused played"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !showsPause(); }, kComesWithinMs));
    EXPECT_FALSE(player->isUpdatingTime()) << "and on the end of the sound";
    EXPECT_EQ(log(), QStringLiteral("played paused played")) << "the end raises nothing";

    tap(player->playButton());
    EXPECT_EQ(log(), QStringLiteral("played paused played played"));
    EXPECT_TRUE(player->player()->isPlaying());
    // After the end, play starts from the beginning again: under 1,000,000 microseconds, that is
    // under one second in.
    EXPECT_LT(player->player()->positionUs(), 1'000'000) << "from the start again";

    player->stop();
    EXPECT_EQ(player->durationSlider()->value(), 0.0f);
    EXPECT_FALSE(player->isUpdatingTime()) << "and on stop";
    EXPECT_EQ(log(), QStringLiteral("played paused played played stopped"));
    // Stop also ends the media worker thread.
    EXPECT_EQ(threadsNamed("brindle-media"), 0);
}

TEST_F(PlayerTest, TheSliderSeeksByTapAndByDrag)
{
    // A twenty-second tune gives the slider a range wide enough for a tap and a drag to land far
    // apart.
    MediaFiles::copyInto(MediaFiles::tune(20), folder.resources(), QStringLiteral("long.mp3"));
    player->initFile(QStringLiteral("long.mp3"));
    tap(player->playButton());
    UISlider* slider = player->durationSlider();
    ASSERT_TRUE(QTest::qWaitFor([&] { return slider->maximumValue() > 19.0f; }, kComesWithinMs));

    // A tap at x 160 on the 320-wide slider jumps to the middle, about 10 of 20 seconds. The
    // player's position must agree within 0.2 seconds.
    tap(slider, QPoint(160, 10));
    EXPECT_NEAR(slider->value(), slider->maximumValue() / 2, 0.01);
    EXPECT_NEAR(double(player->player()->positionUs()), slider->value() * 1e6, 0.2e6);
    EXPECT_EQ(log(), QStringLiteral("played moved"));

    const QPoint thumb = slider->thumbRect().center().toPoint();
    // Pressing on the thumb starts tracking; the move to x 250 is sent with the left button held,
    // as a drag.
    QTest::mousePress(slider, Qt::LeftButton, {}, thumb);
    EXPECT_TRUE(slider->isTracking());
    QMouseEvent move(QEvent::MouseMove, QPointF(250, 10), slider->mapToGlobal(QPointF(250, 10)), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(slider, &move);
    EXPECT_EQ(log(), QStringLiteral("played moved")) << "nothing before the drag ends";
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(250, 10));
    EXPECT_FALSE(slider->isTracking());
    // x 250 of 320 is about 0.78 of the width, so more than 0.7 of the range, about 15.6 of 20
    // seconds.
    EXPECT_GT(slider->value(), slider->maximumValue() * 0.7);
    EXPECT_NEAR(double(player->player()->positionUs()), slider->value() * 1e6, 0.2e6);
    EXPECT_EQ(log(), QStringLiteral("played moved moved"));
}

TEST_F(PlayerTest, TheVolumeButtonShowsAndHidesTheVolumeSliderAcrossSounds)
{
    player->initFile(QStringLiteral("tune.mp3"));
    EXPECT_EQ(player->volumeSlider()->value(), 1.0f) << "a fresh player starts at full volume";
    EXPECT_EQ(player->player()->volume(), 1.0f);
    tap(player->soundButton());
    EXPECT_TRUE(Player::volumeVisible());
    EXPECT_TRUE(player->volumeSlider()->isVisible());
    EXPECT_NEAR(player->volumeSlider()->thumbRect().right(), player->volumeSlider()->width(), 0.5) << "its thumb at the loud end";
    // A tap at a quarter of the slider's width sets 0.25 on both the slider and the playing sound.
    tap(player->volumeSlider(), QPoint(int(player->volumeSlider()->width() / 4), 10));
    EXPECT_NEAR(player->volumeSlider()->value(), 0.25, 0.01);
    EXPECT_NEAR(player->player()->volume(), 0.25, 0.01);

    // Opening the tune again keeps the slider on the bar and its volume for the new sound.
    player->initFile(QStringLiteral("tune.mp3"));
    EXPECT_TRUE(player->volumeSlider()->isVisible()) << "kept for the next sound";
    EXPECT_NEAR(player->player()->volume(), 0.25, 0.01) << "the next sound plays as loud as the slider shows";
    tap(player->soundButton());
    EXPECT_FALSE(Player::volumeVisible());
    EXPECT_FALSE(player->volumeSlider()->isVisible());
    EXPECT_EQ(log(), QString()) << "the volume raises no signal";
}

TEST_F(PlayerTest, WithoutASoundTheBarStillAnswers)
{
    // Stop with no sound opened still resets the slider and raises its signal.
    player->stop();
    EXPECT_EQ(player->durationSlider()->value(), 0.0f);
    EXPECT_EQ(log(), QStringLiteral("stopped")) << "stop raises its signal with no sound set";

    // A missing file, an absolute path and a "concat:" name are each refused and leave no player.
    for (const char* name : { "missing.mp3", "/etc/hostname", "concat:tune.mp3|tune.mp3" }) {
        player->initFile(QString::fromUtf8(name));
        EXPECT_EQ(player->player(), nullptr) << name;
    }
    // With no sound, play still switches to the pause image and raises its signal, and the
    // slider's range stays zero.
    tap(player->playButton());
    EXPECT_TRUE(showsPause());
    EXPECT_EQ(player->durationSlider()->maximumValue(), 0.0f);
    tap(player->playButton());
    EXPECT_EQ(log(), QStringLiteral("stopped played played")) << "nothing plays, so play plays again";
    tap(player->nextButton());
    tap(player->previousButton());
    EXPECT_EQ(log(), QStringLiteral("stopped played played next previous"));

    // An empty pause name would log "unnamed" through the empty entry, so an unchanged log shows
    // nothing was raised. The same holds for next with the action cleared.
    player->setPauseSignal(QString());
    player->pauseTrack();
    player->setAction(nullptr);
    tap(player->nextButton());
    EXPECT_EQ(log(), QStringLiteral("stopped played played next previous")) << "no name, or no state: nothing raised";
}

// A service names its sounds by bare resource name or "!" Downloads name;
// paths and addresses, even to the same files, are no sound names.
TEST_F(PlayerTest, OnlyResourceAndDownloadsNamesAreSounds)
{
    // Saved under Documents/Downloads, which the "!" name reaches.
    const QString saved = MediaFiles::copyInto(MediaFiles::tune(1), QDir(folder.documents()).filePath(QStringLiteral("Downloads")),
        QStringLiteral("saved.mp3"));
    const QString shipped = QDir(folder.resources()).filePath(QStringLiteral("tune.mp3"));
    const struct {
        QString name;
        bool sound;
    } cases[] = {
        { QStringLiteral("tune.mp3"), true },
        { QStringLiteral("!saved.mp3"), true },
        { shipped, false },
        { saved, false },
        { QUrl::fromLocalFile(shipped).toString(), false },
        { QStringLiteral("http://127.0.0.1:9/tune.mp3"), false },
        { QStringLiteral("https://radio.example/live.m3u8"), false },
    };
    for (const auto& c : cases) {
        player->initFile(c.name);
        // soundfileName keeps each given name, even one refused.
        EXPECT_EQ(player->player() != nullptr, c.sound) << c.name.toStdString();
        EXPECT_EQ(player->soundfileName(), c.name);
    }
    // A refused name opens nothing, so no worker thread is left.
    EXPECT_EQ(MediaEngine::liveWorkerThreads(), 0) << "nothing was opened";
}

TEST_F(PlayerTest, ThePageGoingTakesTheSoundWithIt)
{
    player->initFile(QStringLiteral("tune.mp3"));
    tap(player->playButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return threadsNamed("brindle-media") == 1; }, kComesWithinMs));
    QPointer<UIView> bar = player->playerControllers();
    // Deleting the page deletes the bar on it, releases the sound, stops the timer and lets go of
    // the action, all without raising stopped.
    delete page.data();
    EXPECT_TRUE(bar.isNull());
    EXPECT_EQ(player->player(), nullptr);
    EXPECT_FALSE(player->isUpdatingTime());
    EXPECT_EQ(player->action(), nullptr) << "the ended state is let go";
    EXPECT_EQ(threadsNamed("brindle-media"), 0);
    EXPECT_EQ(log(), QStringLiteral("played")) << "silently";

    // Asking for the bar again builds a new one with no parent, holding the play button.
    UIView* fresh = player->playerControllers();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->parentWidget(), nullptr);
    EXPECT_EQ(player->playButton()->parentWidget(), fresh);
}

TEST_F(PlayerTest, QuittingTheApplicationEndsThePlayerAndItsBar)
{
    player->initFile(QStringLiteral("tune.mp3"));
    tap(player->playButton());
    // Taken off the page first, so the bar belongs to no window when the application quits.
    UIView::removeFromSuperview(player->playerControllers());
    QPointer<UIView> bar = player->playerControllers();
    QPointer<Player> alive = player;
    ASSERT_TRUE(QTest::qWaitFor([&] { return threadsNamed("brindle-media") == 1; }, kComesWithinMs));
    // Raising aboutToQuit directly must destroy the player itself, along with its bar and worker
    // thread.
    ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(bar.isNull()) << "a bar on no window goes with the player";
    EXPECT_EQ(threadsNamed("brindle-media"), 0);
}

} // namespace
