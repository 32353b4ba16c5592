// The framework's small XML tree and its value classes.
#include "foundation/IllegalArgumentException.h"
#include "foundation/Point.h"
#include "foundation/Rect.h"
#include "foundation/UtilsColor.h"
#include "foundation/ZeltoXmlParser.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

std::shared_ptr<ZeltoXmlNode> parse(const QString& text, bool skipWhitespace)
{
    QXmlStreamReader parser(text);
    return ZeltoXmlParser::parseXML(parser, skipWhitespace);
}

TEST(ZeltoXmlTest, ParsesElementsTextAndAttributes)
{
    const auto root = parse(QStringLiteral("<?xml version=\"1.0\"?>\n<!-- c --><a k=\"1\">x<b/></a>"), true);
    EXPECT_EQ(root->nodeType(), ZeltoXmlNode::ELEMENT_NODE);
    EXPECT_EQ(root->nodeName(), QStringLiteral("a"));
    EXPECT_EQ(root->getAttribute(QStringLiteral("k")), QStringLiteral("1"));
    EXPECT_TRUE(root->getAttribute(QStringLiteral("missing")).isNull());
    ASSERT_EQ(root->children().size(), 2);
    EXPECT_EQ(root->children()[0]->nodeType(), ZeltoXmlNode::TEXT_NODE);
    EXPECT_TRUE(root->children()[0]->nodeName().isNull());
    EXPECT_EQ(root->children()[0]->nodeValue(), QStringLiteral("x"));
    EXPECT_EQ(root->children()[1]->nodeName(), QStringLiteral("b"));
    EXPECT_TRUE(root->children()[1]->children().isEmpty());
    EXPECT_EQ(root->description(), QStringLiteral("<a k=\"1\">x<b></b></a>"));
}

TEST(ZeltoXmlTest, WhitespaceBetweenElementsIsKeptOnlyWhenAsked)
{
    const QString text = QStringLiteral("<r>\n  <c/>\n  <c/>\n</r>");
    EXPECT_EQ(parse(text, true)->children().size(), 2);
    EXPECT_EQ(parse(text, false)->children().size(), 5);
}

TEST(ZeltoXmlTest, FindsTheFirstChildOfATag)
{
    const auto root = parse(QStringLiteral("<r><c n=\"1\"/><d/><c n=\"2\"/></r>"), true);
    EXPECT_EQ(root->getChildNodeByTag(QStringLiteral("c"))->getAttribute(QStringLiteral("n")), QStringLiteral("1"));
    EXPECT_EQ(root->getChildNodeByTag(QStringLiteral("z")), nullptr);

    root->insertElementAt(std::make_shared<ZeltoXmlNode>(ZeltoXmlNode::ELEMENT_NODE), 0);
    EXPECT_TRUE(root->children()[0]->nodeName().isNull());
    EXPECT_THROW(root->insertElementAt(std::make_shared<ZeltoXmlNode>(ZeltoXmlNode::TEXT_NODE), 9), std::out_of_range);
}

TEST(ZeltoXmlTest, BrokenInputAndDocumentTypesRaise)
{
    for (const char* text : { "<a><b></a>", "<a>", "text only", "",
                              "<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>" })
        EXPECT_THROW(parse(QString::fromUtf8(text), true), ZeltoXmlParseError) << text;
}

TEST(ZeltoXmlTest, NestingIsLimitedLikeTheEnginesDefinitions)
{
    const auto nested = [](int depth) {
        return QStringLiteral("<e>").repeated(depth) + QStringLiteral("</e>").repeated(depth);
    };
    const auto deepest = parse(nested(ZeltoXmlParser::kMaxDepth), true);
    int depth = 1;
    for (auto node = deepest; !node->children().isEmpty(); node = node->children().first())
        ++depth;
    EXPECT_EQ(depth, ZeltoXmlParser::kMaxDepth);
    EXPECT_THROW(parse(nested(ZeltoXmlParser::kMaxDepth + 1), true), ZeltoXmlParseError);
    // Deep enough to overflow the stack of an unbounded descent.
    EXPECT_THROW(parse(nested(200000), true), ZeltoXmlParseError);
}

TEST(UtilsColorTest, RangeErrorsNameTheComponents)
{
    const struct {
        int r, g, b, a;
        const char* message;
    } cases[] = {
        { 300, 0, 0, 255, "Color parameter outside of expected range: Red" },
        { 0, 0, 0, 256, "Color parameter outside of expected range: Alpha" },
        { -1, 0, 999, -5, "Color parameter outside of expected range: Alpha Red Blue" },
    };
    for (const auto& c : cases) {
        try {
            utils::Color(c.r, c.g, c.b, c.a);
            ADD_FAILURE() << c.message;
        } catch (const IllegalArgumentException& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(UtilsColorTest, BrighterDarkerAndHsb)
{
    const utils::Color brighterBlack = utils::Color::black.brighter();
    EXPECT_EQ(brighterBlack.getRGB(), utils::Color(3, 3, 3).getRGB());
    const utils::Color lifted = utils::Color(1, 100, 200).brighter();
    EXPECT_EQ((QList<int> { lifted.getRed(), lifted.getGreen(), lifted.getBlue() }), (QList<int> { 4, 142, 255 }));
    EXPECT_EQ(utils::Color(100, 100, 100).darker().getRed(), 70);
    EXPECT_EQ(uint32_t(utils::Color::HSBtoRGB(0, 0, 1)), 0xFFFFFFFFu);
    EXPECT_EQ(utils::Color::RGBtoHSB(255, 0, 0), (QList<float> { 0.0f, 1.0f, 1.0f }));
    EXPECT_EQ(utils::Color(0x123456).getAlpha(), 255);
    EXPECT_EQ(utils::Color(0x00123456, true).getAlpha(), 0);
}

TEST(ValueClassesTest, PointCopiesAndRectKeepsNothing)
{
    Point a(1.5, -2.0);
    Point b;
    a.copyAllPropertiesTo(b);
    EXPECT_DOUBLE_EQ(b.x(), 1.5);
    EXPECT_DOUBLE_EQ(b.y(), -2.0);
    const Rect r(1, 2, 3, 4);
    EXPECT_EQ(r.width(), 0);
    EXPECT_FALSE(r.inBounds(0, 0));
    EXPECT_EQ(r.getRight(), -1);
}

} // namespace
