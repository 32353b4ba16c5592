// The tree builder. It walks to the root's start tag, then reads each element
// recursively until its end tag; comments and processing instructions are
// passed over, whitespace-only text is dropped when asked.

#include "engine/GenericXmlParser.h"

#include "engine/NorvikException.h"

void GenericXmlParser::advance(QXmlStreamReader& parser)
{
    const auto token = parser.readNext();
    if (token == QXmlStreamReader::Invalid)
        throw NorvikDefinitionException(QStringLiteral("XML: ") + parser.errorString());
    if (token == QXmlStreamReader::DTD)
        throw NorvikDefinitionException(QStringLiteral("XML: document type declarations are not read"));
    if (token == QXmlStreamReader::EntityReference)
        throw NorvikDefinitionException(QStringLiteral("XML: unresolved entity reference"));
}

void GenericXmlParser::toRoot(QXmlStreamReader& parser)
{
    parser.setNamespaceProcessing(false);
    advance(parser);
    while (!parser.isStartElement()) {
        if (parser.atEnd() || parser.isEndDocument())
            throw NorvikDefinitionException(QStringLiteral("XML: no root element"));
        if (parser.isCharacters() && !parser.isWhitespace())
            throw NorvikDefinitionException(QStringLiteral("XML: text before the root element"));
        advance(parser);
    }
}

XmlNodePtr GenericXmlParser::parseXML(QXmlStreamReader& parser, bool dropWhitespace)
{
    toRoot(parser);
    return _parse(parser, dropWhitespace, 1);
}

// The walk of _parse, counting depth instead of making nodes.
bool GenericXmlParser::isReadable(QXmlStreamReader& parser)
{
    try {
        toRoot(parser);
        int depth = 1;
        while (depth > 0) {
            advance(parser);
            if (parser.isStartElement()) {
                if (++depth > kMaxDepth)
                    return false;
            } else if (parser.isEndElement()) {
                --depth;
            } else if (parser.atEnd()) {
                return false;
            }
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

XmlNodePtr GenericXmlParser::_parse(QXmlStreamReader& parser, bool dropWhitespace, int depth)
{
    if (!parser.isStartElement())
        throw NorvikDefinitionException(QStringLiteral("XML: a start tag was expected"));
    if (depth > kMaxDepth)
        throw NorvikDefinitionException(QStringLiteral("XML: elements nested too deeply"));
    auto node = XmlNode::element(parser.qualifiedName().toString());
    // A const copy: iterating the parser's own list through a non-const
    // temporary would detach and deep-copy it.
    const QXmlStreamAttributes attributes = parser.attributes();
    for (const auto& attribute : attributes)
        node->setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
    advance(parser);
    while (!parser.isEndElement()) {
        if (parser.atEnd())
            throw NorvikDefinitionException(QStringLiteral("XML: the document ends inside an element"));
        if (parser.isStartElement()) {
            node->addChild(_parse(parser, dropWhitespace, depth + 1));
        } else if (parser.isCharacters()) {
            if (!(dropWhitespace && parser.isWhitespace() && !parser.isCDATA()))
                node->addChild(XmlNode::text(parser.text().toString()));
        }
        advance(parser);
    }
    return node;
}
