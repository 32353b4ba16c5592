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
//
// A node made by the parser reads its children and attributes out of the
// parsed document the first time it is asked for them (see XmlDocument); to
// its readers that is invisible.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

namespace pugi {
struct xml_node_struct;
}

class NorvikGeneric;
class XmlDocument;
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
    // An element of a parsed document.
    static XmlNodePtr element(const std::shared_ptr<XmlDocument>& document, pugi::xml_node_struct* element);

    int nodeType() const { return m_nodeType; }
    bool isElement() const { return m_nodeType == ELEMENT_NODE; }
    // Null on text nodes.
    const QString& nodeName() const { return m_nodeName; }
    void setNodeName(const QString& name)
    {
        m_nodeName = name;
        m_annotation.reset();
    }
    // Null on elements.
    const QString& nodeValue() const { return m_nodeValue; }
    void setNodeValue(const QString& value) { m_nodeValue = value; }
    const QList<XmlNodePtr>& children() const
    {
        readChildren();
        return m_children;
    }
    int childCount() const { return int(children().size()); }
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

    void addChild(XmlNodePtr node)
    {
        readChildren();
        m_children.append(std::move(node));
    }
    // The first element child of that exact name; null when none.
    XmlNodePtr getChildNodeByTag(const QString& name) const;

    // What a reader of this element worked out from its name and attributes
    // once (a command's names, a compiled expression) and keeps with it, so
    // that a command run again in a loop is not read again. Dropped when an
    // attribute changes.
    class Annotation {
    public:
        virtual ~Annotation() = default;
    };
    Annotation* annotation() const { return m_annotation.get(); }
    void setAnnotation(std::unique_ptr<Annotation> annotation) const { m_annotation = std::move(annotation); }

    // The subtree written back as XML text; nothing is escaped.
    static void dump(QString& buffer, const XmlNode* node);
    QString description() const;
    void dumpXML() const {}

private:
    friend class XmlChildElements;

    void readChildren() const
    {
        if (m_childrenPending)
            takeChildren();
    }
    void readAttributes() const
    {
        if (m_attributesPending)
            takeAttributes();
    }
    void takeChildren() const;
    void takeAttributes() const;
    void letGoOfDocument() const;

    int m_nodeType = TEXT_NODE;
    QString m_nodeName;
    QString m_nodeValue;
    mutable QList<XmlNodePtr> m_children;
    mutable QList<QPair<QString, QString>> m_attributes;
    // The document and element still to be read from; held until both the
    // children and the attributes have been taken.
    mutable std::shared_ptr<XmlDocument> m_document;
    mutable pugi::xml_node_struct* m_source = nullptr;
    mutable bool m_childrenPending = false;
    mutable bool m_attributesPending = false;
    mutable std::unique_ptr<Annotation> m_annotation;
};
