// The stream screen over a real HTTP peer on the loopback: the front end
// presents it on the page host, the status line follows the stream player's
// reports in Persian digits, a peer that cannot be reached raises the network
// alert, a refused address starts nothing, and closing the screen or sending
// the application to the background ends the stream thread.
#include "content/StreamingViewController.h"
#include "content/ZeltoVideoPlayer.h"
#include "foundation/StoreTestFolder.h"
#include "pages/PageHost.h"
#include "platform/AlertView.h"
#include "platform/MediaEngine.h"
#include "platform/StreamPlayer.h"
#include "platform/UIButton.h"
#include "platform/UITextView.h"
#include "platform/UIView.h"
#include "platform/VideoFrameView.h"
#include "support/LoopbackHttpServer.h"
#include "support/MediaFiles.h"
#include "support/ProcessThreads.h"
#include "support/Waits.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The three status texts come from the controller's own constants, so the tests compare against
// whatever the screen is built with.
const QString kOpening = QString::fromUtf8(StreamingViewController::kOpeningText);
const QString kReady = QString::fromUtf8(StreamingViewController::kReadyText);
const QString kRefused = QString::fromUtf8(StreamingViewController::kRefusedText);

// Each test gets a 320 by 480 window holding a host view of the same size, a page host that hands
// out that view, and a loopback server answering /clip.mp4 with a video clip.
class StreamingScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(320, 480);
        host = new UIView(&window);
        host->setFrame(QRectF(0, 0, 320, 480));
        window.show();
        // The provider captures this fixture; TearDown clears it so that no later code reaches a
        // fixture already destroyed.
        PageHost::setHostViewProvider([this]() -> QWidget* { return host; });
        clip.setResponse("/clip.mp4", LoopbackHttpServer::Response::bytes(MediaFiles::bytes(MediaFiles::clip(2)), "video/mp4"));
    }
    void TearDown() override
    {
        // Alerts a test leaves open are dismissed without animation, so none carries into the next
        // test's alertMessages().
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        // Both singletons are reset so that each test starts with no presented screen and no
        // delegate on the shared player.
        ZeltoVideoPlayer::resetForTesting();
        StreamPlayer::resetForTesting();
        PageHost::setHostViewProvider(nullptr);
        // Screens and players closed during the test may still be queued for deletion; running
        // those deletions first lets the check below demand that no media worker thread outlives
        // any test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(MediaEngine::liveWorkerThreads(), 0);
    }

    // Opens a URL through the player singleton, as the app does, and returns the screen the player
    // then reports as presented.
    StreamingViewController* open(const QString& url)
    {
        ZeltoVideoPlayer::getInstance()->initFile(url);
        return ZeltoVideoPlayer::getInstance()->presentedScreen();
    }
    // What the status line said after each report of the stream player.
    void recordStatus(StreamingViewController* screen)
    {
        // Reads the status label at each of the engine's three reports; the screen is the
        // connection's context, so recording stops once the screen is destroyed.
        MediaEngine& engine = StreamPlayer::sharedPlayer().engine();
        auto record = [this, screen] { statuses.append(screen->statusLabel()->text()); };
        QObject::connect(&engine, &MediaEngine::readyToPlay, screen, record);
        QObject::connect(&engine, &MediaEngine::bufferingProgress, screen, record);
        QObject::connect(&engine, &MediaEngine::positionChanged, screen, record);
    }
    // Only alerts still visible count, in the order visibleAlerts() gives them.
    static QStringList alertMessages()
    {
        QStringList messages;
        for (AlertView* alert : AlertView::visibleAlerts())
            messages.append(alert->message());
        return messages;
    }

    StoreTestFolder folder;
    QWidget window;
    UIView* host = nullptr;
    LoopbackHttpServer clip;
    QStringList statuses;
};

TEST_F(StreamingScreenTest, AStreamPlaysWithItsProgressInPersianDigits)
{
    const QString url = clip.url(QStringLiteral("/clip.mp4"));
    StreamingViewController* screen = open(url);
    ASSERT_TRUE(screen);
    EXPECT_EQ(ZeltoVideoPlayer::getInstance()->videofileName(), url);
    EXPECT_EQ(screen->videoUrl(), url) << "the URL as the service gave it";
    EXPECT_EQ(screen->view()->parentWidget(), &window) << "over the whole window, not inside the host";
    EXPECT_EQ(screen->view()->frame(), QRectF(0, 0, 320, 480));
    EXPECT_TRUE(screen->view()->isVisible());
    EXPECT_EQ(screen->statusLabel()->text(), kOpening);
    EXPECT_EQ(StreamPlayer::sharedPlayer().delegate(), screen);
    recordStatus(screen);

    // The position report shows whole seconds after a space in Persian digits, so " ۱" means
    // playback passed its first second; by then the ready, 100% and " ۰" reports should all have
    // been recorded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return statuses.contains(QStringLiteral(" ۱")); }, kComesWithinMs));
    EXPECT_EQ(statuses.first(), kReady);
    EXPECT_TRUE(statuses.contains(QStringLiteral("۱۰۰%")));
    EXPECT_TRUE(statuses.contains(QStringLiteral(" ۰")));
    // The decoded picture must land inside the screen's player area, not elsewhere in the window.
    VideoFrameView* video = StreamPlayer::sharedPlayer().videoView();
    ASSERT_TRUE(video);
    EXPECT_EQ(video->parentWidget(), screen->playerAreaView());
    EXPECT_FALSE(video->picture().isNull());
    EXPECT_TRUE(alertMessages().isEmpty());
}

TEST_F(StreamingScreenTest, TheStatusLineAnswersEachReport)
{
    // A concat: address is refused, so building the view shows the refused text and starts no
    // stream; the reports below are then called directly.
    StreamingViewController screen(QStringLiteral("concat:a|b"));
    screen.view();
    EXPECT_EQ(screen.statusLabel()->text(), kRefused);
    screen.streamPlayerReadyToPlay();
    EXPECT_EQ(screen.statusLabel()->text(), kReady);
    screen.streamPlayerBufferingPercent(45);
    EXPECT_EQ(screen.statusLabel()->text(), QStringLiteral("۴۵%"));
    // 61999 ms truncates to 61 whole seconds, shown as a space and ۶۱.
    screen.streamPlayerMediaPosition(61999);
    EXPECT_EQ(screen.statusLabel()->text(), QStringLiteral(" ۶۱"));
    screen.streamPlayerVideoSize(320, 180);
    screen.streamPlayerMediaDuration(2000);
    EXPECT_EQ(screen.statusLabel()->text(), QStringLiteral(" ۶۱")) << "size and length are not shown";
    // Only the two landscape orientations rotate the screen.
    EXPECT_TRUE(screen.shouldAutorotateToInterfaceOrientation(DeviceOrientation::LandscapeLeft));
    EXPECT_TRUE(screen.shouldAutorotateToInterfaceOrientation(DeviceOrientation::LandscapeRight));
    EXPECT_FALSE(screen.shouldAutorotateToInterfaceOrientation(DeviceOrientation::Portrait));
}

TEST_F(StreamingScreenTest, APeerThatCannotBeReachedRaisesTheNetworkAlert)
{
    // Nothing answers this address, so the stream fails at connection; the alert must have an
    // empty title and a single confirm button, and no worker thread may remain.
    StreamingViewController* screen = open(LoopbackHttpServer::refusingUrl(QStringLiteral("/live.m3u8")));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return alertMessages() == QStringList { QStringLiteral("خطا در شبکه!") }; }, kComesWithinMs));
    AlertView* alert = AlertView::visibleAlerts().first();
    EXPECT_EQ(alert->title(), QString());
    ASSERT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("تایید"));
    EXPECT_TRUE(screen->view()->isVisible()) << "the screen stays until it is closed";
    EXPECT_EQ(MediaEngine::liveWorkerThreads(), 0);
}

// A stream whose connection closes after a whole chunk, before the closing
// chunk, did not come whole: the screen raises the network alert, as for any
// stream that cannot be read to its end, and never takes it for its end.
TEST_F(StreamingScreenTest, AStreamCutBetweenChunksRaisesTheNetworkAlert)
{
    // In chunks of 1000 bytes, only the whole chunks of the first half. The
    // answer says it closes the connection, as a server answers a reader that
    // asks for that, and keeps it open until the test ends it.
    using Server = LoopbackHttpServer;
    // The cut point is rounded down to whole chunks: a body of 3500 bytes gives 3500 / 2 = 1750,
    // then 1750 / 1000 * 1000 = 1000 bytes, one whole chunk.
    Server::Response cut = Server::Response::bytes(MediaFiles::bytes(MediaFiles::tune(3)), "audio/mpeg");
    cut.headers.append(qMakePair(QByteArray("Connection"), QByteArray("close")));
    cut.behaviour = Server::Behaviour::AnswerChunked;
    cut.chunkSize = 1000;
    cut.cutAfter = cut.body.size() / 2 / cut.chunkSize * cut.chunkSize;
    // Held keeps the connection open after the cut, so the player reaches ready first; the close
    // is sent only after that at endCutConnections.
    cut.cutEnding = Server::Ending::Held;
    Server peer;
    peer.setDefaultResponse(cut);
    StreamingViewController* screen = open(peer.url(QStringLiteral("/live.mp3")));
    ASSERT_TRUE(screen);
    recordStatus(screen);
    // The spy catches the engine's finished signal, which a stream cut short must never raise.
    QSignalSpy ended(&StreamPlayer::sharedPlayer().engine(), &MediaEngine::finished);
    ASSERT_TRUE(QTest::qWaitFor([&] { return statuses.contains(kReady); }, kComesWithinMs));
    peer.endCutConnections(Server::Ending::Close);

    // Either outcome ends the wait, so a stream wrongly taken for its end fails the expectations
    // below instead of timing out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alertMessages().isEmpty() || !ended.isEmpty(); }, kComesWithinMs));
    EXPECT_EQ(alertMessages(), QStringList { QStringLiteral("خطا در شبکه!") });
    EXPECT_TRUE(ended.isEmpty());
    EXPECT_TRUE(screen->view()->isVisible()) << "the screen stays until it is closed";
}

TEST_F(StreamingScreenTest, ARefusedAddressStartsNothing)
{
    // Each address uses a scheme the screen refuses; every one still gets a screen showing the
    // refused text and starts no worker thread, and is closed before the next is opened.
    for (const char* url : { "concat:clip.mp4|clip.mp4", "file:///etc/hostname", "pipe:0", "rtsp://127.0.0.1/live" }) {
        StreamingViewController* screen = open(QString::fromUtf8(url));
        ASSERT_TRUE(screen) << url;
        EXPECT_EQ(screen->statusLabel()->text(), kRefused) << url;
        EXPECT_EQ(MediaEngine::liveWorkerThreads(), 0) << url;
        screen->closeAction();
    }
    // Running the queued deletions lets any alert raised while the screens close become visible
    // before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alertMessages().isEmpty()) << "refusing is no network failure";
}

TEST_F(StreamingScreenTest, ClosingMidStreamLeavesNoThread)
{
    // The server stops sending at half the body, so the stream thread stays alive waiting and the
    // close comes mid-stream.
    LoopbackHttpServer::Response held = LoopbackHttpServer::Response::bytes(MediaFiles::bytes(MediaFiles::clip(2)), "video/mp4");
    held.holdAfter = held.body.size() / 2;
    clip.setResponse("/held.mp4", held);
    QPointer<StreamingViewController> screen = open(clip.url(QStringLiteral("/held.mp4")));
    ASSERT_TRUE(screen);
    // Exactly one thread of that name must be running before the close.
    ASSERT_TRUE(QTest::qWaitFor([&] { return threadsNamed("brindle-media") == 1; }, kComesWithinMs));
    QPointer<UIView> view = screen->view();

    // A real click on the close button; the thread count must drop to zero before mouseClick
    // returns, the delegate is cleared and the view detached at once, while the view and screen
    // themselves go only with the deferred deletions.
    QTest::mouseClick(screen->closeButton(), Qt::LeftButton);
    EXPECT_EQ(threadsNamed("brindle-media"), 0) << "the thread ends before the tap returns";
    EXPECT_EQ(StreamPlayer::sharedPlayer().delegate(), nullptr);
    EXPECT_EQ(view->parentWidget(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(view.isNull());
    EXPECT_TRUE(screen.isNull());
    EXPECT_TRUE(alertMessages().isEmpty());
}

TEST_F(StreamingScreenTest, LeavingTheForegroundStopsAndComingBackCloses)
{
    QPointer<StreamingViewController> screen = open(clip.url(QStringLiteral("/clip.mp4")));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return threadsNamed("brindle-media") == 1; }, kComesWithinMs));
    // Losing focus keeps the stream; being hidden stops its thread but leaves the screen shown;
    // becoming active again closes the screen through a deferred deletion.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_EQ(threadsNamed("brindle-media"), 1) << "a window losing the focus is still in the foreground";
    emit qGuiApp->applicationStateChanged(Qt::ApplicationHidden);
    EXPECT_EQ(threadsNamed("brindle-media"), 0);
    EXPECT_FALSE(screen.isNull()) << "the screen stays";
    EXPECT_TRUE(screen->view()->isVisible());
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(screen.isNull()) << "coming back closes it";
}

TEST_F(StreamingScreenTest, WithNoPageHostNothingIsShownOrPlayed)
{
    // With no host view provider the screen is not shown: after the deferred deletions it is gone,
    // the server was never asked and no thread started.
    PageHost::setHostViewProvider(nullptr);
    QPointer<StreamingViewController> screen = open(clip.url(QStringLiteral("/clip.mp4")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(screen.isNull());
    EXPECT_EQ(clip.requestCount(), 0);
    EXPECT_EQ(MediaEngine::liveWorkerThreads(), 0);
}

} // namespace
