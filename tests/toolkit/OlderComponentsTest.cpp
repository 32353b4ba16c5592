// The older components keep their fields, answer fixed values and do nothing;
// the table text parser of the framework's own tree.
#include "toolkit/Animate.h"
#include "toolkit/Component.h"
#include "toolkit/ConfirmPortletMoveUP.h"
#include "toolkit/Dialog.h"
#include "toolkit/LowListview.h"
#include "toolkit/RegionSaver.h"
#include "toolkit/StringEncoder.h"
#include "toolkit/TableXMLUtils.h"
#include "toolkit/TobrinAccountElement.h"
#include "toolkit/TobrinHorizontalSelector.h"
#include "toolkit/TransparentBanner.h"
#include "toolkit/TransparentMultiContent.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

// Each class-wide setter is called first, and then each getter is checked against its fixed answer
// (-1, 0, an empty string or no font), so storing any of these arguments would break the test.
TEST(OlderComponentsTest, ClassValuesStayFixedAfterTheirSetters)
{
    // The values passed here differ from the fixed answers checked below, so each expectation
    // fails if its setter keeps its argument.
    Dialog::setLowBackColor(5);
    LowListview::setHighlightFontColor(5);
    StringEncoder::setEnglishStatementChar(5);
    StringEncoder::setErab(QStringLiteral("x"));
    TobrinAccountElement::setPriceFontColor(3);
    TransparentMultiContent::setSmoothStep(2);
    EXPECT_EQ(Dialog::LowBackColor(), -1);
    EXPECT_EQ(Dialog::dialogPostfix(), QStringLiteral(""));
    EXPECT_FALSE(Dialog::getTitleFont().has_value());
    EXPECT_EQ(LowListview::HighlightFontColor(), -1);
    EXPECT_EQ(StringEncoder::EnglishStatementChar(), 0);
    EXPECT_EQ(StringEncoder::erab(), QStringLiteral(""));
    EXPECT_EQ(TobrinAccountElement::priceFontColor(), -1);
    EXPECT_EQ(TransparentMultiContent::smoothStep(), -1);
}

// Number and flag fields read back what was set, while text and object fields read back null after
// a non-null value was set.
TEST(OlderComponentsTest, NumberFieldsWorkObjectFieldsAreNeverAnswered)
{
    Component component;
    component.setFocused(true);
    component.setCaption(QStringLiteral("c"));
    EXPECT_TRUE(component.focused());
    // The caption was set to "c" yet reads back as a null QString, not just an empty one.
    EXPECT_TRUE(component.caption().isNull());
    EXPECT_EQ(component.getHeight(), -1);
    EXPECT_FALSE(component.keyPressed(1));

    TransparentMultiContent content;
    // 1234567890123 is past the 32-bit range, so this field only reads back exactly if it holds a
    // 64-bit value.
    content.setKineticT1(1234567890123);
    content.setScrollDeltaY(1.5);
    EXPECT_EQ(content.kineticT1(), 1234567890123);
    EXPECT_DOUBLE_EQ(content.scrollDeltaY(), 1.5);
    EXPECT_EQ(content.getContentHeight(), -1);
    EXPECT_FALSE(content.scrollUp());

    ConfirmPortletMoveUP confirm;
    confirm.setHeight(40);
    confirm.setText(QStringLiteral("t"));
    confirm.setDialog(std::make_shared<Dialog>());
    EXPECT_EQ(confirm.height(), 40);
    EXPECT_TRUE(confirm.text().isNull());
    // A new Dialog was passed in, but both getters answer an empty pointer.
    EXPECT_FALSE(confirm.dialog());
    EXPECT_FALSE(confirm.getDialog());

    TransparentBanner banner;
    banner.start();
    // start() does not leave the banner running, and its force-stop state stays false.
    EXPECT_FALSE(banner.running());
    EXPECT_FALSE(banner.getForceStopState());

    TobrinAccountElement account;
    account.setShDate(QStringLiteral("1390"));
    EXPECT_TRUE(account.shDate().isNull());
    // kindOf on an element answers that class's kKind constant.
    EXPECT_EQ(UIView::kindOf(&account), TobrinAccountElement::kKind);
    TobrinHorizontalSelector selector;
    EXPECT_EQ(selector.getState(), -1);
    EXPECT_EQ(UIView::kindOf(&selector), TobrinHorizontalSelector::kKind);
}

TEST(OlderComponentsTest, RegionSaverClipsNothingAndSleepReturnsAtOnce)
{
    RegionSaver saver;
    saver.setCx(3);
    // Both setRegion overloads and the intersecting form answer false.
    EXPECT_FALSE(saver.setRegion(1, 2, 3, 4));
    EXPECT_FALSE(saver.setRegion(Rect(1, 2, 3, 4)));
    EXPECT_FALSE(saver.setRegionIntersect(1, 2, 3, 4));
    // restoreRegion leaves the value given to setCx in place, and the unset cy reads 0.
    saver.restoreRegion();
    EXPECT_EQ(saver.cx(), 3);
    EXPECT_EQ(saver.cy(), 0);

    QElapsedTimer clock;
    clock.start();
    // Five seconds are asked for; the elapsed time staying under one second shows that the call
    // returns without waiting.
    Animate::sleep(5000);
    EXPECT_LT(clock.elapsed(), 1000);
}

// Well-formed text gives a root node; text that is not well-formed and a null string give null,
// and the test expects null from parseXML for markup text as well.
TEST(TableXMLUtilsTest, ParsesIntoTheFrameworkTreeOrNothing)
{
    const auto root = TableXMLUtils::parseXMLFromString(QStringLiteral("<table a='1'>\n <tbody><tr><td>x</td></tr></tbody>\n</table>"));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->nodeName(), QStringLiteral("table"));
    EXPECT_EQ(root->getAttribute(QStringLiteral("a")), QStringLiteral("1"));
    // The whitespace-only text around tbody is not kept, so tbody is the one child of table.
    ASSERT_EQ(root->children().size(), 1);
    // The tbody is never closed, so the text is not well-formed and nothing is returned.
    EXPECT_FALSE(TableXMLUtils::parseXMLFromString(QStringLiteral("<table><tbody></table>")));
    EXPECT_FALSE(TableXMLUtils::parseXMLFromString(QString()));
    EXPECT_FALSE(TableXMLUtils::parseXML(QStringLiteral("<table/>")));
}

} // namespace
