#pragma once
// A text parsed by pugixml, kept alive by the nodes of its tree. Loading a
// service parses its texts whole but reads few of their elements (the state
// table, the page table, the state entered): an XmlNode made from a document
// takes its children and attributes out of it on first use, so the rest
// never becomes QStrings and shared nodes.
//
// Element and attribute names repeat through a document, so each distinct
// name is converted once here and shared by every node that carries it.

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <string_view>
#include <unordered_map>

class XmlDocument {
public:
    // Keeps the UTF-8 text; parse() reads it in place.
    explicit XmlDocument(QByteArray utf8) : m_text(std::move(utf8)) {}
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // The text before parse(); parsing rewrites it in place.
    const QByteArray& text() const { return m_text; }
    // The text is read as UTF-8 whatever it declares.
    pugi::xml_parse_result parse(unsigned options);
    const pugi::xml_document& document() const { return m_document; }

    // The shared QString of a name of this document.
    const QString& name(const char* utf8);

private:
    QByteArray m_text;
    pugi::xml_document m_document;
    // The keys point into the parsed text, which lives as long as the table.
    std::unordered_map<std::string_view, QString> m_names;
};
