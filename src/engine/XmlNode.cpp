// Attribute reads and the XML writer of XmlNode. The resolving read is the one
// every definition attribute goes through, so its order matters: yeh first,
// then the "$" reference, then the "@" language key of what the reference gave.

#include "engine/XmlNode.h"

#include "engine/NorvikGeneric.h"
#include "engine/NorvikYeh.h"
#include "engine/XmlDocument.h"
#include "foundation/LanguageManager.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

XmlNodePtr XmlNode::element(const QString& name)
{
    auto node = init(ELEMENT_NODE);
    node->setNodeName(name);
    return node;
}

XmlNodePtr XmlNode::text(const QString& value)
{
    auto node = init(TEXT_NODE);
    node->setNodeValue(value);
    return node;
}

XmlNodePtr XmlNode::element(const std::shared_ptr<XmlDocument>& document, pugi::xml_node_struct* element)
{
    const pugi::xml_node source(element);
    auto node = init(ELEMENT_NODE);
    node->m_nodeName = document->name(source.name());
    node->m_document = document;
    node->m_source = element;
    node->m_childrenPending = source.first_child() || *source.value();
    node->m_attributesPending = bool(source.first_attribute());
    node->letGoOfDocument();
    return node;
}

// Text and CDATA children become text nodes; the parser keeps no other kind
// below an element. A text that begins the element may be kept in the element
// itself (a list of records): it is the first child.
void XmlNode::takeChildren() const
{
    m_childrenPending = false;
    if (const char* first = pugi::xml_node(m_source).value(); *first)
        m_children.append(text(QString::fromUtf8(first, qsizetype(std::strlen(first)))));
    for (pugi::xml_node child = pugi::xml_node(m_source).first_child(); child; child = child.next_sibling()) {
        const pugi::xml_node_type type = child.type();
        if (type == pugi::node_element) {
            m_children.append(element(m_document, child.internal_object()));
        } else if (type == pugi::node_pcdata || type == pugi::node_cdata) {
            const char* value = child.value();
            m_children.append(text(QString::fromUtf8(value, qsizetype(std::strlen(value)))));
        }
    }
    letGoOfDocument();
}

void XmlNode::takeAttributes() const
{
    m_attributesPending = false;
    for (pugi::xml_attribute attribute = pugi::xml_node(m_source).first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
        const char* value = attribute.value();
        const QString& name = m_document->name(attribute.name());
        const QString text = QString::fromUtf8(value, qsizetype(std::strlen(value)));
        // A repeated name keeps its last value.
        auto entry = std::find_if(m_attributes.begin(), m_attributes.end(), [&](const auto& e) { return e.first == name; });
        if (entry != m_attributes.end())
            entry->second = text;
        else
            m_attributes.append({ name, text });
    }
    letGoOfDocument();
}

void XmlNode::letGoOfDocument() const
{
    if (!m_childrenPending && !m_attributesPending) {
        m_document.reset();
        m_source = nullptr;
    }
}

const XmlNodePtr& XmlNode::child(int index) const
{
    if (index < 0 || index >= childCount())
        throw std::out_of_range("XmlNode: no child at that index");
    return m_children[index];
}

QString XmlNode::getAttribute(const QString& name) const
{
    readAttributes();
    for (const auto& [key, value] : m_attributes) {
        if (key == name)
            return value;
    }
    return {};
}

bool XmlNode::hasAttribute(const QString& name) const
{
    readAttributes();
    for (const auto& entry : m_attributes) {
        if (entry.first == name)
            return true;
    }
    return false;
}

QString XmlNode::getAttribute(const NorvikGeneric* generic, const QString& name) const
{
    QString text = NorvikYeh::normalise(getAttribute(name));
    if (text.isNull() || !generic || text.isEmpty())
        return text;
    text = generic->prepareXMLAttributeValue(text);
    if (text.isNull())
        return text;
    if (text.startsWith(LanguageManager::_RESURCE_START_STRING))
        return LanguageManager::getInstance()->getKeyValue(text);
    return text;
}

QString XmlNode::getAttributeAsImage(const NorvikGeneric* generic, const QString& name) const
{
    QString text = NorvikYeh::normalise(getAttribute(name));
    if (text.isNull() || !generic || text.isEmpty())
        return text;
    return generic->prepareXMLAttributeAsImageValue(text);
}

void XmlNode::setAttribute(const QString& name, const QString& value)
{
    readAttributes();
    m_annotation.reset();
    for (auto& entry : m_attributes) {
        if (entry.first == name) {
            entry.second = value;
            return;
        }
    }
    m_attributes.append({ name, value });
}

QStringList XmlNode::getAttributeNames() const
{
    readAttributes();
    QStringList names;
    names.reserve(m_attributes.size());
    for (const auto& entry : m_attributes)
        names.append(entry.first);
    return names;
}

XmlNodePtr XmlNode::getChildNodeByTag(const QString& name) const
{
    for (const auto& child : children()) {
        if (child->isElement() && child->nodeName() == name)
            return child;
    }
    return nullptr;
}

void XmlNode::dump(QString& buffer, const XmlNode* node)
{
    if (!node)
        return;
    if (node->nodeName().isNull()) {
        buffer += node->nodeValue();
        return;
    }
    buffer += QLatin1Char('<') + node->nodeName();
    node->readAttributes();
    for (const auto& [key, value] : node->m_attributes)
        buffer += QLatin1Char(' ') + key + QLatin1String("=\"") + value + QLatin1Char('"');
    buffer += QLatin1Char('>');
    for (const auto& child : node->children())
        dump(buffer, child.get());
    buffer += QLatin1String("</") + node->nodeName() + QLatin1Char('>');
}

QString XmlNode::description() const
{
    QString buffer;
    dump(buffer, this);
    return buffer;
}
