// The hold on a page's taps, on the app's window with plain widgets: while it
// is on, the user's clicks, double clicks, drags, keys and shortcuts reach no
// widget outside an alert, and an alert's button still does; what it took stays
// taken to its release and what it let through stays let through, across the
// hold's start and end; once it is off, the next tap acts.
#include "platform/AlertView.h"
#include "platform/PageHostWindow.h"
#include "platform/TapHold.h"
#include "platform/UIButton.h"
#include "platform/UIScrollView.h"
#include "support/Waits.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyleHints>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A window with a button in a scroll view that a drag moves, and a search
// field whose Return sends.
class TapHoldTest : public ::testing::Test {
public:
    void SetUp() override
    {
        scroller = new UIScrollView(window.contentView());
        scroller->setFrame(QRectF(0, 0, 320, 300));
        scroller->setContentSize(QSizeF(320, 1000));
        button = new UIButton;
        button->setFrame(QRectF(0, 100, 320, 100));
        scroller->addSubview(button);
        button->addTarget([this](UIButton*) { ++downs; }, UIButton::Event::TouchDown);
        button->addTarget([this](UIButton*) { ++ups; }, UIButton::Event::TouchUpInside);
        field = new QLineEdit(window.contentView());
        field->setGeometry(0, 320, 320, 40);
        QObject::connect(field, &QLineEdit::returnPressed, [this] { ++returns; });
        TapHold::setHold([this] { return held; });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kComesWithinMs));
    }
    void TearDown() override { TapHold::setHold({}); }

    void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons, int after = 1)
    {
        QWindow* handle = window.windowHandle();
        QTest::lastMouseTimestamp += after;
        qt_handleMouseEvent(handle, at, handle->mapToGlobal(QPointF(at)), buttons, Qt::LeftButton, type, {},
            QTest::lastMouseTimestamp);
    }
    // A click on the button, `after` ms after the click before: within the
    // double-click time, Qt makes a double click of it.
    void click(int after)
    {
        mouse(QEvent::MouseButtonPress, kOnButton, Qt::LeftButton, after);
        mouse(QEvent::MouseButtonRelease, kOnButton, Qt::NoButton);
    }
    static int apart() { return 2 * QGuiApplication::styleHints()->mouseDoubleClickInterval(); }

    static constexpr QPoint kOnButton { 160, 150 };
    PageHostWindow window { QSize(320, 480) };
    UIScrollView* scroller = nullptr;
    UIButton* button = nullptr;
    QLineEdit* field = nullptr;
    bool held = false;
    int downs = 0;
    int ups = 0;
    int returns = 0;
};

} // namespace

// Clicks, a double click among them, made while the hold is on or across its
// start or end: each press and its release reach the button together or not at all.
TEST_F(TapHoldTest, APressAndItsReleaseAreTakenOrLetThroughTogether)
{
    const struct {
        const char* name;
        std::function<void(TapHoldTest&)> act;
        int downs;
        int ups;
    } cases[] = {
        { "a click while held", [](TapHoldTest& t) { t.held = true; t.click(apart()); }, 0, 0 },
        { "a double click while held", [](TapHoldTest& t) { t.held = true; t.click(apart()); t.click(100); }, 0, 0 },
        { "a double click whose first click turns the hold on",
            [](TapHoldTest& t) { t.click(apart()); t.held = true; t.click(120); }, 1, 1 },
        { "a press let through, the hold on before its release",
            [](TapHoldTest& t) {
                t.mouse(QEvent::MouseButtonPress, kOnButton, Qt::LeftButton, apart());
                t.held = true;
                t.mouse(QEvent::MouseButtonRelease, kOnButton, Qt::NoButton);
            }, 1, 1 },
        { "a press taken, the hold off before its release",
            [](TapHoldTest& t) {
                t.held = true;
                t.mouse(QEvent::MouseButtonPress, kOnButton, Qt::LeftButton, apart());
                t.held = false;
                t.mouse(QEvent::MouseButtonRelease, kOnButton, Qt::NoButton);
            }, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        held = false;
        downs = ups = 0;
        c.act(*this);
        EXPECT_EQ(downs, c.downs);
        EXPECT_EQ(ups, c.ups);
        // Once the hold is off, the next click is the user's again.
        held = false;
        click(apart());
        EXPECT_EQ(downs, c.downs + 1);
        EXPECT_EQ(ups, c.ups + 1);
    }
}

// A drag taken while held moves nothing, to its end, though the hold goes
// meanwhile: neither a scroll view's content nor a field's selection. After
// the hold the same drags do.
TEST_F(TapHoldTest, ADragWhileHeldMovesNothing)
{
    field->setText(QStringLiteral("12345678"));
    const auto drag = [this](QPoint from, QPoint to) {
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, apart());
        held = false;
        for (int step = 1; step <= 4; ++step)
            mouse(QEvent::MouseMove, from + (to - from) * step / 4, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    };
    const QPoint acrossField[] = { QPoint(20, 340), QPoint(300, 340) };
    for (const bool whileHeld : { true, false }) {
        SCOPED_TRACE(whileHeld ? "while held" : "after the hold");
        field->deselect();
        scroller->setContentOffset(QPointF(0, 0));
        held = whileHeld;
        drag(kOnButton, kOnButton - QPoint(0, 90));
        EXPECT_EQ(scroller->contentOffset(), whileHeld ? QPointF(0, 0) : QPointF(0, 90));
        held = whileHeld;
        drag(acrossField[0], acrossField[1]);
        EXPECT_EQ(field->hasSelectedText(), !whileHeld);
    }
    EXPECT_EQ(downs + ups, 1) << "the drag's own press, once let through";
}

// Return in a field that sends does not send while held; it does after.
TEST_F(TapHoldTest, KeysWhileHeldReachNothing)
{
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, kComesWithinMs));
    held = true;
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClicks(field, QStringLiteral("12"));
    EXPECT_EQ(returns, 0);
    EXPECT_EQ(field->text(), QString());
    held = false;
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(returns, 1);
}

// While held, no shortcut presses a widget outside an alert, whatever made
// it and wherever the keyboard is (in the page's field, or in an alert the
// user turned to): neither a button's own shortcut (Alt with a letter) nor a
// QShortcut of the window's. After the hold both act.
TEST_F(TapHoldTest, NoShortcutPressesThroughTheHold)
{
    auto* send = new QPushButton(QStringLiteral("ارسال"), window.contentView());
    send->setGeometry(0, 380, 320, 40);
    send->setShortcut(QKeySequence(Qt::ALT | Qt::Key_S));
    send->show();
    int sent = 0;
    QObject::connect(send, &QPushButton::clicked, [&sent] { ++sent; });
    int activated = 0;
    auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_D), &window);
    QObject::connect(shortcut, &QShortcut::activated, [&activated] { ++activated; });
    const auto pressBoth = [this] {
        QTest::keyClick(window.windowHandle(), Qt::Key_S, Qt::AltModifier);
        QTest::keyClick(window.windowHandle(), Qt::Key_D, Qt::AltModifier);
    };
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, kComesWithinMs));

    held = true;
    pressBoth();
    EXPECT_FALSE(send->isDown()) << "the button's shortcut pressed it";
    EXPECT_EQ(activated, 0);
    AlertView alert(QStringLiteral("خطا"), QString(), nullptr, QStringLiteral("انصراف"));
    alert.showAlert();
    ASSERT_TRUE(alert.isAncestorOf(QApplication::focusWidget()));
    pressBoth();
    EXPECT_FALSE(send->isDown()) << "the button's shortcut pressed it past the alert";
    EXPECT_EQ(activated, 0);
    EXPECT_TRUE(alert.isVisible());
    alert.dismissWithClickedButtonIndex(0, false);
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(sent, 0);

    held = false;
    pressBoth();
    EXPECT_TRUE(QTest::qWaitFor([&] { return sent == 1; }, kComesWithinMs));
    EXPECT_EQ(activated, 1);
}

// An alert takes its taps and drags while the page is held: the box's cancel
// ends what the user waits on, and an error's long text scrolls under the
// finger, though no widget of the alert takes the press and it travels up to
// the window.
TEST_F(TapHoldTest, AnAlertStillTakesItsTapsAndDrags)
{
    const QString sentence = QStringLiteral("پاسخی از سرور دریافت نشد. لطفا بعدا تلاش نمایید.");
    auto* alert = new AlertView(QStringLiteral("خطا"), QStringList(14, sentence).join(QLatin1Char('\n')), nullptr,
        QStringLiteral("انصراف"));
    alert->setDeleteOnDismiss(true);
    int taps = 0;
    alert->setOnButton([&taps](int) { ++taps; });
    alert->showAlert();
    held = true;

    UIScrollView* text = alert->textView();
    ASSERT_TRUE(text->canScroll(Qt::Vertical));
    const QPoint from = text->mapTo(&window, text->rect().center());
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, apart());
    for (int step = 1; step <= 4; ++step)
        mouse(QEvent::MouseMove, from - QPoint(0, 20 * step), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, from - QPoint(0, 80), Qt::NoButton);
    EXPECT_GT(text->contentOffset().y(), 0);

    QPushButton* cancel = alert->buttonAtIndex(0);
    const QPoint centre = cancel->mapTo(&window, cancel->rect().center());
    mouse(QEvent::MouseButtonPress, centre, Qt::LeftButton, apart());
    mouse(QEvent::MouseButtonRelease, centre, Qt::NoButton);
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

// A quick run of clicks (each within the double-click time of the one before)
// whose first sends a request, answered with another screen before the run
// ends: the clicks the hold took still count in the run, so its last click
// does not reach the new screen, though it comes later than a double click
// after the first would. A tap once the run is over reaches it.
TEST_F(TapHoldTest, TheClicksItTakesStillMakeAQuickRun)
{
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    auto* next = new UIButton(window.contentView());
    next->setFrame(QRectF(0, 100, 320, 100));
    next->hide();
    int nextTaps = 0;
    next->addTarget([&nextTaps](UIButton*) { ++nextTaps; }, UIButton::Event::TouchUpInside);
    button->addTarget([this](UIButton*) { held = true; }, UIButton::Event::TouchUpInside);

    click(apart());
    click(interval * 3 / 4);
    // The answer comes, with its screen where the button was.
    held = false;
    scroller->hide();
    next->show();
    click(interval * 3 / 4);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(nextTaps, 0);
    click(apart());
    EXPECT_EQ(nextTaps, 1);
}

// A quick run of clicks on a button that stays where it is: when its first
// click sets a hold (sends a request the user waits on) whose work is over
// before the run's next click, the run's later clicks reach nothing; when it
// sets none (a view that wants its double clicks), each click acts. A tap
// once the run is over acts either way.
TEST_F(TapHoldTest, AQuickRunWhoseClickSentWorkActsOnce)
{
    bool sends = false;
    button->addTarget([this, &sends](UIButton*) {
        if (sends)
            TapHold::setHold([this] { return held; });
    }, UIButton::Event::TouchUpInside);
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const struct {
        const char* name;
        bool sends;
        int ups;
    } cases[] = { { "a run that sends", true, 1 }, { "a run that sends nothing", false, 3 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sends = c.sends;
        ups = 0;
        click(apart());
        click(interval / 4);
        click(interval / 4);
        EXPECT_EQ(ups, c.ups);
        click(apart());
        EXPECT_EQ(ups, c.ups + 1);
    }
}
