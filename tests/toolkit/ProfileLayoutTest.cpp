// Profiles laid out into views: frames in points, the texts leaves show, what
// their buttons do on touch down, and the marquee.
#include "DesignFixture.h"
#include "FakePortlet.h"

#include "foundation/LanguageManager.h"
#include "platform/UIImageView.h"
#include "platform/UITextView.h"
#include "toolkit/NorvikProfileManager.h"
#include "toolkit/NorvikStyleManager.h"
#include "toolkit/ProfileMaker.h"
#include "toolkit/ZeltoLayoutItem.h"
#include "toolkit/ZeltoLinearLayout.h"

#include "platform/PersianFonts.h"
#include "platform/PlatformPaths.h"
#include "support/Waits.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QTest>

namespace {

// Right-to-left mark: every expected leaf text below begins with it.
const QString kRlm = QString(QChar(0x200F));
// Right-to-left embedding: the expected text has one after each newline.
const QString kRle = QString(QChar(0x202B));

// Subviews come back as QWidget pointers; the cast to UIView lets the test read the frame the
// layout set.
QRectF frameOf(QWidget* widget) { return static_cast<UIView*>(widget)->frame(); }

} // namespace

class ProfileLayoutTest : public DesignTest {
protected:
    // Lays the named profile out into a fresh parent view.
    ZeltoLinearLayout* layOut(const QString& profile, int pw, int ph, const NorvikScopePtr& scope = nullptr,
        Portlet2Interface* page = nullptr, int index = 0)
    {
        // The profile element is shared, so changes the tests make to it (orientation, text,
        // command id, style) show up in the next layout.
        const NorvikProfileElementPtr element = NorvikProfileManager::getInstance().findProfile(profile);
        EXPECT_TRUE(element) << profile.toStdString();
        if (!element)
            return nullptr;
        // A new parent replaces the one from the last call, so each layout starts from an empty
        // view.
        parent = std::make_unique<UIView>();
        // The parent starts 1 point high at (7, 9), so a test can see it take the layout's height
        // while keeping its position and width.
        parent->setFrame(QRectF(7, 9, pw, 1));
        return ProfileMaker::initAsProfileName(parent.get(), *element, pw, ph, 0, scope, page, index);
    }
    ZeltoLayoutItem* leaf(const QString& profile, const QString& name)
    {
        // The element's defined object is the view made by the most recent layout; a name the
        // profile lacks gives null.
        auto* element = NorvikProfileManager::getInstance().findProfile(profile)->findInChild(name);
        return element ? static_cast<ZeltoLayoutItem*>(element->getDefineObject()) : nullptr;
    }

    // Holds the parent view of the latest layout, which stays alive until the next layOut or the
    // end of the test.
    std::unique_ptr<UIView> parent;
};

TEST_F(ProfileLayoutTest, ContainersStackTheirChildrenByMarginsAndSizes)
{
    installDesign(QStringLiteral(R"(<p>
        <profile name="column" style="box"><i name="a" style="h30m5"/><i name="b" style="h40"/></profile>
        <profile name="row" style="box"><i name="a" style="w100"/><i name="b" style="w120m10"/><i name="c" style="w150"/></profile>
        <profile name="half"><i name="a" style="half"/><i name="b" style="center"/></profile>
      </p>)"),
        QStringLiteral(R"(<s>
        <style name="box" width="300" height="20" paddingLeft="4" paddingRight="6" paddingTop="2" paddingBottom="3"/>
        <style name="h30m5" width="50" height="30" marginTop="5"/>
        <style name="h40" width="60" height="40"/>
        <style name="w100" width="100" height="10"/>
        <style name="w120m10" width="120" height="12" marginLeft="10"/>
        <style name="w150" width="150" height="5"/>
        <style name="half" width="50%" height="20" marginRight="3" marginLeft="2"/>
        <style name="center" width="40" height="21" valign="center"/>
      </s>)"));

    ZeltoLinearLayout* column = layOut(QStringLiteral("column"), 320, 400);
    ASSERT_TRUE(column);
    // Both children of "column" are leaves, so its element is forced horizontal even though
    // nothing says so.
    EXPECT_EQ(column->orientation(), ZeltoLinearLayout::kHorizontal) << "leaf children make it horizontal";
    // The profile's own element is forced horizontal; lay a vertical one out by hand.
    const NorvikProfileElementPtr vertical = NorvikProfileManager::getInstance().findProfile(QStringLiteral("column"));
    // The change is made on the shared element, so the next layOut lays the profile out
    // vertically.
    vertical->setOrientation(NorvikProfileElement::kVertical);
    column = layOut(QStringLiteral("column"), 320, 400);
    const QList<QWidget*> stacked = column->scrollView()->subviews();
    ASSERT_EQ(stacked.size(), 2);
    // The first child is moved down by its 5-point top margin; the second starts at 5 + 30 = 35,
    // and the stack ends at 75.
    EXPECT_EQ(frameOf(stacked[0]), QRectF(0, 5, 50, 30));
    EXPECT_EQ(frameOf(stacked[1]), QRectF(0, 35, 60, 40));
    EXPECT_EQ(column->layoutFakeFrame().height(), 75);
    // The style asks for 300 by 20; the children need 75, so the height grows to 75.
    EXPECT_EQ(column->frame(), QRectF(0, 0, 300, 75)) << "the style's size, grown to the children";
    // The padding insets the scroll view: 300 - 4 - 6 = 290 wide, 75 - 2 - 3 = 70 high, at (4, 2).
    EXPECT_EQ(column->scrollView()->frame(), QRectF(4, 2, 290, 70)) << "inset by the padding";
    EXPECT_EQ(column->backgroundImage()->frame(), QRectF(0, 0, 300, 75));
    EXPECT_EQ(parent->frame(), QRectF(7, 9, 320, 75)) << "the parent takes the layout's height";

    ZeltoLinearLayout* row = layOut(QStringLiteral("row"), 320, 400);
    const QList<QWidget*> flowing = row->scrollView()->subviews();
    ASSERT_EQ(flowing.size(), 3);
    EXPECT_EQ(frameOf(flowing[0]), QRectF(0, 0, 100, 10));
    // The second child starts at the first's 100 plus its own 10-point left margin, giving 110,
    // and ends at 230.
    EXPECT_EQ(frameOf(flowing[1]), QRectF(110, 0, 120, 12));
    // The third child would end at 230 + 150 = 380.
    EXPECT_EQ(frameOf(flowing[2]), QRectF(230, 0, 370, 5)) << "past the inner width (380 - 10): the whole inner width";
    EXPECT_EQ(row->layoutFakeFrame(), QRectF(0, 0, 380, 12));
    // The row widens to the 380 its children reach, but its children are only 12 high, so the
    // style's 20 stays as the height.
    EXPECT_EQ(row->frame(), QRectF(0, 0, 380, 20));

    ZeltoLinearLayout* half = layOut(QStringLiteral("half"), 320, 50);
    const QList<QWidget*> halves = half->scrollView()->subviews();
    ASSERT_EQ(halves.size(), 2);
    // The left margin puts the child at x = 2; its width is 160 (half of 320) plus its 3-point
    // right margin, 163.
    EXPECT_EQ(frameOf(halves[0]), QRectF(2, 0, 163, 20)) << "50% of 320 plus the right margin";
    // Centred in the 50-point height, (50 - 21) / 2 = 14.5, which is truncated to 14; x is 2 + 163
    // = 165.
    EXPECT_EQ(frameOf(halves[1]).y(), 14) << "(50 - 21) / 2";
    EXPECT_EQ(frameOf(halves[1]).x(), 165);
}

TEST_F(ProfileLayoutTest, LeafTextsResolveAndRunRightToLeft)
{
    installDesign(QStringLiteral("<p><profile name='one'><i name='t' style='s'/><i name='u' style='s'/></profile></p>"),
        QStringLiteral("<s><style name='s' width='100' height='20'/></s>"));
    LanguageTableSource table;
    // Persian is listed first and runs right to left; the "@hello" key has a Persian and an
    // English text.
    table.languages = { { QStringLiteral("فارسی"), true }, { QStringLiteral("English"), false } };
    table.keys = { { QStringLiteral("@hello"), { QStringLiteral("سلام"), QStringLiteral("Hello") } } };
    installLanguages(table);

    auto scope = NorvikLocalVariableProvidor::init();
    scope->setVariable(QStringLiteral("$name"), NorvikVariableValue::fromString(QStringLiteral("علی")));
    // This variable's value is itself a key, so the shown text goes through two steps: variable,
    // then key.
    scope->setVariable(QStringLiteral("$greeting"), NorvikVariableValue::fromString(QStringLiteral("@Hello ")));
    const struct {
        const char* text; // null: no text attribute
        bool withScope;
        QString shown;
    } cases[] = {
        { "خوش آمدید", true, kRlm + QStringLiteral("خوش آمدید") },
        { "$name", true, kRlm + QStringLiteral("علی") },
        { "$greeting", true, kRlm + QStringLiteral("سلام") },
        { "@HELLO ", true, kRlm + QStringLiteral("سلام") },
        { "@missing", true, kRlm + QStringLiteral("@missing") },
        { "$name", false, kRlm + QStringLiteral("$name") },
        { "$nobody", true, kRlm + QStringLiteral("$nobody") },
        { "line one\nline two\n", true, kRlm + QStringLiteral("line one\n") + kRle + QStringLiteral("line two\n") + kRle },
        { nullptr, true, kRlm },
    };
    const NorvikProfileElementPtr profile = NorvikProfileManager::getInstance().findProfile(QStringLiteral("one"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(none)");
        // The text is set on the shared element before each layout, and a null QString stands for
        // no attribute.
        profile->getChildAt(0)->setText(c.text ? QString::fromUtf8(c.text) : QString());
        layOut(QStringLiteral("one"), 320, 100, c.withScope ? scope : nullptr);
        // leaf() reads the view made by the layOut just above, so each case checks its own layout.
        EXPECT_EQ(leaf(QStringLiteral("one"), QStringLiteral("t"))->text()->text(), c.shown);
    }
}

// A leaf's button acts on touch down: a command id runs the page's command; no
// id selects the row on list and tree pages unless a dialog is up.
TEST_F(ProfileLayoutTest, ButtonsBindOnTouchDown)
{
    installDesign(QStringLiteral("<p><profile name='row'><i name='b' style='s'/><i name='x' style='s'/></profile></p>"),
        QStringLiteral("<s><style name='s' width='100' height='30'/><style name='named' width='100' height='30'/></s>"));
    auto scope = NorvikLocalVariableProvidor::init();
    scope->setVariable(QStringLiteral("$cmd"), NorvikVariableValue::fromString(QStringLiteral("7")));
    scope->setVariable(QStringLiteral("$word"), NorvikVariableValue::fromString(QStringLiteral("seven")));
    scope->setVariable(QStringLiteral("$styleName"), NorvikVariableValue::fromString(QStringLiteral("named")));
    using Kind = Portlet2Interface::PageKind;
    const struct {
        const char* commandid; // null: none
        Kind kind;
        bool modal;
        bool withScope;
        QList<int> commands;
        QList<int> rowClicks;
    } cases[] = {
        { "5", Kind::Other, false, true, { 5 }, {} },
        { "5", Kind::NorvikListviewPage, true, true, { 5 }, {} },
        { "$cmd", Kind::Other, false, true, { 7 }, {} },
        { "$word", Kind::Other, false, true, { 0 }, {} },
        { "$cmd", Kind::Other, false, false, { 0 }, {} }, // no scope: the literal id
        { "$absent", Kind::Other, false, true, { 0 }, {} },
        { nullptr, Kind::NorvikListviewPage, false, true, {}, { 3 } },
        { nullptr, Kind::NorvikTreeviewPage, false, true, {}, { 3 } },
        { nullptr, Kind::NorvikListviewPage, true, true, {}, {} },
        { nullptr, Kind::Other, false, true, {}, {} },
        { "-2", Kind::NorvikTreeviewPage, false, true, {}, { 3 } },
    };
    const NorvikProfileElementPtr profile = NorvikProfileManager::getInstance().findProfile(QStringLiteral("row"));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.commandid ? c.commandid : "(none)") + " kind " + std::to_string(int(c.kind)));
        profile->getChildAt(0)->setCommandid(c.commandid ? QString::fromUtf8(c.commandid) : QString());
        FakePortlet page(c.kind);
        page.setHasModal(c.modal);
        // The last argument, 3, is the row index that a row click reports.
        layOut(QStringLiteral("row"), 320, 100, c.withScope ? scope : nullptr, &page, 3);
        UIButton* button = leaf(QStringLiteral("row"), QStringLiteral("b"))->button();
        // Releasing first shows that a release alone triggers nothing; only the press below acts.
        QTest::mouseRelease(button, Qt::LeftButton);
        EXPECT_TRUE(page.commands.isEmpty() && page.rowClicks.isEmpty()) << "nothing happens on release";
        QTest::mousePress(button, Qt::LeftButton);
        EXPECT_EQ(page.commands, c.commands);
        EXPECT_EQ(page.rowClicks, c.rowClicks);
    }

    // A "$" style that names nothing leaves the leaf unstyled instead of failing.
    profile->getChildAt(1)->setStyle(QStringLiteral("$styleName"));
    layOut(QStringLiteral("row"), 320, 100, scope);
    // "$styleName" resolves to "named", whose size 100 by 30 the leaf takes.
    EXPECT_EQ(leaf(QStringLiteral("row"), QStringLiteral("x"))->frame().size(), QSizeF(100, 30));
    profile->getChildAt(1)->setStyle(QStringLiteral("$nothing"));
    layOut(QStringLiteral("row"), 320, 100, scope);
    // "$nothing" resolves to no style, and the leaf is left 0 by 0.
    EXPECT_EQ(leaf(QStringLiteral("row"), QStringLiteral("x"))->frame().size(), QSizeF(0, 0));
    layOut(QStringLiteral("row"), 320, 100, nullptr);
    // Without a scope, "$styleName" is not resolved, so the leaf again gets no style.
    EXPECT_EQ(leaf(QStringLiteral("row"), QStringLiteral("x"))->frame().size(), QSizeF(0, 0));
}

TEST_F(ProfileLayoutTest, LeafStylesSetTextLookAndMeasuredHeight)
{
    installDesign(QStringLiteral("<p><profile name='one'><i name='a' style='a' text='متن'/><i name='b' style='b' text='متن'/>"
                                 "<i name='c' style='c'/><i name='logo' style='logo'/></profile></p>"),
        QStringLiteral(R"(<s><style name="a" width="100" align="center" textColor="#336699" fontSize="20"/>
            <style name="b" width="100" height="22" align="left" valign="bottom"/>
            <style name="c" width="60" height="10" align="right" marginTop="4"/>
            <style name="logo" width="40" height="40" backgroundImage="Zelto-logo.png" valign="top" marginTop="9"/></s>)"));
    layOut(QStringLiteral("one"), 320, 100);
    ZeltoLayoutItem* a = leaf(QStringLiteral("one"), QStringLiteral("a"));
    // align="center" maps to Qt::AlignHCenter.
    EXPECT_EQ(a->text()->textAlignment(), Qt::AlignHCenter);
    EXPECT_EQ(a->text()->textColor(), QColor(0x33, 0x66, 0x99));
    EXPECT_EQ(a->text()->textFont().pixelSize(), 20);
    EXPECT_EQ(a->text()->textFont().family(), QStringLiteral("BYekan"));
    // The text is measured in BYekan at 20 pixels, wrapped at the 100-point width, and its height
    // times 2.92 is truncated to an int.
    const int expectedHeight = int(QFontMetricsF(PersianFonts::byekan(20)).boundingRect(QRectF(0, 0, 100, 1e6), Qt::TextWrapAnywhere, QStringLiteral("متن")).height() * 2.92);
    EXPECT_EQ(a->frame().height(), expectedHeight) << "no height: the measured text height times 2.92";
    EXPECT_GT(expectedHeight, 0);
    EXPECT_EQ(a->text()->frame(), QRectF(0, 0, 100, expectedHeight));

    ZeltoLayoutItem* b = leaf(QStringLiteral("one"), QStringLiteral("b"));
    EXPECT_EQ(b->text()->textAlignment(), Qt::AlignLeft);
    // Style b has no fontSize, and the text gets 13 pixels.
    EXPECT_EQ(b->text()->textFont().pixelSize(), 13);
    // valign="bottom" places the 22-high leaf at the bottom of the 100-point height passed to
    // layOut.
    EXPECT_EQ(b->frame().y(), 78) << "100 - 22";
    EXPECT_EQ(leaf(QStringLiteral("one"), QStringLiteral("c"))->text()->textAlignment(), Qt::AlignRight);
    // Style c has no valign, so only its 4-point top margin moves it down.
    EXPECT_EQ(leaf(QStringLiteral("one"), QStringLiteral("c"))->frame().y(), 4);
    ZeltoLayoutItem* logo = leaf(QStringLiteral("one"), QStringLiteral("logo"));
    EXPECT_EQ(logo->frame().y(), 0);
    // Before the logo come a, b and c, 100 + 100 + 60 wide.
    EXPECT_EQ(logo->frame().x(), 70 + 100 + 100 + 60) << "this one image name always gets a left margin of 70";
}

TEST_F(ProfileLayoutTest, BackgroundImagesFromTheBundleAndTheDownloadsFolder)
{
    installDesign(QStringLiteral("<p><profile name='one' style='box'><i name='a' style='bundled'/><i name='b' style='downloaded'/>"
                                 "<i name='c' style='unsafe'/></profile></p>"),
        QStringLiteral(R"(<s><style name="box" width="300" height="50" backgroundImage="back.png"/>
            <style name="bundled" width="20" height="20" backgroundImage="dot"/>
            <style name="downloaded" width="20" height="20" backgroundImage="!dot.txt"/>
            <style name="unsafe" width="20" height="20" backgroundImage="!../dot.txt"/></s>)"));
    // One 3 by 2 red image is saved under the two bundle names and, as base64 PNG text, into both
    // text files.
    QImage dot(3, 2, QImage::Format_ARGB32);
    dot.fill(Qt::red);
    ASSERT_TRUE(dot.save(resources.filePath(QStringLiteral("dot.png"))));
    ASSERT_TRUE(dot.save(resources.filePath(QStringLiteral("back.png"))));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    dot.save(&buffer, "PNG");
    // Names starting with "!" are looked up in the documents folder's Downloads, where the file
    // holds base64 text instead of image bytes.
    QDir(documents.path()).mkpath(QStringLiteral("Downloads"));
    QFile file(documents.filePath(QStringLiteral("Downloads/dot.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png.toBase64());
    file.close();
    // A file sits where "!../dot.txt" leads from Downloads, so the null image for leaf c shows
    // that the name is refused, not missing.
    QFile outside(documents.filePath(QStringLiteral("dot.txt")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write(png.toBase64());
    outside.close();

    ZeltoLinearLayout* layout = layOut(QStringLiteral("one"), 320, 100);
    // The layout's own style names "back.png", which loads as the 3 by 2 image.
    EXPECT_EQ(layout->backgroundImage()->image().size(), QSize(3, 2));
    // "dot" has no extension, yet it loads from dot.png in the bundle.
    EXPECT_EQ(leaf(QStringLiteral("one"), QStringLiteral("a"))->image()->image().size(), QSize(3, 2));
    EXPECT_EQ(leaf(QStringLiteral("one"), QStringLiteral("b"))->image()->image().size(), QSize(3, 2));
    EXPECT_TRUE(leaf(QStringLiteral("one"), QStringLiteral("c"))->image()->image().isNull());
}

TEST_F(ProfileLayoutTest, MarqueeMovesWithTheLanguageAndStopsOffScreen)
{
    installDesign(QStringLiteral("<p><profile name='news'><i name='m' style='m' text='خبر'/></profile></p>"),
        QStringLiteral("<s><style name='m' width='200' height='30' marquee='true'/></s>"));
    layOut(QStringLiteral("news"), 320, 100);
    ZeltoLayoutItem* item = leaf(QStringLiteral("news"), QStringLiteral("m"));
    // marquee="true" starts the marquee as soon as the leaf is laid out.
    ASSERT_TRUE(item->isMarqueeRunning());
    const QRectF start = item->text()->frame();
    EXPECT_EQ(start.height(), 22);
    // The expected width is the text measured in BYekan at 13 pixels inside 2000 by 11 with word
    // wrap, plus 50.
    const qreal textWidth = PersianFonts::measure(item->text()->text(), PersianFonts::byekan(13), QSizeF(2000, 11),
                                PersianFonts::Wrap::Word).width() + 50;
    EXPECT_DOUBLE_EQ(start.width(), textWidth);
    // The 200-point leaf's centre is 100, and the widened text frame keeps that centre.
    EXPECT_DOUBLE_EQ(start.center().x(), 100) << "the new bounds keep the centre";

    // Right to left (the default language): rightwards, wrapping to minus its width.
    item->marqueeText();
    // In right-to-left text each step moves the frame one point right.
    EXPECT_DOUBLE_EQ(item->text()->frame().x(), start.x() + 1);
    item->text()->setFrame(QRectF(199, start.y(), start.width(), 22));
    item->marqueeText();
    // Starting from x = 199, the next step wraps the frame to minus its own width, just off the
    // left edge.
    EXPECT_DOUBLE_EQ(item->text()->frame().x(), -start.width());

    // The real timer moves it while it is on screen.
    parent->show();
    const qreal before = item->text()->frame().x();
    // Showing the parent lets the timer move the text, and the wait passes once it has moved at
    // least 2 points.
    EXPECT_TRUE(QTest::qWaitFor([&] { return item->text()->frame().x() >= before + 2; }, kComesWithinMs));
    savePicture(parent.get(), QStringLiteral("marquee"));

    // Leaving the window stops it.
    UIView::removeFromSuperview(parent->subviews().first());
    // Taking the layout out of its parent stops the marquee.
    EXPECT_FALSE(item->isMarqueeRunning());
    delete parent->findChild<ZeltoLinearLayout*>();
}

TEST_F(ProfileLayoutTest, MarqueeRunsLeftwardsForLeftToRightLanguages)
{
    installDesign(QStringLiteral("<p><profile name='news'><i name='m' style='m' text='news'/></profile></p>"),
        QStringLiteral("<s><style name='m' width='200' height='30' marquee='true'/></s>"));
    LanguageTableSource table;
    table.languages = { { QStringLiteral("فارسی"), true }, { QStringLiteral("English"), false } };
    installLanguages(table);
    const auto first = LanguageManager::getInstance()->getFirst();
    // The first language is switched to left-to-right and saved through update, so the next layout
    // reads the new direction.
    first->setIsRightToLeft(false);
    LanguageManager::getInstance()->update(first);

    layOut(QStringLiteral("news"), 320, 100);
    ZeltoLayoutItem* item = leaf(QStringLiteral("news"), QStringLiteral("m"));
    const QRectF start = item->text()->frame();
    item->marqueeText();
    // In left-to-right text each step moves the frame one point left.
    EXPECT_DOUBLE_EQ(item->text()->frame().x(), start.x() - 1);
    item->text()->setFrame(QRectF(-start.width() + 1, 4, start.width(), 22));
    item->marqueeText();
    // Starting one point short of minus its width, the next step wraps the frame to 200, the
    // leaf's width.
    EXPECT_DOUBLE_EQ(item->text()->frame().x(), 200);
}

TEST_F(ProfileLayoutTest, SampleRowsRenderInAPersianFont)
{
    PlatformPaths::instance().setResourcesDir(QStringLiteral(BRINDLE_SAMPLE_DIR));
    auto scope = NorvikLocalVariableProvidor::init();
    scope->setVariable(QStringLiteral("$title"), NorvikVariableValue::fromString(QStringLiteral("نوبت‌دهی درمانگاه شهر")));
    FakePortlet page(Portlet2Interface::PageKind::NorvikListviewPage);
    // The sample "listRow" is laid out 48 high, with row index 4 and the list page that records
    // commands.
    ZeltoLinearLayout* row = layOut(QStringLiteral("listRow"), 320, 48, scope, &page, 4);
    ASSERT_TRUE(row);
    // The parent takes the layout's height, which here equals the 48 passed in.
    EXPECT_EQ(parent->frame().height(), 48);
    ZeltoLayoutItem* more = leaf(QStringLiteral("listRow"), QStringLiteral("more"));
    QTest::mousePress(more->button(), Qt::LeftButton);
    // The sample's "more" button runs command 12 on press.
    EXPECT_EQ(page.commands, QList<int> { 12 });
    EXPECT_FALSE(PersianFonts::substituteFamily().isEmpty());
    // The BYekan font resolves to the substitute family, which must not be empty.
    EXPECT_EQ(QFontInfo(PersianFonts::byekan(13)).family(), PersianFonts::substituteFamily());
    savePicture(parent.get(), QStringLiteral("list-row"));
}
