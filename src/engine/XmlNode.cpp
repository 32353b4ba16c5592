// Attribute reads and the XML writer of XmlNode. The resolving read is the one
// every definition attribute goes through, so its order matters: yeh first,
// then the "$" reference, then the "@" language key of what the reference gave.

#include "engine/XmlNode.h"

#include "engine/NorvikGeneric.h"
#include "engine/NorvikYeh.h"
#include "foundation/LanguageManager.h"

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

const XmlNodePtr& XmlNode::child(int index) const
{
    if (index < 0 || index >= childCount())
        throw std::out_of_range("XmlNode: no child at that index");
    return m_children[index];
}

QString XmlNode::getAttribute(const QString& name) const
{
    for (const auto& [key, value] : m_attributes) {
        if (key == name)
            return value;
    }
    return {};
}

bool XmlNode::hasAttribute(const QString& name) const
{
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
    QStringList names;
    names.reserve(m_attributes.size());
    for (const auto& entry : m_attributes)
        names.append(entry.first);
    return names;
}

XmlNodePtr XmlNode::getChildNodeByTag(const QString& name) const
{
    for (const auto& child : m_children) {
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
    for (const auto& [key, value] : node->m_attributes)
        buffer += QLatin1Char(' ') + key + QLatin1String("=\"") + value + QLatin1Char('"');
    buffer += QLatin1Char('>');
    for (const auto& child : node->m_children)
        dump(buffer, child.get());
    buffer += QLatin1String("</") + node->nodeName() + QLatin1Char('>');
}

QString XmlNode::description() const
{
    QString buffer;
    dump(buffer, this);
    return buffer;
}
