#pragma once
// The node of every XML document the engine and the toolkit read: an element
// (name, attributes, ordered children) or a text node. Nodes are shared: a
// variable may hold any node of a tree and so keeps that node and its subtree
// alive after the rest of the tree is gone.
//
// Attributes are read three ways: raw (getAttribute(name), the text as
// written), yeh-normalised (getAttribute(nullptr, name)), and resolved through
// a NorvikGeneric, which replaces a "$" reference by that variable's text and
// an "@" key by the current language's text.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

class NorvikGeneric;
class XmlNode;
using XmlNodePtr = std::shared_ptr<XmlNode>;

// Always made shared (init, element, text), so a node can hand out a shared
// reference to itself.
class XmlNode : public std::enable_shared_from_this<XmlNode> {
public:
    static constexpr int ELEMENT_NODE = 1;
    static constexpr int TEXT_NODE = 0;

    explicit XmlNode(int nodeType) : m_nodeType(nodeType) {}
    static XmlNodePtr init(int nodeType) { return std::make_shared<XmlNode>(nodeType); }
    static XmlNodePtr element(const QString& name);
    static XmlNodePtr text(const QString& value);

    int nodeType() const { return m_nodeType; }
    bool isElement() const { return m_nodeType == ELEMENT_NODE; }
    // Null on text nodes.
    const QString& nodeName() const { return m_nodeName; }
    void setNodeName(const QString& name) { m_nodeName = name; }
    // Null on elements.
    const QString& nodeValue() const { return m_nodeValue; }
    void setNodeValue(const QString& value) { m_nodeValue = value; }
    const QList<XmlNodePtr>& children() const { return m_children; }
    int childCount() const { return int(m_children.size()); }
    // Raises std::out_of_range for an index outside the children.
    const XmlNodePtr& child(int index) const;

    // The attribute exactly as written; null when the element lacks it.
    QString getAttribute(const QString& name) const;
    // Yeh normalised; then, with a generic and a non-empty text, "$" and "@"
    // resolved. Null when the element lacks the attribute or a "$" reference
    // finds no text.
    QString getAttribute(const NorvikGeneric* generic, const QString& name) const;
    // As above, except that a reference to an image variable stays the "$"
    // text (the caller takes the image from the variable) and no "@" lookup.
    QString getAttributeAsImage(const NorvikGeneric* generic, const QString& name) const;
    bool hasAttribute(const QString& name) const;
    void setAttribute(const QString& name, const QString& value);
    // In document order (the order the parser delivered them).
    QStringList getAttributeNames() const;

    void addChild(XmlNodePtr node) { m_children.append(std::move(node)); }
    // The first element child of that exact name; null when none.
    XmlNodePtr getChildNodeByTag(const QString& name) const;

    // The subtree written back as XML text; nothing is escaped.
    static void dump(QString& buffer, const XmlNode* node);
    QString description() const;
    void dumpXML() const {}

private:
    int m_nodeType = TEXT_NODE;
    QString m_nodeName;
    QString m_nodeValue;
    QList<XmlNodePtr> m_children;
    QList<QPair<QString, QString>> m_attributes;
};
