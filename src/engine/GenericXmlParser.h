#pragma once
// Builds an XmlNode tree from QXmlStreamReader's events. Documents carry no
// DTD: a document type declaration, an unresolved entity reference or nesting
// deeper than kMaxDepth makes the read fail, so a definition can neither pull
// in outside text nor exhaust the stack.

#include "engine/XmlNode.h"

#include <QXmlStreamReader>

class GenericXmlParser {
public:
    static constexpr int kMaxDepth = 256;

    // The root element; raises NorvikDefinitionException on any malformed input.
    static XmlNodePtr parseXML(QXmlStreamReader& parser, bool dropWhitespace);
    // Whether parseXML would read the document, found without building the
    // tree (a definition checked before it is kept). Never raises.
    static bool isReadable(QXmlStreamReader& parser);

private:
    static void toRoot(QXmlStreamReader& parser);
    static XmlNodePtr _parse(QXmlStreamReader& parser, bool dropWhitespace, int depth);
    static void advance(QXmlStreamReader& parser);
};
