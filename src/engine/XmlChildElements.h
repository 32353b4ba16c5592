#pragma once
// The element children of a node, each made into an XmlNode only when it is
// asked for. The state and page tables of a service look at every state and
// every page once at load, by one attribute, and a run then enters a few of
// them: making a node of each was most of the time a service took to load.
//
// For a parsed node the children are read from its document; for any other
// they are its children(). A node made here is kept and given again, but it
// is not the object that the parent's children() would give for that child,
// so a table built on a parent should be the only reader of its children.
//
// A long list of records (the catalogue's services) is read the same way:
// the texts of each record's fields come straight from the document, and no
// node is made for the records or their fields.

#include "engine/XmlNode.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class XmlChildElements {
public:
    XmlChildElements() = default;
    explicit XmlChildElements(const XmlNode& parent);

    int size() const { return int(m_document ? m_elements.size() : m_nodes.size()); }
    // The attribute exactly as written, as UTF-8; null when the element lacks
    // it. The bytes stay valid as long as this object.
    QByteArray attributeUtf8(int index, const char* name) const;
    // The text of the first child of the element's first child element of
    // that exact name, as UTF-8: null when it has no such element, empty when
    // that element has no child or begins with an element. The bytes stay
    // valid as long as this object.
    QByteArray childTextUtf8(int index, const char* name) const;
    // The element's node, made on the first call.
    const XmlNodePtr& node(int index) const;

private:
    std::shared_ptr<XmlDocument> m_document;
    std::vector<pugi::xml_node_struct*> m_elements;
    mutable std::vector<XmlNodePtr> m_nodes;
};
