// Page commands and the command bar: menus, the options item, and the toolbar
// buttons with their order, tags and widths.
#include "platform/DeviceInfo.h"
#include "toolkit/ActionBar.h"

#include <QObject>
#include <gtest/gtest.h>

namespace {

// TearDown resets DeviceInfo so that an idiom or orientation one test sets does not carry into the
// next; target is the object each built item is expected to point at.
class ActionBarTest : public ::testing::Test {
protected:
    void TearDown() override { DeviceInfo::instance().reset(); }
    QObject target;
};

// A default Command has id -1, a null caption and is not visible; a Command built from an id and a
// title is visible.
TEST(CommandTest, PlainAndDesignatedCommands)
{
    const Command plain;
    EXPECT_EQ(plain.getID(), -1);
    EXPECT_TRUE(plain.getCaption().isNull());
    EXPECT_FALSE(plain.visible());

    const Command save(7, QStringLiteral("ذخیره"));
    EXPECT_EQ(save.getID(), 7);
    EXPECT_EQ(save.getTitle(), QStringLiteral("ذخیره"));
    EXPECT_TRUE(save.visible());

    const Command fromUnits(3, u"ok");
    EXPECT_EQ(fromUnits.getCaption(), QStringLiteral("ok"));
    // The cast selects the char16_t pointer constructor for a null pointer, and the caption that
    // results must be null.
    EXPECT_TRUE(Command(4, static_cast<const char16_t*>(nullptr)).getCaption().isNull());
}

TEST_F(ActionBarTest, ButtonsComeFirstThenNewestFirstWithSharedWidth)
{
    struct Case {
        const char* name;
        DeviceIdiom idiom;
        bool options;
        QList<int> ids;
        QList<int> expectedTags;
        int expectedWidth;
    };
    // Widths: a single command gets half of 320, which is 160; otherwise the width is split among
    // the n buttons less 10, so 320/3 - 10 = 96 and 320/4 - 10 = 70, and the same rule gives 246
    // for three on the tablet. Order: the first command added stays in front and the rest come
    // newest first, so 5,6,7 gives 5,7,6; an options item added first leads as tag -1.
    const Case cases[] = {
        { "one command takes half the screen", DeviceIdiom::Phone, false, { 5 }, { 5 }, 160 },
        { "three commands share it, less 10", DeviceIdiom::Phone, false, { 5, 6, 7 }, { 5, 7, 6 }, 96 },
        { "options leads, then the rest reversed", DeviceIdiom::Phone, true, { 5, 6, 7 }, { -1, 7, 6, 5 }, 70 },
        { "tablet screen", DeviceIdiom::Tablet, false, { 1, 2, 3 }, { 1, 3, 2 }, 246 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The idiom stays set from one loop pass to the next, so every case sets its own; TearDown
        // clears it after the last case.
        DeviceInfo::instance().setIdiom(c.idiom);
        ActionBar bar;
        if (c.options)
            bar.addOptionsMenuItem();
        for (int id : c.ids)
            bar.addRightMenu(Command::init(id, QStringLiteral("c%1").arg(id)));
        // The tap handler is empty because this test only inspects the items that were built.
        const auto items = bar.getMenuItems([](BarButtonItem*) {}, &target);
        ASSERT_TRUE(items.has_value());
        QList<int> tags;
        for (const BarButtonItemPtr& item : *items) {
            tags.append(item->tag());
            EXPECT_EQ(item->width(), c.expectedWidth);
            EXPECT_EQ(item->style(), BarButtonItem::Style::Bordered);
            EXPECT_EQ(item->target(), &target);
            // The options item has tag -1 and an empty caption, so only real commands are compared
            // against "c<id>".
            if (item->tag() >= 0) {
                EXPECT_EQ(item->title(), QStringLiteral("c%1").arg(item->tag()));
            }
        }
        EXPECT_EQ(tags, c.expectedTags);
    }
}

TEST_F(ActionBarTest, LandscapeDoesNotWidenButtons)
{
    // Only the orientation changes here and the idiom is left as it is: the single button stays at
    // 160, the same half of 320 as in portrait.
    DeviceInfo::instance().setOrientation(DeviceOrientation::LandscapeLeft);
    ActionBar bar;
    bar.addRightMenu(Command::init(1, QStringLiteral("a")));
    EXPECT_EQ(bar.getMenuItems({}, &target)->first()->width(), 160);
}

TEST_F(ActionBarTest, EmptyRightMenuGivesNoListAtAll)
{
    ActionBar bar;
    bar.addLeftMenu(Command::init(1, QStringLiteral("left")));
    // Left-menu commands do not count: with an empty right menu the result holds no list at all,
    // not an empty one.
    EXPECT_FALSE(bar.getMenuItems({}, &target).has_value());
}

TEST_F(ActionBarTest, TappedButtonSendsItsTagToTheTarget)
{
    ActionBar bar;
    bar.addRightMenu(Command::init(42, QStringLiteral("go")));
    int tapped = 0;
    const auto items = bar.getMenuItems([&](BarButtonItem* item) { tapped = item->tag(); }, &target);
    items->first()->trigger();
    EXPECT_EQ(tapped, 42);

    // A target that has gone away hears nothing.
    auto* gone = new QObject;
    const auto orphaned = bar.getMenuItems([&](BarButtonItem*) { tapped = -99; }, gone);
    delete gone;
    orphaned->first()->trigger();
    // tapped still holds 42 from the first trigger, which shows that the second handler never ran.
    EXPECT_EQ(tapped, 42);
}

TEST_F(ActionBarTest, OptionsItemIsFoundByItsIdAndHasNoTitle)
{
    ActionBar bar;
    bar.addRightMenu(Command::init(3, QStringLiteral("x")));
    // Options is added after command 3 but still comes first in rightMenu, so command 3 moves to
    // index 1.
    bar.addOptionsMenuItem();
    const CommandPtr options = bar.getMenuItemById(-1);
    ASSERT_TRUE(options);
    EXPECT_EQ(bar.rightMenu().first(), options);
    EXPECT_TRUE(options->getCaption().isEmpty());
    EXPECT_EQ(bar.getMenuItemById(3), bar.rightMenu().at(1));
    EXPECT_FALSE(bar.getMenuItemById(99));
}

TEST_F(ActionBarTest, RemoveTakesTheVeryObjectOnly)
{
    ActionBar bar;
    const CommandPtr first = Command::init(5, QStringLiteral("same"));
    const CommandPtr twin = Command::init(5, QStringLiteral("same"));
    bar.addRightMenu(first);
    bar.addRightMenu(twin);
    // Removal compares object identity: first and twin have the same id and title, yet only twin
    // is taken out.
    bar.removeRightMenu(twin);
    ASSERT_EQ(bar.rightMenu().size(), 1);
    EXPECT_EQ(bar.rightMenu().first(), first);

    // A new but equal command is not in the menu, so nothing is removed; removing from the left
    // menu leaves the right one alone.
    bar.removeRightMenu(Command::init(5, QStringLiteral("same")));
    EXPECT_EQ(bar.rightMenu().size(), 1);
    bar.removeLeftMenu(first);
    EXPECT_EQ(bar.rightMenu().size(), 1);

    bar.addLeftMenu(first);
    bar.clearLeftMenu();
    bar.clearRightMenu();
    EXPECT_TRUE(bar.leftMenu().isEmpty());
    EXPECT_TRUE(bar.rightMenu().isEmpty());
}

TEST_F(ActionBarTest, SubmitCommandIsReadThroughSubmitCommandOnly)
{
    ActionBar bar;
    EXPECT_FALSE(bar.submitCommand());
    const CommandPtr submit = Command::init(9, QString());
    bar.setSubmitCommand(submit);
    EXPECT_EQ(bar.submitCommand(), submit);
    // getSubmitCommand stays empty even after setSubmitCommand, so callers must read the command
    // through submitCommand.
    EXPECT_FALSE(bar.getSubmitCommand());
}

} // namespace
