// The group, menu and theme blocks of the options file and the older
// Settings record: fixed entries, skipped old blocks, alpha rules, short files.
#include "foundation/GroupItem.h"
#include "foundation/IOReader.h"
#include "foundation/Menu.h"
#include "foundation/Settings.h"
#include "foundation/Theme.h"
#include "gen/BinaryWriter.h"
#include "gen/SettingsBinGenerator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include <limits>

namespace {

// Malformed JSON yields an empty object, because QJsonDocument::fromJson returns a null document.
QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

// Builds the entries in the order given, and the group block keeps that order: position 0 is the
// first pair.
QJsonArray groups(std::initializer_list<std::pair<int, const char*>> entries)
{
    QJsonArray list;
    for (const auto& [id, title] : entries)
        list.append(QJsonObject { { "id", id }, { "title", QString::fromUtf8(title) } });
    return list;
}

// GroupItem keeps its list and fixed ids at class level, so they are reset on both sides of each
// test to keep one test's groups out of the next.
class GroupItemTest : public ::testing::Test {
protected:
    void SetUp() override { GroupItem::reset(); }
    void TearDown() override { GroupItem::reset(); }
};

} // namespace

// The update id is the largest id read plus one, and exit follows it. The ids 4, 9 and 2 have 9 as
// their maximum, so update is 10 and exit is 11, no matter where 9 sits in the list.
TEST_F(GroupItemTest, FixedEntriesFollowTheLargestId)
{
    IOReader reader(buildGroupBlock(groups({ { 4, "خدمات" }, { 9, "گردشگری" }, { 2, "راهنما" } })));
    const QList<GroupItem> loaded = GroupItem::load(reader);
    ASSERT_EQ(loaded.size(), 3);
    EXPECT_EQ(GroupItem::getCount(), 3);
    EXPECT_EQ(GroupItem::_UpdateId(), 10);
    EXPECT_EQ(GroupItem::_ExitId(), 11);
    EXPECT_EQ(GroupItem::getAtPosition(1)._Title(), QStringLiteral("گردشگری"));
    // A group read from the block carries no icon, so its icon bytes are null rather than empty.
    EXPECT_TRUE(GroupItem::getAtPosition(1)._Base64Icon().isNull());

    // The test expects the update entry at position 3, directly after the three groups read, and
    // the exit entry at position 7.
    const GroupItem update = GroupItem::getAtPosition(3);
    EXPECT_EQ(update._GroupId(), 10);
    EXPECT_EQ(update._Title(), QStringLiteral("به‌روزرسانی"));
    const GroupItem exit = GroupItem::getAtPosition(7);
    EXPECT_EQ(exit._GroupId(), 11);
    EXPECT_EQ(exit._Title(), QStringLiteral("خروج"));
    EXPECT_EQ(GroupItem::getSelectedId(0), 4);
    EXPECT_EQ(GroupItem::getSelectedId(3), 10);

    // Only ids that were read count as available; the fixed update id 10 does not. An unknown id
    // such as 77 has an empty title.
    EXPECT_TRUE(GroupItem::checkIsAvailable(9));
    EXPECT_FALSE(GroupItem::checkIsAvailable(10));
    EXPECT_EQ(GroupItem::getTitle(2), QStringLiteral("راهنما"));
    EXPECT_EQ(GroupItem::getTitle(11), QStringLiteral("خروج"));
    EXPECT_EQ(GroupItem::getTitle(77), QStringLiteral(""));
}

// With no groups, update is 0 and exit is 1, as if the largest id were -1.
TEST_F(GroupItemTest, EmptyBlockAndReplacedLists)
{
    IOReader empty(buildGroupBlock({}));
    EXPECT_TRUE(GroupItem::load(empty).isEmpty());
    EXPECT_EQ(GroupItem::_UpdateId(), 0);
    EXPECT_EQ(GroupItem::_ExitId(), 1);

    // Downloaded groups replace the list; the fixed entries move above them.
    GroupItem downloaded = GroupItem::init(25, QStringLiteral("اخبار"));
    // The explicit length keeps all four bytes of the icon; the test expects them back byte for
    // byte at position 1.
    downloaded.set_Base64Icon(QByteArray("\x89PNG", 4));
    // setList computes the fixed ids from the new list: its largest id is 25, so update is 26 and
    // exit is 27.
    GroupItem::setList({ GroupItem::init(3, QStringLiteral("خدمات")), downloaded });
    EXPECT_EQ(GroupItem::_UpdateId(), 26);
    EXPECT_EQ(GroupItem::_ExitId(), 27);
    EXPECT_EQ(GroupItem::getAtPosition(1)._Base64Icon(), QByteArray("\x89PNG", 4));
}

// Cutting two bytes breaks the second entry, so load raises DataScanException. The group read
// before the cut (id 4) replaces the earlier list holding id 40, and the fixed ids follow 4,
// giving 5 and 6.
TEST_F(GroupItemTest, ShortBlockKeepsTheGroupsReadWithTheFixedIdsAboveThem)
{
    GroupItem::setList({ GroupItem::init(40, QStringLiteral("قبلی")) });
    const QByteArray block = buildGroupBlock(groups({ { 4, "الف" }, { 9, "ب" } }));
    IOReader reader(block.left(block.size() - 2));
    EXPECT_THROW(GroupItem::load(reader), DataScanException);
    ASSERT_EQ(GroupItem::getCount(), 1);
    EXPECT_EQ(GroupItem::getAtPosition(0)._GroupId(), 4);
    EXPECT_EQ(GroupItem::_UpdateId(), 5);
    EXPECT_EQ(GroupItem::_ExitId(), 6);

    // From the start-up state a group 0 that was read must not share its id
    // with the update and exit entries.
    GroupItem::reset();
    // Here the only group kept has id 0. Update 1 and exit 2 stay clear of it instead of keeping
    // their start-up values.
    const QByteArray fromZero = buildGroupBlock(groups({ { 0, "الف" }, { 1, "ب" } }));
    IOReader shortReader(fromZero.left(fromZero.size() - 2));
    EXPECT_THROW(GroupItem::load(shortReader), DataScanException);
    ASSERT_EQ(GroupItem::getCount(), 1);
    EXPECT_EQ(GroupItem::_UpdateId(), 1);
    EXPECT_EQ(GroupItem::_ExitId(), 2);
    // Position 1 is the update entry, directly after the single group kept.
    EXPECT_EQ(GroupItem::getAtPosition(1)._Title(), QStringLiteral("به‌روزرسانی"));
}

// Id kMax leaves no room for update and exit above it, so reading stops at the second entry. The 9
// after it is never read, and only group 4 is kept, with ids 5 and 6.
TEST_F(GroupItemTest, IdsWithoutRoomForTheFixedEntriesAreADataScanError)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    IOReader tooLarge(buildGroupBlock(groups({ { 4, "الف" }, { kMax, "ب" }, { 9, "ج" } })));
    EXPECT_THROW(GroupItem::load(tooLarge), DataScanException);
    ASSERT_EQ(GroupItem::getCount(), 1);
    EXPECT_EQ(GroupItem::_UpdateId(), 5);
    EXPECT_EQ(GroupItem::_ExitId(), 6);

    // kMax - 2 is the largest id that still fits: update becomes kMax - 1 and exit becomes kMax.
    IOReader largest(buildGroupBlock(groups({ { kMax - 2, "الف" } })));
    ASSERT_EQ(GroupItem::load(largest).size(), 1);
    EXPECT_EQ(GroupItem::_UpdateId(), kMax - 1);
    EXPECT_EQ(GroupItem::_ExitId(), kMax);

    // A list given whole keeps such a group, but the fixed ids stay above the others.
    GroupItem::setList({ GroupItem::init(3, QStringLiteral("الف")), GroupItem::init(kMax, QStringLiteral("ب")) });
    // With id kMax in the list, update and exit come from the other group's 3, giving 4 and 5.
    EXPECT_EQ(GroupItem::_UpdateId(), 4);
    EXPECT_EQ(GroupItem::_ExitId(), 5);
}

// Going by the case names, the block stores one less than the column count. A stored -1 reads back
// as 3 columns and a stored 0 as 1. With no section, type 3, 0 columns, colour 0 and a null title
// are kept. A colour "#102030" gains opaque alpha as 0xFF102030, while a type 0 menu gets the
// faint alpha 0x22.
TEST(MenuTest, SectionsColumnsAndAlpha)
{
    struct Case {
        const char* what;
        const char* menu;
        int type;
        int columns;
        uint32_t ghamari;
        bool showOghat;
        QString title;
    };
    const Case cases[] = {
        { "no section keeps the defaults", R"({})", 3, 0, 0, false, QString() },
        { "stored -1 columns become 3",
          R"({"sectionA":{"title":"a","type":3,"columnCount":0,"ghamariDateColor":"#102030"}})", 3, 3,
          0xFF102030, false, "a" },
        { "stored 0 columns become 1",
          R"({"sectionA":{"title":"a","type":4,"columnCount":1,"showOghat":true,"ghamariDateColor":"#102030"}})",
          4, 1, 0xFF102030, true, "a" },
        { "simple menu's Hijri colour is faint",
          R"({"sectionA":{"title":"a","type":0,"columnCount":2,"ghamariDateColor":"#FFFFFF"}})", 0, 2,
          0x22FFFFFF, false, "a" },
        { "old block skipped, section B overrides A",
          R"({"old":true,"sectionA":{"title":"a","type":0,"columnCount":2},
              "sectionB":{"title":"b","type":5,"columnCount":4,"ghamariDateColor":"#010203"}})",
          5, 4, 0xFF010203, false, "b" },
    };
    for (const Case& c : cases) {
        IOReader reader(buildMenuBlock(json(c.menu)));
        const Menu menu = Menu::load(reader);
        EXPECT_EQ(menu._MenuType(), c.type) << c.what;
        EXPECT_EQ(menu._MenuColumnCount(), c.columns) << c.what;
        EXPECT_EQ(menu._GhamariDateColor(), c.ghamari) << c.what;
        EXPECT_EQ(menu._ShowOghat(), c.showOghat) << c.what;
        EXPECT_EQ(menu._MenuTitle(), c.title) << c.what;
        // Every case, including the one with an old block that is skipped, must leave the reader
        // at the end of the block.
        EXPECT_TRUE(reader.atEnd()) << c.what;
    }
}

TEST(MenuTest, ShortBlockReturnsWhatItReadWithoutRaising)
{
    const QByteArray block = buildMenuBlock(
        json(R"({"sectionA":{"title":"منو","type":1,"columnCount":2,"firstDateColor":"#AABBCC"}})"));
    // Cut inside the Hijri date colour (the block ends with that colour, the
    // date-time colour and section B's flag): title, type, columns and the
    // first colour are kept.
    IOReader reader(block.left(block.size() - 6));
    // Unlike the theme block, a short menu block does not raise: load returns whatever fields it
    // read before the cut.
    Menu menu;
    EXPECT_NO_THROW(menu = Menu::load(reader));
    EXPECT_EQ(menu._MenuTitle(), QStringLiteral("منو"));
    EXPECT_EQ(menu._MenuType(), 1);
    EXPECT_EQ(menu._MenuColumnCount(), 2);
    // The first colour is read whole and gains full alpha; the two colours after the cut stay 0.
    EXPECT_EQ(menu._FirstDateColor(), 0xFFAABBCCu);
    EXPECT_EQ(menu._GhamariDateColor(), 0u);
    EXPECT_EQ(menu._DateTimeColors(), 0u);
}

TEST(MenuTest, AColumnCountBeyondAnIntEndsTheBlock)
{
    BinaryWriter block;
    block.writeBool(false);
    block.writeBool(true);
    block.writeIOString(QStringLiteral("منو"));
    block.writeInt(Menu::MENU_TYPE_LIBRARY);
    // Adding one to this value would leave the int range, so the load stops here. Columns stay 0,
    // and showOghat stays false even though true is written after the count.
    block.writeInt(std::numeric_limits<qint32>::max());  // the count less one
    block.writeBool(true);
    IOReader reader(block.bytes());
    Menu menu;
    EXPECT_NO_THROW(menu = Menu::load(reader));
    EXPECT_EQ(menu._MenuType(), Menu::MENU_TYPE_LIBRARY);
    EXPECT_EQ(menu._MenuColumnCount(), 0);
    EXPECT_FALSE(menu._ShowOghat());
}

// The theme is read with and without the old block before it. Colours gain alpha 0xFF, except the
// list background, which is faint (0x22FFFFFF). An absent marquee colour reads as opaque black.
// Every '^' is removed from the font names.
TEST(ThemeTest, FullThemeCarriesAlphaAndFontsIntoSettings)
{
    const QJsonObject theme = json(R"({"name":"فیروزه","staticMenuState":2,"textColor":"#102030",
        "titleColor":"#FFFFFF","menuBackColorLow":"#0E8A96","menuBackColorHi":"#0B6E79",
        "mainMenuFont":"B^Yekan","listMenuFont":"^Kamran","titleFont":"BYekan","textFont":"BYe^kan",
        "listBackColor":"#FFFFFF","listTextColor":"#123040","menuSeTextColor":"#0B3B44"})");
    for (const bool withOld : { false, true }) {
        // Clearing the Settings record first shows that loading the theme creates one, carrying
        // the text font, the list font and the text colour.
        Settings::setInstance(nullptr);
        IOReader reader(buildThemeBlock(theme, withOld));
        const Theme t = Theme::load(reader);
        EXPECT_TRUE(reader.atEnd());
        EXPECT_EQ(t.name(), QStringLiteral("فیروزه"));
        EXPECT_EQ(t._StaticMenuState(), 2);
        EXPECT_EQ(t._TextColor(), 0xFF102030u);
        EXPECT_EQ(t._MenuBackColorLow(), 0xFF0E8A96u);
        EXPECT_EQ(t._MenuBackColorHi(), 0xFF0B6E79u);
        EXPECT_EQ(t._MARQUEE_BACKCOLOR(), 0xFF000000u);
        EXPECT_EQ(t._ListBackColor(), 0x22FFFFFFu);
        EXPECT_EQ(t._ListTextColor(), 0xFF123040u);
        EXPECT_EQ(t._MenuSeTextColor(), 0xFF0B3B44u);
        EXPECT_EQ(t._MainMenuFont(), QStringLiteral("BYekan"));
        EXPECT_EQ(t._ListMenuFont(), QStringLiteral("Kamran"));
        EXPECT_EQ(t._TextFont(), QStringLiteral("BYekan"));
        ASSERT_NE(Settings::instance(), nullptr);
        EXPECT_EQ(Settings::instance()->get_TextFont(), QStringLiteral("BYekan"));
        EXPECT_EQ(Settings::instance()->get_ListMenuFont(), QStringLiteral("Kamran"));
        EXPECT_EQ(uint32_t(Settings::instance()->getTextFontColor()), 0xFF102030u);
    }
}

TEST(ThemeTest, AbsentThemeHasNoColoursEvenAfterAnOldBlock)
{
    // A null JSON value stands for a missing theme. Its name and fonts stay null, and no colour
    // gets alpha, not even the faint list background. The old block is still consumed in full.
    IOReader reader(buildThemeBlock(QJsonValue(), true));
    const Theme t = Theme::load(reader);
    EXPECT_TRUE(reader.atEnd());
    EXPECT_TRUE(t.name().isNull());
    EXPECT_TRUE(t._TextFont().isNull());
    EXPECT_EQ(t._TitleColor(), 0u);
    EXPECT_EQ(t._ListBackColor(), 0u);
}

TEST(ThemeTest, ShortThemeRaises)
{
    const QByteArray block = buildThemeBlock(json(R"({"name":"x"})"), false);
    IOReader reader(block.left(block.size() - 5));
    // Five bytes short of the end, the theme load raises DataScanException instead of returning
    // what it read.
    EXPECT_THROW(Theme::load(reader), DataScanException);
}

TEST(SettingsTest, ColoursByThemeIndex)
{
    // A new record starts at theme index 16 with keyboard layout -1. Each row below gives the
    // postfixes and colours the test expects for one index; index 0 has no postfixes at all.
    Settings s;
    EXPECT_EQ(s.getThemeIndex(), 16);
    EXPECT_EQ(s.getKeyboardLayout(), -1);
    struct Case {
        int8_t theme;
        QString postfix;
        QString wallpaper;
        int themeBack;
        int calendarDay;
        int fieldLabel;
    };
    const Case cases[] = {
        { 1, "-g", "1", 0x84AB2E, 0x264212, 0xE1E1E1 },
        { 16, "-b", "16", 0x6182B7, 0xFFFFFF, 0xE1E1E1 },
        { 0, "", "", 0x6C7870, 0xFFFFFF, 0xE1E1E1 },
        { 9, "", "9", 0x6C7870, 0xFFFFFF, 0x246CA9 },
        { 14, "", "14", 0x6C7870, 0xFFFFFF, 0 },
    };
    for (const Case& c : cases) {
        s.setThemeIndex(c.theme);
        EXPECT_EQ(s.getThemePostfix(), c.postfix) << int(c.theme);
        EXPECT_EQ(s.getThemeWallpaperPostfix(), c.wallpaper) << int(c.theme);
        EXPECT_EQ(s.getThemeBackColor(), c.themeBack) << int(c.theme);
        EXPECT_EQ(s.getCalendarDayFontColor(), c.calendarDay) << int(c.theme);
        EXPECT_EQ(s.getFieldLabelColor(), c.fieldLabel) << int(c.theme);
    }
    // Index 3 is checked only for its event and calendar info colours.
    s.setThemeIndex(3);
    EXPECT_EQ(s.getEventFontColor(), 0xF17290);
    EXPECT_EQ(s.getCalendarInfoFontColor(), 0xBD3FAA);
}
