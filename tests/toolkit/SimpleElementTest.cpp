// The simple-element builder and the layout parameters it hands to the
// platform's linear layout. Nothing in the app calls the builder; these check
// that what it does is what it says.
#include "DesignFixture.h"
#include "FakePortlet.h"

#include "platform/LinearLayoutView.h"
#include "platform/UIImageView.h"
#include "toolkit/LayoutParams.h"
#include "toolkit/LinearLayoutAdditions.h"
#include "toolkit/NorvikProfileManager.h"
#include "toolkit/ProfileMaker.h"

namespace {

// Casts the entry at `index` in the view's subview list back to `UIView*`, so the index must name
// an existing subview.
UIView* subviewAt(UIView* view, int index) { return static_cast<UIView*>(view->subviews().at(index)); }

} // namespace

// The item's view takes the params' frame; its subviews no wider than that
// frame are widened to it (x, y and height kept), wider ones keep their frames.
TEST(LinearLayoutItemParams, FrameFromParamsWidensNarrowerSubviews)
{
    UIView view;
    view.setFrame(QRectF(1, 1, 50, 50));
    // The widths test each side of the 100-wide frame set below: 30 is narrower, 100 is equal, 140
    // is wider, and the empty rect has width 0. The expectations after the call show 30 and 0
    // widened to 100 while 100 and 140 keep their frames.
    const QRectF subframes[] = { { 2, 3, 30, 7 }, { 4, 5, 100, 8 }, { 6, 7, 140, 9 }, { 0, 0, 0, 0 } };
    for (const QRectF& frame : subframes) {
        auto* subview = new UIView;
        subview->setFrame(frame);
        view.addSubview(subview);
    }
    // Only `leftMargin`, `topMargin`, `width` and `height` reach the frame, which becomes (3, 4,
    // 100, 20).
    LayoutParams params;
    params.leftMargin = 3;
    params.topMargin = 4;
    params.width = 100;
    params.height = 20;
    params.rightMargin = 9; // not part of the frame

    // The params go through the layout item that wraps `view`, and that item applies them to
    // `view` and its subviews.
    LinearLayoutAdditions::setLayoutParams(*LinearLayoutItem::layoutItemForView(&view), params);

    EXPECT_EQ(view.frame(), QRectF(3, 4, 100, 20));
    EXPECT_EQ(subviewAt(&view, 0)->frame(), QRectF(2, 3, 100, 7));
    EXPECT_EQ(subviewAt(&view, 1)->frame(), QRectF(4, 5, 100, 8)) << "as wide as the layer counts as not wider";
    EXPECT_EQ(subviewAt(&view, 2)->frame(), QRectF(6, 7, 140, 9));
    EXPECT_EQ(subviewAt(&view, 3)->frame(), QRectF(0, 0, 100, 0));

    // This is the counter-case: the params are given to the layout view itself rather than to an
    // item, and its frame stays (0, 0, 10, 10).
    LinearLayoutView layout;
    layout.setFrame(QRectF(0, 0, 10, 10));
    LinearLayoutAdditions::setLayoutParams(layout, params);
    EXPECT_EQ(layout.frame(), QRectF(0, 0, 10, 10)) << "the view itself takes no params";
}

class SimpleElementTest : public DesignTest {};

TEST_F(SimpleElementTest, ButtonsOnImagesFlowAcrossTheParent)
{
    // Item `a` uses style `s`: 90 by 30, left margin 2, top padding 3, and command id 4. Item `b`
    // has neither a style nor a command id, so the second call shows the unstyled and unbound
    // path.
    installDesign(QStringLiteral("<p><profile name='bar'><i name='a' style='s' text='یک' commandid='4'/>"
                                 "<i name='b' text='دو'/></profile></p>"),
        QStringLiteral("<s><style name='s' width='90' height='30' marginLeft='2' paddingTop='3' paddingLeft='1'"
                       " paddingRight='1'/></s>"));
    const NorvikProfileElementPtr profile = NorvikProfileManager::getInstance().findProfile(QStringLiteral("bar"));
    FakePortlet page;
    LinearLayoutView parent;
    // The parent starts with zero size at (5, 6). Each item added grows it while its origin stays
    // put.
    parent.setFrame(QRectF(5, 6, 0, 0));

    // The builder stores the image view it creates as the element's define object, and the button
    // is that image view's first subview. The assertions below reach both through that path.
    ProfileMaker::initSimpleElement(&parent, *profile->getChildAt(0), 320, 100, 2, nullptr, &page, 7);
    auto* styled = static_cast<UIImageView*>(profile->getChildAt(0)->getDefineObject());
    ASSERT_TRUE(styled);
    auto* button = static_cast<UIButton*>(styled->subviews().first());
    EXPECT_EQ(styled->frame(), QRectF(2, 0, 90, 30)) << "margins place it, the style sizes it";
    // The button sits 3 down because of `paddingTop`. Its zero width is then widened to the item's
    // 90 by the same rule as the first test.
    EXPECT_EQ(button->frame(), QRectF(0, 3, 90, 0)) << "down by the top padding, then widened to the item";
    EXPECT_EQ(button->title(), QStringLiteral("یک"));
    EXPECT_FALSE(button->backgroundColor());
    EXPECT_EQ(button->tag(), 4);
    // A touch-down on a bound button reports its command id to the page, and `FakePortlet` records
    // each one in `commands`.
    button->sendActions(UIButton::Event::TouchDown);
    EXPECT_EQ(page.commands, QList<int> { 4 });
    EXPECT_EQ(parent.frame(), QRectF(5, 6, 90, 30));
    EXPECT_EQ(parent.orientation(), LinearLayoutView::Orientation::Horizontal);

    ProfileMaker::initSimpleElement(&parent, *profile->getChildAt(1), 320, 100, 2, nullptr, &page, 7);
    auto* plain = static_cast<UIImageView*>(profile->getChildAt(1)->getDefineObject());
    auto* plainButton = static_cast<UIButton*>(plain->subviews().first());
    EXPECT_EQ(plain->frame().x(), 92) << "after the first item and its margin";
    EXPECT_EQ(plain->frame().width(), 160) << "an even share of the width without a style";
    EXPECT_GT(plain->frame().height(), 30) << "one and a half lines of the title in a large face";
    EXPECT_EQ(plainButton->backgroundColor(), QColor(Qt::yellow));
    // Without a command id the tag is -1 and no action is bound, so `commands` still holds only
    // the 4 from the first button.
    EXPECT_EQ(plainButton->tag(), -1);
    plainButton->sendActions(UIButton::Event::TouchDown);
    EXPECT_EQ(page.commands, QList<int> { 4 }) << "no command id binds nothing";
    // The 250 is the two item widths added, 90 + 160. The first item's left margin of 2 is not
    // part of the parent's width.
    EXPECT_EQ(parent.frame().width(), 250);
    EXPECT_EQ(parent.frame().height(), plain->frame().height());
    EXPECT_EQ(parent.items().size(), 2);
}
