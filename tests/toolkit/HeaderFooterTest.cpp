// A page's header and footer built from the profiles its page element names.
#include "DesignFixture.h"
#include "FakePortlet.h"

#include "engine/NorvikXMLUtils.h"
#include "platform/PlatformPaths.h"
#include "toolkit/ProfileMaker.h"
#include "toolkit/ZeltoLinearLayout.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

// Two profiles for a page to name. "head" and "foot" each hold one item styled "t", and the frame
// sizes checked below come from the styles in kStyles.
const char* const kProfiles = R"(<p>
  <profile name="head" style="head"><i name="t" style="t" text="سربرگ"/></profile>
  <profile name="foot" style="foot"><i name="f" style="t" text="پانویس"/></profile>
</p>)";
// The header style is 60 tall and the footer style 50 tall, both full width. Item style "t" is 200
// by 20, which is the 20 that shows up in the expected heights.
const char* const kStyles = R"(<s>
  <style name="head" width="100%" height="60"/>
  <style name="foot" width="100%" height="50"/>
  <style name="t" width="200" height="20"/>
</s>)";

// Wraps the attribute text in a self-closing listview element and parses it. The text is pasted in
// verbatim, so it must be valid XML attribute syntax; the callers use single quotes so the C
// strings need no escaping.
XmlNodePtr pageNode(const char* attributes)
{
    return NorvikXMLUtils::parseXMLFromString(QStringLiteral("<listview ") + QString::fromUtf8(attributes) + QStringLiteral("/>"));
}

} // namespace

class HeaderFooterTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        installDesign(QString::fromUtf8(kProfiles), QString::fromUtf8(kStyles));
        // Each test lays out against a 320 by 460 host unless it installs its own provider.
        ProfileMaker::setPageHostFrameProvider([] { return QRectF(0, 0, 320, 460); });
    }
    void TearDown() override
    {
        // Clears the provider so later fixtures do not inherit this host frame.
        ProfileMaker::setPageHostFrameProvider(nullptr);
        DesignTest::TearDown();
    }
};

TEST_F(HeaderFooterTest, HeaderAndFooterFramesOnAPhone)
{
    FakePortlet page;
    ProfileMaker maker(nullptr, pageNode("headerProfile='head' footerProfile='foot'"), nullptr);
    maker.renderProfiles(&page);

    EXPECT_EQ(page.scvMain()->frame(), QRectF(0, 60, 320, 333)) << "the content right below the 60-point header";
    EXPECT_EQ(page.scvMain()->parentWidget(), page.headerView()->contentPlane()) << "the content scrolls with the header";
    EXPECT_FALSE(page.scvMain()->isScrollEnabled());
    EXPECT_FALSE(page.scvMain()->bounces());
    EXPECT_TRUE(page.headerView()->isScrollEnabled());
    // The content height is scaled by 1.1: the 60 header plus the 333 content gives 393, so 432.3.
    EXPECT_DOUBLE_EQ(page.headerView()->contentSize().height(), 1.1 * 393);
    // On this 460-tall host the header frame is 416 - 50 + 20 = 386.
    EXPECT_EQ(page.headerView()->frame().height(), 416 - 50 + 20) << "460 - 44, then less the footer, plus 20";
    // The footer's top is 416 - 50 = 366, so its bottom edge lands at 416.
    EXPECT_EQ(page.footerView()->frame(), QRectF(0, 366, 320, 50)) << "right above the toolbar";
    EXPECT_EQ(page.footerView()->parentWidget(), page.view());
    EXPECT_EQ(page.view()->subviews().last(), page.footerView()) << "on top";

    // A second render builds both afresh: one header layout, one footer layout.
    maker.renderProfiles(&page);
    // Destroys any views the first render handed to deferred deletion, so the counts below see
    // only what the second render built.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(page.footerView()->subviews().size(), 1);
    EXPECT_EQ(page.headerView()->subviews().size(), 2) << "its layout and the content";
    EXPECT_EQ(page.scvMain()->frame().y(), 60);
    EXPECT_EQ(page.footerView()->frame(), QRectF(0, 366, 320, 50));
}

TEST_F(HeaderFooterTest, TheHostHeightShiftsTheContentHeight)
{
    // Replaces the fixture's provider for this test only; TearDown still clears it.
    ProfileMaker::setPageHostFrameProvider([] { return QRectF(0, 0, 320, 440); });
    FakePortlet page;
    ProfileMaker maker(nullptr, pageNode("headerProfile='head'"), nullptr);
    // Called before any page is given, this must leave the header view untouched.
    maker.renderHeader();
    EXPECT_TRUE(page.headerView()->subviews().isEmpty()) << "renderHeader alone has no page yet";
    maker.renderProfiles(&page);
    // With the 440 host the content height takes in the item's 20 as well: (60 + 20 + 333) × 1.1 =
    // 454.3.
    EXPECT_DOUBLE_EQ(page.headerView()->contentSize().height(), 1.1 * (60 + 20 + 333));
    EXPECT_EQ(page.footerView()->frame().height(), 56) << "no footer profile: the footer keeps its own size";
    // The footer's own 56 is subtracted just as a profile footer's height would be: 416 - 56 + 20
    // = 380.
    EXPECT_EQ(page.headerView()->frame().height(), 416 - 56 + 20);
}

TEST_F(HeaderFooterTest, ProfileNamesFromThePageElement)
{
    // Holds $headName; only the cases with withScope set pass it to the maker.
    auto scope = NorvikLocalVariableProvidor::init();
    scope->setVariable(QStringLiteral("$headName"), NorvikVariableValue::fromString(QStringLiteral("head")));
    // Each case pairs page attributes with the header name getHeaderProfile should return and
    // whether a layout lands in the header. An absent attribute gives a null name and an empty one
    // an empty name. $headName resolves to "head" only with a scope, and an unknown name renders
    // nothing.
    const struct {
        const char* attributes;
        bool withScope;
        const char* header; // null: absent
        bool rendered;
    } cases[] = {
        { "footerProfile='foot'", true, nullptr, false },
        { "headerProfile='' footerProfile='foot'", true, "", false },
        { "headerProfile='$headName'", true, "head", true },
        { "headerProfile='$headName'", false, "$headName", false },
        { "headerProfile='nothing' footerProfile='foot'", true, "nothing", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        FakePortlet page;
        ProfileMaker maker(nullptr, pageNode(c.attributes), c.withScope ? scope : nullptr);
        EXPECT_EQ(maker.getHeaderProfile(), c.header ? QString::fromUtf8(c.header) : QString());
        // QString treats null and empty as equal, so the line above cannot tell an absent
        // attribute from an empty one; this check does.
        EXPECT_EQ(maker.getHeaderProfile().isNull(), c.header == nullptr);
        maker.renderProfiles(&page);
        // A rendered header is detected by any ZeltoLinearLayout among the header view's
        // descendants.
        EXPECT_EQ(page.headerView()->findChild<ZeltoLinearLayout*>() != nullptr, c.rendered);
    }
    // A page without a header gets no footer either, whatever it names.
    FakePortlet page;
    ProfileMaker(nullptr, pageNode("footerProfile='foot'"), nullptr).renderProfiles(&page);
    EXPECT_TRUE(page.footerView()->subviews().isEmpty());
    // The unrendered footer keeps FakePortlet's own 56-point height and sits at 416 - 56 = 360.
    EXPECT_EQ(page.footerView()->frame(), QRectF(0, 360, 320, 56));
}

TEST_F(HeaderFooterTest, SampleHeaderAndFooterRender)
{
    // The resources folder is set both before and after installDesign, so the sample profile and
    // style files are what the render below reads.
    PlatformPaths::instance().setResourcesDir(QStringLiteral(BRINDLE_SAMPLE_DIR));
    installDesign(QString(), QString()); // drop the managers; the sample files are read instead
    PlatformPaths::instance().setResourcesDir(QStringLiteral(BRINDLE_SAMPLE_DIR));
    FakePortlet page;
    ProfileMaker maker(nullptr, pageNode("headerProfile='header' footerProfile='footer'"), nullptr);
    maker.renderProfiles(&page);
    // The 64 and the 40 come from the sample header and footer, not from kStyles.
    EXPECT_EQ(page.scvMain()->frame().y(), 64);
    EXPECT_EQ(page.footerView()->frame().height(), 40);
    // The page view is shown before savePicture receives it under the name "header-footer".
    page.view()->show();
    savePicture(page.view(), QStringLiteral("header-footer"));
}
