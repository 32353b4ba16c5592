// The scroll view turns with the wheel in the direction its content overflows.
#include "platform/UIScrollView.h"

#include <QApplication>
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
