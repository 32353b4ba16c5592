// Builds a ZeltoXmlNode tree from the pull parser, from the element the parser
// reaches next to its end tag (where the parser is left). Malformed input, a
// document type declaration and elements nested deeper than kMaxDepth raise
// ZeltoXmlParseError: a table's text can neither pull in outside text nor
// exhaust the stack (in the parse, or later in freeing the tree).
#pragma once

#include "foundation/ZeltoXmlNode.h"

#include <QString>

#include <memory>
#include <stdexcept>

class QXmlStreamReader;

class ZeltoXmlParseError : public std::runtime_error {
public:
    explicit ZeltoXmlParseError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

class ZeltoXmlParser {
public:
    static constexpr int kMaxDepth = 256;

    static std::shared_ptr<ZeltoXmlNode> parseXML(QXmlStreamReader& parser, bool skipWhitespace);

private:
    static std::shared_ptr<ZeltoXmlNode> _parse(QXmlStreamReader& parser, bool skipWhitespace, int depth);
    // One event forward, past the events that carry nothing for the tree.
    static void advance(QXmlStreamReader& parser);
};
