// Reading the element children of a parsed node straight from its document,
// and making each into a node the first time it is asked for.

#include "engine/XmlChildElements.h"

#include "engine/XmlDocument.h"

#include <cstring>

namespace {

// Attribute names are short: a plain loop beats a call to strcmp for each.
bool sameName(const char* a, const char* b)
{
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

}

XmlChildElements::XmlChildElements(const XmlNode& parent)
{
    if (!parent.m_childrenPending) {
        for (const XmlNodePtr& child : parent.children()) {
            if (child->isElement())
                m_nodes.push_back(child);
        }
        return;
    }
    m_document = parent.m_document;
    for (pugi::xml_node child = pugi::xml_node(parent.m_source).first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            m_elements.push_back(child.internal_object());
    }
}

QByteArray XmlChildElements::attributeUtf8(int index, const char* name) const
{
    if (!m_document) {
        const QString value = m_nodes[size_t(index)]->getAttribute(QString::fromUtf8(name));
        return value.isNull() ? QByteArray() : value.toUtf8();
    }
    const char* value = nullptr;
    for (pugi::xml_attribute attribute = pugi::xml_node(m_elements[size_t(index)]).first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
        // A repeated name keeps its last value, as in the node.
        if (sameName(attribute.name(), name))
            value = attribute.value();
    }
    if (!value)
        return QByteArray();
    if (!*value)
        return QByteArray("");
    return QByteArray::fromRawData(value, qsizetype(std::strlen(value)));
}

QByteArray XmlChildElements::childTextUtf8(int index, const char* name) const
{
    if (!m_document) {
        const XmlNodePtr element = m_nodes[size_t(index)]->getChildNodeByTag(QString::fromUtf8(name));
        if (!element)
            return QByteArray();
        if (element->childCount() == 0 || element->child(0)->isElement())
            return QByteArray("");
        return element->child(0)->nodeValue().toUtf8();
    }
    for (pugi::xml_node child = pugi::xml_node(m_elements[size_t(index)]).first_child(); child;
         child = child.next_sibling()) {
        if (child.type() != pugi::node_element || !sameName(child.name(), name))
            continue;
        // A text that begins the element may be kept in the element itself.
        if (const char* embedded = child.value(); *embedded)
            return QByteArray::fromRawData(embedded, qsizetype(std::strlen(embedded)));
        // The parser keeps only elements, texts and CDATA sections below an element.
        const pugi::xml_node first = child.first_child();
        if (!first || first.type() == pugi::node_element)
            return QByteArray("");
        const char* value = first.value();
        return *value ? QByteArray::fromRawData(value, qsizetype(std::strlen(value))) : QByteArray("");
    }
    return QByteArray();
}

const XmlNodePtr& XmlChildElements::node(int index) const
{
    // A list of records read by their texts alone never makes a node.
    if (m_nodes.empty())
        m_nodes.resize(m_elements.size());
    XmlNodePtr& node = m_nodes[size_t(index)];
    if (!node)
        node = XmlNode::element(m_document, m_elements[size_t(index)]);
    return node;
}
