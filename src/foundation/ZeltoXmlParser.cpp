#include "foundation/ZeltoXmlParser.h"

#include <QXmlStreamReader>

std::shared_ptr<ZeltoXmlNode> ZeltoXmlParser::parseXML(QXmlStreamReader& parser, bool skipWhitespace)
{
    advance(parser);
    // Before the root only markup that carries nothing may stand.
    while (parser.isWhitespace())
        advance(parser);
    return _parse(parser, skipWhitespace, 1);
}

void ZeltoXmlParser::advance(QXmlStreamReader& parser)
{
    do {
        parser.readNext();
        if (parser.hasError())
            throw ZeltoXmlParseError(QStringLiteral("XML: %1 (line %2)").arg(parser.errorString()).arg(parser.lineNumber()));
        // No document types: nothing from outside the text gets in.
        if (parser.isDTD())
            throw ZeltoXmlParseError(QStringLiteral("XML: document type declarations are not accepted"));
    } while (parser.isStartDocument() || parser.isComment() || parser.isProcessingInstruction());
}

std::shared_ptr<ZeltoXmlNode> ZeltoXmlParser::_parse(QXmlStreamReader& parser, bool skipWhitespace, int depth)
{
    if (!parser.isStartElement())
        throw ZeltoXmlParseError(QStringLiteral("XML: expected a start tag"));
    if (depth > kMaxDepth)
        throw ZeltoXmlParseError(QStringLiteral("XML: elements nested too deeply (line %1)").arg(parser.lineNumber()));
    auto node = std::make_shared<ZeltoXmlNode>(ZeltoXmlNode::ELEMENT_NODE);
    node->setNodeName(parser.qualifiedName().toString());
    for (const QXmlStreamAttribute& attribute : parser.attributes())
        node->setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());

    advance(parser);
    while (!parser.isEndElement()) {
        if (parser.atEnd() || parser.isEndDocument())
            throw ZeltoXmlParseError(QStringLiteral("XML: the document ends inside <%1>").arg(node->nodeName()));
        if (parser.isStartElement()) {
            node->addChild(_parse(parser, skipWhitespace, depth + 1));
        } else if (parser.isCharacters() && !(skipWhitespace && parser.isWhitespace())) {
            auto text = std::make_shared<ZeltoXmlNode>(ZeltoXmlNode::TEXT_NODE);
            text->setNodeValue(parser.text().toString());
            node->addChild(text);
        }
        advance(parser);
    }
    return node;
}
