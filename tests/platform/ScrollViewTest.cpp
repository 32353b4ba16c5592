// The scroll view turns with the wheel in the direction its content overflows,
// follows a mouse drag as the phone follows a finger, and shows where there is more.
#include "platform/ScrollingTextView.h"
#include "platform/UIButton.h"
#include "platform/UIScrollView.h"
#include "support/Waits.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

QPointF offsetAfterWheel(QSizeF content, QPoint angleDelta)
{
    UIScrollView view;
    view.setFrame(QRectF(0, 0, 320, 100));
    view.setContentSize(content);
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), angleDelta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &wheel);
    return view.contentOffset();
}

} // namespace

TEST(ScrollViewTest, WheelScrollsTheWayTheContentOverflows)
{
    const struct {
        const char* name;
        QSizeF content;
        QPoint delta;
        QPointF offset;
    } cases[] = {
        {"tall content, wheel down", {320, 400}, {0, -120}, {0, 30}},
        {"wide strip, plain wheel turns it sideways", {480, 100}, {0, -120}, {30, 0}},
        {"wide strip, sideways wheel", {480, 100}, {-120, 0}, {30, 0}},
        {"wide strip, kept within its end", {330, 100}, {0, -120}, {10, 0}},
        {"content that fits does not move", {320, 100}, {0, -120}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(offsetAfterWheel(c.content, c.delta), c.offset);
    }
}

namespace {

// A mouse event for `widget` at a point of the screen given in `screen`'s
// coordinates: the pointer stays where it is on the screen while the content beneath it moves.
void sendMouse(QWidget* widget, const QWidget* screen, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    const QPointF global = screen->mapToGlobal(QPointF(at));
    QMouseEvent event(type, widget->mapFromGlobal(global), global, Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

// A mouse drag moves the content as a finger's drag does, even when it starts
// on a button in the content; the button does not fire, a thin indicator shows
// while the content moves and goes a moment after it stops. A click that does
// not move stays a click.
TEST(ScrollViewTest, ADragOnTheContentScrollsItAndTheButtonBeneathDoesNotFire)
{
    UIScrollView view;
    view.setFrame(QRectF(0, 0, 320, 100));
    view.setContentSize(QSizeF(320, 400));
    auto* button = new UIButton;
    button->setFrame(QRectF(0, 0, 320, 400));
    view.addSubview(button);
    int fired = 0;
    button->addTarget([&fired](UIButton*) { ++fired; }, UIButton::Event::TouchUpInside);
    view.show();

    sendMouse(button, &view, QEvent::MouseButtonPress, QPoint(100, 80), Qt::LeftButton);
    sendMouse(button, &view, QEvent::MouseMove, QPoint(100, 60), Qt::LeftButton);
    sendMouse(button, &view, QEvent::MouseMove, QPoint(100, 20), Qt::LeftButton);
    EXPECT_EQ(view.contentOffset(), QPointF(0, 60));
    EXPECT_TRUE(view.isShowingScrollIndicator());
    sendMouse(button, &view, QEvent::MouseButtonRelease, QPoint(100, 20), Qt::NoButton);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(QTest::qWaitFor([&view] { return !view.isShowingScrollIndicator(); }, kComesWithinMs));

    sendMouse(button, &view, QEvent::MouseButtonPress, QPoint(100, 80), Qt::LeftButton);
    sendMouse(button, &view, QEvent::MouseButtonRelease, QPoint(102, 81), Qt::NoButton);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(view.contentOffset(), QPointF(0, 60));
}

// A strip whose content goes on past an edge says so at that edge.
TEST(ScrollViewTest, AStripShowsTheEdgesItsContentGoesOnBeyond)
{
    UIScrollView strip;
    strip.setFrame(QRectF(0, 0, 320, 90));
    strip.setContentSize(QSizeF(450, 90));
    strip.setBackgroundColor(QColor(Qt::white));
    strip.show();
    EXPECT_EQ(strip.overflowEdges(), Qt::Edges(Qt::RightEdge));
    const QImage plain = strip.grab().toImage();
    EXPECT_EQ(qGray(plain.pixel(318, 10)), qGray(plain.pixel(160, 10)));
    strip.setShowsOverflowHint(true);
    const QImage hinted = strip.grab().toImage();
    EXPECT_LT(qGray(hinted.pixel(318, 10)), qGray(hinted.pixel(160, 10))) << "the right edge is shaded";
    EXPECT_EQ(qGray(hinted.pixel(2, 10)), qGray(hinted.pixel(160, 10))) << "the left edge is not";
    strip.setContentOffset(QPointF(60, 0));
    EXPECT_EQ(strip.overflowEdges(), Qt::Edges(Qt::LeftEdge | Qt::RightEdge));
    strip.setContentOffset(QPointF(130, 0));
    EXPECT_EQ(strip.overflowEdges(), Qt::Edges(Qt::LeftEdge));
    strip.setContentSize(QSizeF(320, 90));
    EXPECT_EQ(strip.overflowEdges(), Qt::Edges());
}

// The marks of a strip stand in the room below its content's views: a
// button of the group strip is never covered by them, wherever it is scrolled.
TEST(ScrollViewTest, AStripsMarksStayBelowItsButtons)
{
    UIScrollView strip;
    strip.setFrame(QRectF(0, 0, 320, 90));
    strip.setContentSize(QSizeF(450, 90));
    strip.setBackgroundColor(QColor(Qt::white));
    for (int x = 20; x < 450; x += 75) {
        auto* button = new UIView;
        button->setFrame(QRectF(x, 10, 55, 70));
        button->setBackgroundColor(QColor(Qt::blue));
        strip.addSubview(button);
    }
    strip.setShowsOverflowHint(true);
    strip.show();
    for (const qreal offset : {0.0, 60.0, 130.0}) {
        SCOPED_TRACE(offset);
        strip.setContentOffset(QPointF(offset, 0));
        ASSERT_TRUE(strip.overflowEdges() & (Qt::LeftEdge | Qt::RightEdge));
        const QImage hinted = strip.grab().toImage();
        strip.setShowsOverflowHint(false);
        const QImage plain = strip.grab().toImage();
        strip.setShowsOverflowHint(true);
        EXPECT_EQ(hinted.copy(0, 0, 320, 80), plain.copy(0, 0, 320, 80)) << "nothing is drawn over the buttons";
        EXPECT_NE(hinted.copy(0, 80, 320, 10), plain.copy(0, 80, 320, 10)) << "the marks are drawn below them";
    }
}

// A paragraph of a long text runs the way its first strong letter or explicit
// mark says; the sign-up's lines ("\u202B- ...") keep their "-" at the right.
TEST(ScrollViewTest, ParagraphsRunTheWayTheirFirstStrongLetterOrMarkSays)
{
    const struct {
        const char* name;
        QString text;
        Qt::LayoutDirection direction;
    } cases[] = {
        {"embedding before a dash", QStringLiteral("\u202B- ارسال پیامک"), Qt::RightToLeft},
        {"dash before Persian", QStringLiteral("- ارسال"), Qt::RightToLeft},
        {"Latin first", QStringLiteral("20 Mar 2024"), Qt::LeftToRight},
        {"digits only", QStringLiteral("1403"), Qt::RightToLeft},
        {"empty", QString(), Qt::RightToLeft},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScrollingTextView::paragraphDirection(c.text), c.direction) << c.name;
}
