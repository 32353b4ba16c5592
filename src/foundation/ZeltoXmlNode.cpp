#include "foundation/ZeltoXmlNode.h"

#include <stdexcept>

void ZeltoXmlNode::insertElementAt(std::shared_ptr<ZeltoXmlNode> node, int index)
{
    if (index < 0 || index > m_children.size())
        throw std::out_of_range("ZeltoXmlNode.insertElementAt: index outside the children");
    m_children.insert(index, std::move(node));
}

std::shared_ptr<ZeltoXmlNode> ZeltoXmlNode::getChildNodeByTag(const QString& name) const
{
    for (const std::shared_ptr<ZeltoXmlNode>& child : m_children) {
        if (!child->m_nodeName.isNull() && child->m_nodeName == name)
            return child;
    }
    return nullptr;
}

QString ZeltoXmlNode::description() const
{
    QString buffer;
    dump(buffer, *this);
    return buffer;
}

void ZeltoXmlNode::dump(QString& buffer, const ZeltoXmlNode& node)
{
    // Values are written as they are, without escaping.
    if (node.m_nodeName.isNull()) {
        buffer += node.m_nodeValue;
        return;
    }
    buffer += QLatin1Char('<') + node.m_nodeName;
    for (const QString& name : node.getAttributeNames())
        buffer += QLatin1Char(' ') + name + QStringLiteral("=\"") + node.m_attributes.value(name) + QLatin1Char('"');
    buffer += QLatin1Char('>');
    for (const std::shared_ptr<ZeltoXmlNode>& child : node.m_children)
        dump(buffer, *child);
    buffer += QStringLiteral("</") + node.m_nodeName + QLatin1Char('>');
}
