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
    ASSERT_TRUE(QTest::qWaitFor([&passed] { return passed; }, milliseconds + 5000));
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
    EXPECT_TRUE(QTest::qWaitFor([&] { return spinner->grab().toImage() != first; }, 2000));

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
