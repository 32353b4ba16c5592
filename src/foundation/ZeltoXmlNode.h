// The framework's small document tree (only the table model reads it): element
// and text nodes, ordered children, and an attribute table whose enumeration
// order is the table's own. It writes itself back as XML text without escaping.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class ZeltoXmlNode {
public:
    static constexpr int TEXT_NODE = 0;
    static constexpr int ELEMENT_NODE = 1;

    explicit ZeltoXmlNode(int nodeType) : m_nodeType(nodeType) {}

    int nodeType() const { return m_nodeType; }
    void setNodeType(int type) { m_nodeType = type; }
    // Null for a text node.
    const QString& nodeName() const { return m_nodeName; }
    void setNodeName(const QString& name) { m_nodeName = name; }
    // Null for an element.
    const QString& nodeValue() const { return m_nodeValue; }
    void setNodeValue(const QString& value) { m_nodeValue = value; }
    const QList<std::shared_ptr<ZeltoXmlNode>>& children() const { return m_children; }
    void setChildren(const QList<std::shared_ptr<ZeltoXmlNode>>& children) { m_children = children; }
    const QHash<QString, QString>& attributes() const { return m_attributes; }
    void setAttributes(const QHash<QString, QString>& attributes) { m_attributes = attributes; }

    void setAttribute(const QString& name, const QString& value) { m_attributes.insert(name, value); }
    // Null when the element has no such attribute.
    QString getAttribute(const QString& name) const { return m_attributes.value(name); }
    QStringList getAttributeNames() const { return m_attributes.keys(); }

    void addChild(std::shared_ptr<ZeltoXmlNode> node) { m_children.append(std::move(node)); }
    // Raises std::out_of_range for an index outside 0..number of children.
    void insertElementAt(std::shared_ptr<ZeltoXmlNode> node, int index);
    // The first child of that name, or null.
    std::shared_ptr<ZeltoXmlNode> getChildNodeByTag(const QString& name) const;

    QString description() const;
    static void dump(QString& buffer, const ZeltoXmlNode& node);
    void dumpXML() const {}

private:
    int m_nodeType { ELEMENT_NODE };
    QString m_nodeName;
    QString m_nodeValue;
    QList<std::shared_ptr<ZeltoXmlNode>> m_children;
    QHash<QString, QString> m_attributes;
};
