// The wait and progress boxes on the real main loop: the delay rule (1.0 s for
// program type 0, the next pass otherwise), stopping before they appear, the
// progress value, the receiver of the progress box's buttons, and the alert.
#include "foundation/MobileSettings.h"
#include "foundation/ZeltoUtils.h"
#include "platform/AlertView.h"
#include "platform/AlertViewDelegate.h"
#include "platform/DeviceInfo.h"
#include "platform/UIActivityIndicatorView.h"
#include "platform/UIScrollView.h"
#include "support/RisingCount.h"
#include "support/Waits.h"

#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class Receiver : public AlertViewDelegate {
public:
    void alertViewClickedButtonAtIndex(AlertView*, int buttonIndex) override { taps.append(buttonIndex); }
    QList<int> taps;
};

// Runs the loop until a timer of the given length has fired: the delay timers
// armed before it have had their chance by then.
void runLoopFor(int milliseconds)
{
    bool passed = false;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, [&passed] { passed = true; });
    ASSERT_TRUE(QTest::qWaitFor([&passed] { return passed; }, milliseconds + kComesWithinMs));
}

bool isShown(AlertView* box)
{
    return box && box->isVisible();
}

class ZeltoUtilsBoxesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZeltoUtils::resetForTesting();
        DeviceInfo::instance().reset();
        useSettings(1, 0);
    }
    void TearDown() override
    {
        ZeltoUtils::resetForTesting();
        MobileSettings::resetInstance();
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
    }

    static void useSettings(int programType, int showProgressBar)
    {
        auto settings = MobileSettings::init();
        settings->setProgramType(programType);
        settings->setShowProgressBar(showProgressBar);
        MobileSettings::setInstance(std::move(settings));
    }
};

TEST_F(ZeltoUtilsBoxesTest, WaitBoxAppearsOnTheNextPassForOtherProgramTypes)
{
    ZeltoUtils::showWaiting();
    AlertView* box = ZeltoUtils::waitBox();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isVisible()); // never inside the call
    EXPECT_EQ(box->title(), QStringLiteral("لطفا صبر نمایید...\n\n"));
    EXPECT_EQ(box->buttonTitleAtIndex(0), QStringLiteral("انصراف"));
    EXPECT_EQ(box->numberOfButtons(), 1);
    EXPECT_TRUE(DeviceInfo::instance().networkActivityIndicatorVisible());
    EXPECT_TRUE(QTest::qWaitFor([box] { return box->isVisible(); }, kComesWithinMs));

    ZeltoUtils::stopWaiting();
    EXPECT_FALSE(box->isVisible());
    ZeltoUtils::showWaiting();
    EXPECT_EQ(ZeltoUtils::waitBox(), box); // made once, then reused
}

// The wait box turns the platform's large white spinner under its title, in
// the middle of the box, on a ground it shows on; it stops turning with the box.
TEST_F(ZeltoUtilsBoxesTest, TheWaitBoxTurnsALargeWhiteSpinner)
{
    ZeltoUtils::showWaiting();
    AlertView* box = ZeltoUtils::waitBox();
    ASSERT_TRUE(QTest::qWaitFor([box] { return box->isVisible(); }, kComesWithinMs));
    auto* spinner = box->box()->findChild<UIActivityIndicatorView*>();
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(box->box()->findChildren<QProgressBar*>().isEmpty());
    EXPECT_EQ(spinner->activityIndicatorViewStyle(), UIActivityIndicatorView::Style::WhiteLarge);
    EXPECT_EQ(spinner->size(), QSize(37, 37));
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_TRUE(spinner->isAnimating());
    const QPoint centre = spinner->mapTo(box->box(), spinner->rect().center());
    EXPECT_NEAR(centre.x(), box->box()->width() / 2, 1);
    EXPECT_GT(centre.y(), box->textView()->geometry().bottom());
    EXPECT_LT(spinner->mapTo(box->box(), spinner->rect().bottomLeft()).y(), box->buttonAtIndex(0)->y());
    // The title's closing blank lines, which made the spinner's room on the
    // phone, leave no gap above the spinner here; the title keeps them.
    EXPECT_EQ(box->title(), QString::fromUtf8(ZeltoUtils::kWaitTitle));
    const QLabel* title = box->textView()->findChild<QLabel*>();
    ASSERT_NE(title, nullptr);
    EXPECT_LT(box->textView()->height(), 2 * title->fontMetrics().lineSpacing());

    // White spokes on a ground dark enough to see them on.
    const QImage ground = spinner->parentWidget()->grab().toImage();
    const QPoint middle = spinner->geometry().center();
    int white = 0;
    for (int y = spinner->y(); y <= spinner->geometry().bottom(); ++y) {
        for (int x = spinner->x(); x <= spinner->geometry().right(); ++x) {
            const QColor c = ground.pixelColor(x, y);
            white += c.red() > 230 && c.green() > 230 && c.blue() > 230;
        }
    }
    EXPECT_GT(white, 30);
    EXPECT_LT(qGray(ground.pixel(middle)), 150);
    // It turns: one step draws other pixels than the last.
    const QImage first = spinner->grab().toImage();
    EXPECT_TRUE(QTest::qWaitFor([&] { return spinner->grab().toImage() != first; }, kComesWithinMs));

    ZeltoUtils::stopWaiting();
    EXPECT_FALSE(spinner->isVisible());
    const QImage stopped = spinner->grab().toImage();
    runLoopFor(3 * UIActivityIndicatorView::kStepMs);
    EXPECT_EQ(spinner->grab().toImage(), stopped) << "a hidden box's spinner does not turn";
}

TEST_F(ZeltoUtilsBoxesTest, StoppingInTheSamePassKeepsTheWaitBoxAway)
{
    ZeltoUtils::showWaiting();
    ZeltoUtils::stopWaiting();
    runLoopFor(50);
    EXPECT_FALSE(isShown(ZeltoUtils::waitBox()));
}

TEST_F(ZeltoUtilsBoxesTest, ProgramTypeZeroWaitsOneSecond)
{
    useSettings(0, 0);
    QElapsedTimer clock;
    clock.start();
    ZeltoUtils::showWaiting();
    AlertView* box = ZeltoUtils::waitBox();
    runLoopFor(300);
    EXPECT_FALSE(box->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([box] { return box->isVisible(); }, kComesWithinMs));
    EXPECT_GE(clock.elapsed(), 900);
}

TEST_F(ZeltoUtilsBoxesTest, ProgramTypeZeroStoppedWithinTheSecondNeverShows)
{
    useSettings(0, 0);
    ZeltoUtils::showWaiting();
    runLoopFor(200);
    ZeltoUtils::stopWaiting();
    runLoopFor(1200);
    EXPECT_FALSE(isShown(ZeltoUtils::waitBox()));
}

// Work that makes five requests one after another, none lasting a second: on
// program type 0 its box is up a second after the first began, not a second
// after the last, and it stands from then to the work's end. The work goes on
// either way: one request stands for the whole work while each of its steps
// comes and goes (a catalogue install's download and its parts), or each
// request is sent as the one before ends, before control is back in the loop
// (an answer's handler sending the next). The bar keeps what the work has
// done while the work stands, and starts empty for a request that follows
// one that ended; a wait that begins after the boxes have closed starts
// afresh.
TEST_F(ZeltoUtilsBoxesTest, RequestsOneAfterAnotherAreOneWait)
{
    struct Step : AlertViewDelegate {
        void alertViewClickedButtonAtIndex(AlertView*, int) override {}
    };
    const struct {
        const char* name;
        bool oneStandsForAll;
    } cases[] = { { "one request stands for the work", true }, { "each sent as the one before ends", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZeltoUtils::resetForTesting();
        useSettings(0, 1);
        Step work;
        Step steps[5];
        if (c.oneStandsForAll)
            ZeltoUtils::waitOn(&work);
        ZeltoUtils::waitOn(&steps[0]);
        // How often the box comes up, looked at on every pass of the loop.
        RisingCount ups([&] { return isShown(ZeltoUtils::progressBox()); });
        for (int next = 1; next < 5; ++next) {
            runLoopFor(300);
            ZeltoUtils::setProgressBar(next * 20);
            ZeltoUtils::stopWaitingOn(&steps[next - 1]);
            ZeltoUtils::waitOn(&steps[next]);
            EXPECT_FLOAT_EQ(ZeltoUtils::progressValue(), c.oneStandsForAll ? next * 0.2f : 0.0f) << "request " << next;
            // Each step waits 0.3 s on a timer started after the box's
            // delay, which the loop fires in the order they end: from the
            // fourth request on, the box's delay has passed.
            if (next >= 4) {
                EXPECT_TRUE(isShown(ZeltoUtils::progressBox())) << "request " << next;
            }
        }
        runLoopFor(300);
        ZeltoUtils::stopWaitingOn(&steps[4]);
        if (c.oneStandsForAll)
            ZeltoUtils::stopWaitingOn(&work);
        EXPECT_FALSE(isShown(ZeltoUtils::progressBox()));
        ups.stop();
        EXPECT_EQ(ups.count(), 1) << "the box came up once and stayed";

        // Later work, once the loop has passed with the boxes closed, waits its own delay.
        runLoopFor(50);
        ZeltoUtils::waitOn(&work);
        EXPECT_FLOAT_EQ(ZeltoUtils::progressValue(), 0.0f);
        runLoopFor(300);
        EXPECT_FALSE(isShown(ZeltoUtils::progressBox()));
        ZeltoUtils::stopWaitingOn(&work);
    }
}

TEST_F(ZeltoUtilsBoxesTest, WithTheOptionOffTheProgressCallsDriveTheWaitBox)
{
    Receiver receiver;
    ZeltoUtils::showProgressBar(&receiver);
    EXPECT_EQ(ZeltoUtils::progressBox(), nullptr);
    AlertView* box = ZeltoUtils::waitBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([box] { return box->isVisible(); }, kComesWithinMs));
    ZeltoUtils::stopProgressBar();
    EXPECT_FALSE(box->isVisible());
}

TEST_F(ZeltoUtilsBoxesTest, ProgressBoxShowsClampedProgressAndStops)
{
    useSettings(1, 1);
    ZeltoUtils::setProgressBar(40);
    ZeltoUtils::showProgressBar();
    EXPECT_FLOAT_EQ(ZeltoUtils::progressValue(), 0.0f); // every show starts from 0
    AlertView* box = ZeltoUtils::progressBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(ZeltoUtils::waitBox(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([box] { return box->isVisible(); }, kComesWithinMs));

    const struct {
        int percent;
        float value;
    } cases[] = { { 150, 1.0f }, { -3, 0.0f }, { 55, 0.55f } };
    for (const auto& c : cases) {
        ZeltoUtils::setProgressBar(c.percent);
        EXPECT_FLOAT_EQ(ZeltoUtils::progressValue(), c.value) << c.percent;
    }

    ZeltoUtils::stopProgressBar();
    EXPECT_FALSE(box->isVisible());
    ZeltoUtils::showProgressBar();
    ZeltoUtils::stopProgressBar();
    runLoopFor(50);
    EXPECT_FALSE(box->isVisible());
}

TEST_F(ZeltoUtilsBoxesTest, TheProgressBoxAnswersTheLatestCallerUntilStopped)
{
    useSettings(1, 1);
    Receiver first;
    Receiver second;
    ZeltoUtils::showProgressBar(&first);
    ZeltoUtils::showProgressBar(&second);
    AlertView* box = ZeltoUtils::progressBox();
    ASSERT_TRUE(QTest::qWaitFor([box] { return box->isVisible(); }, kComesWithinMs));
    QTest::mouseClick(box->buttonAtIndex(0), Qt::LeftButton);
    EXPECT_TRUE(first.taps.isEmpty());
    EXPECT_EQ(second.taps, QList<int> { 0 });
    EXPECT_FALSE(box->isVisible());

    ZeltoUtils::showProgressBar(&first);
    ZeltoUtils::stopProgressBar();
    EXPECT_EQ(box->delegate(), nullptr);

    {
        Receiver shortLived;
        ZeltoUtils::showProgressBar(&shortLived);
    }
    EXPECT_EQ(box->delegate(), nullptr); // a receiver that is gone is forgotten
    ASSERT_TRUE(QTest::qWaitFor([box] { return box->isVisible(); }, kComesWithinMs));
    QTest::mouseClick(box->buttonAtIndex(0), Qt::LeftButton);
    EXPECT_FALSE(box->isVisible());
}

TEST_F(ZeltoUtilsBoxesTest, MessageDialogHasOneConfirmButtonThatOnlyCloses)
{
    QPointer<AlertView> alert = ZeltoUtils::showMessageDialog(QStringLiteral("پیام"));
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->title(), QStringLiteral(""));
    EXPECT_EQ(alert->message(), QStringLiteral("پیام"));
    ASSERT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("تایید"));
    QTest::mouseClick(alert->buttonAtIndex(0), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&alert] { return alert.isNull(); }, kComesWithinMs));
}

} // namespace
