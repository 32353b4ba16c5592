// Parses table texts into the framework's small document tree. Nothing in the
// system calls it: the table page parses its text with the engine's XML front
// end. Every failure answers no tree.
#pragma once

#include "foundation/ZeltoXmlNode.h"

#include <QString>

#include <memory>

class QXmlStreamReader;

class TableXMLUtils {
public:
    // The text as UTF-8, parsed with whitespace-only text dropped.
    static std::shared_ptr<ZeltoXmlNode> parseXMLFromString(const QString& text);
    // The root of what the reader holds, or null on any error.
    static std::shared_ptr<ZeltoXmlNode> parseXML(QXmlStreamReader& reader);
    // Kept as the system has it: the text is ignored and nothing is parsed.
    static std::shared_ptr<ZeltoXmlNode> parseXML(const QString&) { return nullptr; }
};
