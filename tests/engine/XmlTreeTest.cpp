// The XML tree: parsing (and what it refuses), the three attribute reads,
// dump, the path walk and the XML commands.

#include "EngineFixture.h"

#include "engine/GenericXmlParser.h"
#include "engine/NorvikException.h"
#include "engine/NorvikXMLUtils.h"
#include "engine/XmlChildElements.h"
#include "foundation/LanguageManager.h"
#include "gen/LanguageTableGenerator.h"
#include "platform/PlatformPaths.h"

#include <QFile>
#include <QXmlStreamReader>

// The engine fixture with a bundle folder of its own for shipped files.
class XmlTreeTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The bundle folder must exist before it becomes the resources directory, since every
        // shipped file and every read by bundle name goes through it.
        ASSERT_TRUE(resources.isValid());
        PlatformPaths::instance().setResourcesDir(resources.path());
        // Language state is cleared on both sides of each test, because a test may ship its own
        // language table into the bundle folder and lookups must read that table rather than one
        // left by an earlier test.
        LanguageManager::resetForTesting();
    }
    void TearDown() override
    {
        LanguageManager::resetForTesting();
        PlatformPaths::instance().reset();
        EngineTest::TearDown();
    }
    void ship(const QString& fileName, const QByteArray& bytes)
    {
        // The file is closed when the QFile leaves scope, so the bytes are on disk before the test
        // goes on to parse them.
        QFile file(resources.filePath(fileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Removed with its contents when the fixture is destroyed, so files shipped by one test never
    // reach another.
    QTemporaryDir resources;
};

TEST_F(XmlTreeTest, WhitespaceBetweenElementsIsDroppedAndTextKept)
{
    // The declaration and the comment before the root leave no nodes, and the run of spaces
    // between a and b is dropped, so the root ends up with exactly two children.
    const auto root = NorvikXMLUtils::parseXMLFromString(QStringLiteral("<?xml version='1.0'?><!-- c --><r><a/>   <b>hi</b></r>"));
    ASSERT_TRUE(root);
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->children()[0]->nodeName(), QStringLiteral("a"));
    ASSERT_EQ(root->children()[1]->childCount(), 1);
    EXPECT_FALSE(root->children()[1]->children()[0]->isElement());
    EXPECT_EQ(root->children()[1]->children()[0]->nodeValue(), QStringLiteral("hi"));
    // A text node's name is a null string, not just an empty one.
    EXPECT_TRUE(root->children()[1]->children()[0]->nodeName().isNull());
}

// A list of records parsed with each leading text kept in its element reads
// as the same tree, and gives each record's field texts as a parse into nodes
// does, whatever comes before, after or instead of a text.
TEST_F(XmlTreeTest, RecordsReadTheSameWithTheirTextsInTheirElements)
{
    // Each case pairs a source with the description both parses must give: entities decoded, CDATA
    // written in place, whitespace-only text emptied, CRLF turned into LF, and attributes written
    // with double quotes.
    const struct {
        QByteArray text;
        QString tree;
    } cases[] = {
        { "<l><r><id>1</id><t>a&amp;b</t></r><r><id>2</id><t/></r></l>",
            "<l><r><id>1</id><t>a&b</t></r><r><id>2</id><t></t></r></l>" },
        { "<l><r><t>x<b/>y</t></r></l>", "<l><r><t>x<b></b>y</t></r></l>" },
        { "<l><r><t><b/>y</t></r></l>", "<l><r><t><b></b>y</t></r></l>" },
        { "<l><r><t><![CDATA[<c>]]>y</t></r></l>", "<l><r><t><c>y</t></r></l>" },
        { "<l><r><t>y<![CDATA[c]]></t></r></l>", "<l><r><t>yc</t></r></l>" },
        { "<l>\n <r>\n  <t>  </t>\n  <t>a\r\nb</t>\n </r>\n</l>", "<l><r><t></t><t>a\nb</t></r></l>" },
        { "<l><r a='1'><t>one</t><t>two</t></r></l>", "<l><r a=\"1\"><t>one</t><t>two</t></r></l>" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const XmlNodePtr records = GenericXmlParser::parseRecords(c.text);
        // The node parse of the same bytes is the reference that the record parse is checked
        // against.
        const XmlNodePtr nodes = GenericXmlParser::parseUtf8(c.text, true);
        ASSERT_TRUE(records && nodes);
        // Both views list the root's child elements, so index i picks the same record in each
        // tree.
        const XmlChildElements fromRecords(*records);
        const XmlChildElements fromNodes(*nodes);
        ASSERT_EQ(fromRecords.size(), fromNodes.size());
        for (int i = 0; i < fromNodes.size(); ++i) {
            // "none" names no field in any case, so it checks that a missing field reads the same
            // way in both trees.
            for (const char* field : { "id", "t", "b", "none" }) {
                SCOPED_TRACE(field);
                const QByteArray expected = fromNodes.childTextUtf8(i, field);
                const QByteArray read = fromRecords.childTextUtf8(i, field);
                EXPECT_EQ(read, expected);
                // Equal bytes are not enough: a missing field (null) and an empty field (empty but
                // not null) must also stay apart.
                EXPECT_EQ(read.isNull(), expected.isNull());
            }
        }
        EXPECT_EQ(records->description(), c.tree);
        EXPECT_EQ(nodes->description(), c.tree);
    }
}

TEST_F(XmlTreeTest, MalformedOrUnsafeTextsGiveNoTree)
{
    const QString deep = QStringLiteral("<a>").repeated(GenericXmlParser::kMaxDepth + 1)
        + QStringLiteral("</a>").repeated(GenericXmlParser::kMaxDepth + 1);
    // The refused inputs are null and empty text, non-XML, a mismatched tag, an unclosed tag, both
    // DTD forms shown, an undeclared entity, and a chain that is too deep.
    const QString texts[] = {
        QString(),
        QStringLiteral(""),
        QStringLiteral("not xml"),
        QStringLiteral("<a><b></a>"),
        QStringLiteral("<a>"),
        QStringLiteral("<!DOCTYPE a [<!ENTITY x 'boom'>]><a>&x;</a>"),
        QStringLiteral("<!DOCTYPE a SYSTEM 'file:///etc/passwd'><a/>"),
        QStringLiteral("<a>&undeclared;</a>"),
        deep,
    };
    // The check without a tree refuses the same texts and reads the same.
    const auto readable = [](const QString& text) { return GenericXmlParser::isReadable(text); };
    for (const auto& text : texts) {
        // Only the first 60 characters go into the failure message, which keeps the output short
        // for the deep chain.
        EXPECT_FALSE(NorvikXMLUtils::parseXMLFromString(text)) << text.left(60).toStdString();
        EXPECT_FALSE(readable(text)) << text.left(60).toStdString();
    }
    const QString fine = QStringLiteral("<a>").repeated(GenericXmlParser::kMaxDepth) + QStringLiteral("</a>").repeated(GenericXmlParser::kMaxDepth);
    EXPECT_TRUE(NorvikXMLUtils::parseXMLFromString(fine));
    EXPECT_TRUE(readable(fine));
    // The check without a tree still accepts a declaration, a comment, attributes, mixed text and
    // CDATA.
    EXPECT_TRUE(readable(QStringLiteral("<?xml version='1.0'?><!-- c --><a x='1'><b/>text<![CDATA[<c>]]></a>")));
}

// The nesting bound looks only into elements long enough to hold too deep a
// nesting; a chain hidden among long neighbours, first, between or last, must
// still be found.
TEST_F(XmlTreeTest, NestingPastTheBoundIsFoundAmongLongNeighbours)
{
    // The 4000-character attribute makes each neighbour long while adding only two levels of
    // nesting.
    const QString neighbour = QStringLiteral("<n text='%1'><m/></n>").arg(QStringLiteral("x").repeated(4000));
    // With levels = kMaxDepth - 1 the chain's deepest element sits at kMaxDepth and the tree is
    // built; with levels = kMaxDepth it sits at kMaxDepth + 1 and is refused.
    for (const int levels : { GenericXmlParser::kMaxDepth - 1, GenericXmlParser::kMaxDepth }) {
        // Below the root, so the chain's deepest element is at levels + 1.
        const QString chain = QStringLiteral("<c k='v'>t").repeated(levels) + QStringLiteral("</c>").repeated(levels);
        const QString placements[] = {
            chain + neighbour.repeated(3),
            neighbour.repeated(2) + chain + neighbour,
            neighbour.repeated(3) + chain,
        };
        for (const QString& children : placements) {
            const auto root = NorvikXMLUtils::parseXMLFromString(QStringLiteral("<r>") + children + QStringLiteral("</r>"));
            // The expectation is worked out from the depth arithmetic instead of being fixed per
            // case, so the same check covers both lengths and all three placements.
            EXPECT_EQ(bool(root), levels + 1 <= GenericXmlParser::kMaxDepth) << levels;
        }
    }
}

// Entity references other than XML's own would need a DTD; character
// references must name a character XML allows. Inside CDATA and comments an
// "&" is only a character.
TEST_F(XmlTreeTest, OnlyTheReferencesOfXmlItselfAreRead)
{
    // 0x6CC and 1740 are the same code point written in hex and in decimal, so the attribute and
    // the text both end in that character.
    const auto root = NorvikXMLUtils::parseXMLFromString(
        QStringLiteral("<!-- &c; --><a b='&quot;&apos;&#x6CC;'>&amp;&lt;&gt;&#1740;<![CDATA[&x;]]><!-- &y; --></a>"));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getAttribute(QStringLiteral("b")), QStringLiteral("\"'") + QChar(0x06CC));
    // The comment inside a leaves no node; the text and the CDATA give two children, and the "&x;"
    // in the CDATA stays literal.
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->children()[0]->nodeValue(), QStringLiteral("&<>") + QChar(0x06CC));
    EXPECT_EQ(root->children()[1]->nodeValue(), QStringLiteral("&x;"));

    // Refused: NUL, a lone surrogate, a code point above 0x10FFFF, an empty reference, a bare "&",
    // an undeclared entity in an attribute, an unterminated "&amp", and text before the root, with
    // or without a declaration in front.
    for (const char* text : { "<a>&#0;</a>", "<a>&#xD800;</a>", "<a>&#x110000;</a>", "<a>&#;</a>", "<a>a & b</a>",
             "<a b='&x;'/>", "<a>&amp</a>", "text<a/>", "<?xml version='1.0'?>x<a/>" })
        EXPECT_FALSE(NorvikXMLUtils::parseXMLFromString(QString::fromUtf8(text))) << text;
}

// The text is characters already: a declaration of another encoding must not
// make the parser decode it again.
TEST_F(XmlTreeTest, ADeclaredEncodingChangesNothing)
{
    // This includes a label no codec knows, and it still parses, which shows the label is never
    // used to decode.
    for (const char* encoding : { "utf-8", "utf-16", "UTF-16LE", "windows-1256", "iso-8859-1", "unknown-x" }) {
        const auto root = NorvikXMLUtils::parseXMLFromString(
            QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?><r t='یک'>سلام دنیا</r>").arg(QLatin1String(encoding)));
        ASSERT_TRUE(root) << encoding;
        EXPECT_EQ(root->getAttribute(QStringLiteral("t")), QStringLiteral("یک")) << encoding;
        ASSERT_EQ(root->childCount(), 1) << encoding;
        EXPECT_EQ(root->children()[0]->nodeValue(), QStringLiteral("سلام دنیا")) << encoding;
    }
}

TEST_F(XmlTreeTest, ABundleResourceIsReadAsUtf8Text)
{
    // The bytes are UTF-8 even though the declaration names another encoding; the read must treat
    // them as UTF-8 text.
    ship(QStringLiteral("menu.xml"),
        QStringLiteral("<?xml version='1.0' encoding='windows-1256'?>\n<menu>\n  <item title='خانه'/>\n</menu>\n").toUtf8());
    // The name is given without ".xml"; the read finds menu.xml shipped into the bundle folder.
    const auto root = NorvikXMLUtils::parseXML(QStringLiteral("menu"));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->nodeName(), QStringLiteral("menu"));
    ASSERT_EQ(root->childCount(), 1);
    EXPECT_EQ(root->children()[0]->getAttribute(QStringLiteral("title")), QStringLiteral("خانه"));

    ship(QStringLiteral("broken.xml"), QByteArray("<menu>"));
    // A file that does not parse and a name with no file behind it both give no tree, as does a
    // name that starts with "..".
    EXPECT_FALSE(NorvikXMLUtils::parseXML(QStringLiteral("broken")));
    EXPECT_FALSE(NorvikXMLUtils::parseXML(QStringLiteral("absent")));
    EXPECT_FALSE(NorvikXMLUtils::parseXML(QStringLiteral("../menu")));
}

TEST_F(XmlTreeTest, AttributeReadsRawNormalisedAndResolved)
{
    // The test uses two different yeh code points, 0x06CC and 0x064A.
    const QString persianYeh = QString(QChar(0x06CC));
    const QString arabicYeh = QString(QChar(0x064A));
    const auto node = NorvikXMLUtils::parseXMLFromString(
        QStringLiteral("<e yeh='%1' ref='$v' missingRef='$none' empty='' lit='plain' refYeh='$n%1'/>").arg(persianYeh));
    ASSERT_TRUE(node);
    // The second variable's name uses the Arabic yeh, while the attribute refYeh holds a Persian
    // yeh.
    auto runner = NorvikCommandRunner::init(node, scopeOf(QStringLiteral("$v:string $n%1:string").arg(arabicYeh)), nullptr, item.get());
    runner->getParamValue(QStringLiteral("$v"))->setStringValue(QStringLiteral("value"));
    runner->getParamValue(QStringLiteral("$n") + arabicYeh)->setStringValue(QStringLiteral("found"));

    struct Case {
        const char* name;
        QString raw, normalised, resolved;
    };
    // Columns give the plain read, the read with a null runner, and the read through the runner.
    // The null-runner read turns 0x06CC into 0x064A. The runner read also replaces a $ reference
    // with the variable's value, which is why refYeh finds "$n" + Arabic yeh.
    const Case cases[] = {
        { "yeh", persianYeh, arabicYeh, arabicYeh },
        { "ref", QStringLiteral("$v"), QStringLiteral("$v"), QStringLiteral("value") },
        { "missingRef", QStringLiteral("$none"), QStringLiteral("$none"), QString() },
        { "empty", QStringLiteral(""), QStringLiteral(""), QStringLiteral("") },
        { "lit", QStringLiteral("plain"), QStringLiteral("plain"), QStringLiteral("plain") },
        { "refYeh", QStringLiteral("$n") + persianYeh, QStringLiteral("$n") + arabicYeh, QStringLiteral("found") },
        { "absent", QString(), QString(), QString() },
    };
    for (const auto& c : cases) {
        const QString name = QLatin1String(c.name);
        EXPECT_EQ(node->getAttribute(name), c.raw) << c.name;
        // A missing attribute reads as null, while empty='' reads as empty and not null.
        EXPECT_EQ(node->getAttribute(name).isNull(), c.raw.isNull()) << c.name;
        EXPECT_EQ(node->getAttribute(nullptr, name), c.normalised) << c.name;
        EXPECT_EQ(node->getAttribute(runner.get(), name), c.resolved) << c.name;
        // An unknown reference such as $none resolves to null rather than to its own text.
        EXPECT_EQ(node->getAttribute(runner.get(), name).isNull(), c.resolved.isNull()) << c.name;
    }
}

TEST_F(XmlTreeTest, AReferenceToAnAtTextIsLookedUpAsALanguageKey)
{
    LanguageTableSource table;
    table.languages = { { QStringLiteral("فارسی"), true } };
    // The table holds the key in lower case with no trailing space.
    table.keys = { { QStringLiteral("@some.key"), { QStringLiteral("کلید") } } };
    ship(QStringLiteral("L.bin"), buildLanguageTable(table));
    const auto node = NorvikXMLUtils::parseXMLFromString(QStringLiteral("<e a='$key' b='@Some.Key ' c='@absent'/>"));
    auto runner = NorvikCommandRunner::init(node, scopeOf(QStringLiteral("$key:string")), nullptr, item.get());
    runner->getParamValue(QStringLiteral("$key"))->setStringValue(QStringLiteral("@Some.Key "));
    // Reached through $key, the value "@Some.Key " still finds "@some.key", so the lookup ignores
    // case and the trailing space.
    EXPECT_EQ(node->getAttribute(runner.get(), QStringLiteral("a")), QStringLiteral("کلید"));
    // A literal @ text is looked up the same way as one reached through a reference.
    EXPECT_EQ(node->getAttribute(runner.get(), QStringLiteral("b")), QStringLiteral("کلید"));
    // When no key matches, the @ text is returned unchanged.
    EXPECT_EQ(node->getAttribute(runner.get(), QStringLiteral("c")), QStringLiteral("@absent"));
    // Without a runner there is no language lookup; the raw text comes back.
    EXPECT_EQ(node->getAttribute(nullptr, QStringLiteral("b")), QStringLiteral("@Some.Key "));
}

TEST_F(XmlTreeTest, ImageReadsKeepAReferenceToAnImageVariable)
{
    const auto node = NorvikXMLUtils::parseXMLFromString(QStringLiteral("<e img='$pic' txt='$s'/>"));
    auto runner = NorvikCommandRunner::init(node, scopeOf(QStringLiteral("$pic:image $s:string")), nullptr, item.get());
    runner->getParamValue(QStringLiteral("$s"))->setStringValue(QStringLiteral("icon.png"));
    // A reference to an image-typed variable stays as the "$pic" text; a string variable is
    // replaced by its value.
    EXPECT_EQ(node->getAttributeAsImage(runner.get(), QStringLiteral("img")), QStringLiteral("$pic"));
    EXPECT_EQ(node->getAttributeAsImage(runner.get(), QStringLiteral("txt")), QStringLiteral("icon.png"));
}

TEST_F(XmlTreeTest, ANoScopeGenericFailsOnAReference)
{
    const auto node = NorvikXMLUtils::parseXMLFromString(QStringLiteral("<e a='$x' b='lit'/>"));
    // An engine built with no scope has no variables to resolve against.
    NorvikWorkflowEngine bare;
    EXPECT_THROW(node->getAttribute(&bare, QStringLiteral("a")), NorvikNullReferenceException);
    EXPECT_EQ(node->getAttribute(&bare, QStringLiteral("b")), QStringLiteral("lit"));
}

TEST_F(XmlTreeTest, DumpWritesEveryElementOpenAndClosedUnescaped)
{
    auto root = XmlNode::element(QStringLiteral("a"));
    root->setAttribute(QStringLiteral("q"), QStringLiteral("say \"hi\""));
    root->addChild(XmlNode::element(QStringLiteral("b")));
    root->addChild(XmlNode::text(QStringLiteral("x<y")));
    // Neither the inner quotes nor "<" is escaped, and the empty element b is written as an open
    // and close pair.
    EXPECT_EQ(root->description(), QStringLiteral("<a q=\"say \"hi\"\"><b></b>x<y</a>"));
}

TEST_F(XmlTreeTest, PathWalks)
{
    const auto tree = NorvikXMLUtils::parseXMLFromString(QStringLiteral(
        "<root><skip/><items><i>zero</i><i>one</i><i><name>two</name></i></items></root>"));
    auto scope = scopeOf(QStringLiteral("$p:xmlpath $which:string"));
    scope->getVariable(QStringLiteral("$which"))->setStringValue(QStringLiteral("items"));
    // The runner is run once before xmlSetPath is executed; that command stores the path root,
    // child 0 in $p for the cases below.
    auto runner = NorvikCommandRunner::init(XmlNode::element(QStringLiteral("doCommand")), scope, nullptr, item.get());
    runner->run();
    runner->executeCommand(QStringLiteral("xmlSetPath"),
        NorvikXMLUtils::parseXMLFromString(QStringLiteral("<xmlSetPath toVariable='$p'><root/><child index='0'/></xmlSetPath>")));

    struct Case {
        const char* path;
        const char* expectedName; // null: nothing found
    };
    // <path/> with no steps yields the tree's root. In the $p case, child 2 of items is
    // <i><name>two</name></i>, and appending $p there gives name, i's child 0, and not skip; so
    // the stored root step stays at i. Out-of-range, negative or non-numeric indexes, an unknown
    // name and an unset path variable all find nothing, and an unknown step such as <other/>
    // changes nothing.
    const Case cases[] = {
        { "<path><root/></path>", "root" },
        { "<path/>", "root" },
        { "<path><root/><node name='items'/><child index='2'/></path>", "i" },
        { "<path><root/><node name='$which'/><child index='2'/><path pathVariable='$p'/></path>", "name" },
        { "<path><root/><node name='items'/><child index='3'/></path>", nullptr },
        { "<path><root/><node name='items'/><child index='-1'/></path>", nullptr },
        { "<path><root/><node name='items'/><child index='x'/></path>", nullptr },
        { "<path><root/><node name='none'/><child index='0'/></path>", nullptr },
        { "<path><root/><path pathVariable='$unset'/></path>", nullptr },
        { "<path><root/><other/><node name='skip'/></path>", "skip" },
    };
    for (const auto& c : cases) {
        const auto path = NorvikXMLUtils::parseXMLFromString(QLatin1String(c.path));
        const auto found = NorvikXMLUtils::findPathFromXML(*runner, tree, path.get());
        if (!c.expectedName)
            EXPECT_FALSE(found) << c.path;
        else
            EXPECT_TRUE(found && found->nodeName() == QLatin1String(c.expectedName)) << c.path;
    }
}

TEST_F(XmlTreeTest, APathThatRefersToItselfFailsItsCommand)
{
    auto scope = scopeOf(QStringLiteral("$loop:xmlpath $doc:xmlvalue $count:int $after:string"));
    // $loop is stored as a path whose own last step points back to $loop.
    const auto runner = runList(QStringLiteral("<xmlSetPath toVariable='$loop'><root/><path pathVariable='$loop'/></xmlSetPath>"), scope);
    const auto tree = NorvikXMLUtils::parseXMLFromString(QStringLiteral("<r/>"));
    // Following the path throws a definition error instead of recursing without end.
    EXPECT_THROW(NorvikXMLUtils::findPathFromXML(*runner, tree, scope->getVariable(QStringLiteral("$loop"))->getXmlPathValue().get()),
                 NorvikDefinitionException);

    scope->getVariable(QStringLiteral("$doc"))->setXmlValue(tree);
    scope->getVariable(QStringLiteral("$count"))->setStringValue(QStringLiteral("7"));
    // Inside a command list the same error fails the run. It leaves one failure message, leaves
    // $count unchanged at 7, and skips the command after it.
    EXPECT_TRUE(runList(QStringLiteral("<xmlGetChildCount toVariable='$count' fromXML='$doc'><path><r/><path pathVariable='$loop'/></path></xmlGetChildCount>"
                                       "<setStringValue variable='$after'><part value='ran'/></setStringValue>"), scope)->lastRunFailed());
    EXPECT_EQ(failureMessages(), 1);
    EXPECT_EQ(textOf(scope, QStringLiteral("$count")), QStringLiteral("7"));
    EXPECT_NE(textOf(scope, QStringLiteral("$after")), QStringLiteral("ran")) << "the rest of the list is skipped";
}

TEST_F(XmlTreeTest, QueryCommands)
{
    auto scope = scopeOf(QStringLiteral("$doc:xmlvalue $count:int $value:string $node:xmlvalue $name:string $bad:int $src:string"));
    // The source has text before the root, which parseXMLFromString refuses, yet the convert
    // command still builds a tree from it.
    scope->getVariable(QStringLiteral("$src"))->setStringValue(QStringLiteral("junk before <r><a>text</a><b><c/></b>tail</r>"));
    const auto runner = runList(QStringLiteral(
        "<xmlConvertFromXMLString fromString='$src' toVariable='$doc'/>"
        "<xmlGetChildCount toVariable='$count' fromXML='$doc'><path><r/></path></xmlGetChildCount>"
        "<xmlGetNodeValue toVariable='$value' fromXML='$doc'><path><r/><node name='a'/></path></xmlGetNodeValue>"
        "<xmlGetNode toVariable='$node' fromXML='$doc'><path><r/><child index='1'/></path></xmlGetNode>"
        "<xmlGetNodeName toVariable='$name' nodeVariable='$node'/>"
        "<xmlGetChildCount toVariable='$bad' fromXML='$doc'><path><r/><child index='3'/></path></xmlGetChildCount>"),
        scope);
    EXPECT_FALSE(runner->lastRunFailed());
    // r has three children, a, b and the trailing text, so text nodes are counted.
    EXPECT_EQ(textOf(scope, QStringLiteral("$count")), QStringLiteral("3"));
    EXPECT_EQ(textOf(scope, QStringLiteral("$value")), QStringLiteral("text"));
    EXPECT_EQ(textOf(scope, QStringLiteral("$name")), QStringLiteral("b"));
    // A path that finds nothing gives a count of 0 and does not fail the run.
    EXPECT_EQ(textOf(scope, QStringLiteral("$bad")), QStringLiteral("0"));

    runList(QStringLiteral("<xmlGetNodeValue toVariable='$value' fromXML='$doc'><path><r/><node name='b'/></path></xmlGetNodeValue>"
                           "<xmlGetNode toVariable='$node' fromXML='$nothing'><path><r/></path></xmlGetNode>"
                           "<xmlGetNodeName toVariable='$name' nodeVariable='$node'/>"),
        scope);
    // b holds only an element, so its node value is empty. The undeclared $nothing leaves $node
    // null, and the name of a null node reads as empty, all without a failure message.
    EXPECT_EQ(textOf(scope, QStringLiteral("$value")), QStringLiteral(""));
    EXPECT_FALSE(scope->getVariable(QStringLiteral("$node"))->getXmlValue());
    EXPECT_EQ(textOf(scope, QStringLiteral("$name")), QStringLiteral(""));
    EXPECT_EQ(failureMessages(), 0);
}

TEST_F(XmlTreeTest, QueryCommandFailures)
{
    // These fail, in order, on: an undeclared target, a missing toVariable, a missing fromXML, a
    // missing nodeVariable, a string that does not parse, and an undeclared target after a good
    // parse.
    const char* lists[] = {
        "<xmlGetChildCount toVariable='$undeclared' fromXML='$doc'><path/></xmlGetChildCount>",
        "<xmlGetChildCount fromXML='$doc'><path/></xmlGetChildCount>",
        "<xmlGetNode toVariable='$doc'><path/></xmlGetNode>",
        "<xmlGetNodeName toVariable='$doc'/>",
        "<xmlConvertFromXMLString fromString='&lt;broken' toVariable='$doc'/>",
        "<xmlConvertFromXMLString fromString='&lt;ok/&gt;' toVariable='$undeclared'/>",
    };
    for (const char* list : lists) {
        // Messages left by the previous list are closed so that each list's own failure is counted
        // alone.
        closeMessages();
        EXPECT_TRUE(runList(QLatin1String(list), scopeOf(QStringLiteral("$doc:xmlvalue")))->lastRunFailed()) << list;
        EXPECT_EQ(failureMessages(), 1) << list;
    }
}

TEST_F(XmlTreeTest, ConvertingTheEmptyTextShowsTheConnectionMessageAndStoresNothing)
{
    auto scope = scopeOf(QStringLiteral("$doc:xmlvalue $empty:string"));
    scope->getVariable(QStringLiteral("$empty"))->setStringValue(QStringLiteral(""));
    // Both an empty source and an unset variable are converted without failing the run.
    EXPECT_FALSE(runList(QStringLiteral("<xmlConvertFromXMLString fromString='$empty' toVariable='$doc'/>"
                                        "<xmlConvertFromXMLString fromString='$unset' toVariable='$doc'/>"), scope)->lastRunFailed());
    // After both commands exactly one message is showing, the fixed text given here, and $doc is
    // never set.
    EXPECT_EQ(messages(), QStringList { QStringLiteral("خطا در اتصال به سرور مورد نظر") });
    EXPECT_FALSE(scope->getVariable(QStringLiteral("$doc"))->getXmlValue());
}
