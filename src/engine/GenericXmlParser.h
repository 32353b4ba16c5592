#pragma once
// Builds an XmlNode tree from a text with pugixml. Documents carry no DTD: a
// document type declaration, an entity reference other than the five of XML
// and character references, or nesting deeper than kMaxDepth makes the read
// fail, so a definition can neither pull in outside text nor exhaust the
// stack of the code that walks its tree.
//
// The text is characters already: it is handed to pugixml as UTF-8 whatever
// encoding it declares.

#include "engine/XmlNode.h"

#include <QByteArray>
#include <QString>

class GenericXmlParser {
public:
    static constexpr int kMaxDepth = 256;

    // The root element; raises NorvikDefinitionException on any malformed input.
    // `dropWhitespace` drops text children that are whitespace only.
    static XmlNodePtr parseXML(const QString& text, bool dropWhitespace);
    // The same read of a text given as UTF-8 bytes, which it parses in place.
    static XmlNodePtr parseUtf8(QByteArray text, bool dropWhitespace);
    // The same read, white space dropped, of a long list of short records (the
    // catalogue's answers): a text that begins an element is kept in the
    // element rather than in a node of its own, which for such a list takes
    // about half the memory. The tree reads the same.
    static XmlNodePtr parseRecords(QByteArray text);
    // Whether parseXML would read the text (a definition checked before it is
    // kept). Never raises.
    static bool isReadable(const QString& text);

private:
    static XmlNodePtr parse(QByteArray text, bool dropWhitespace, bool textsInElements);
};
