// One row of a tree page: its id, its parent's id, its title, whether it has
// children and whether they are shown, and its depth. The tree page draws the
// rows in cells of its own and uses these nodes as their data; the cell fields
// (indentation) are kept here for it.
#pragma once

#include <QList>
#include <QString>

#include <memory>

class TransparentTreeNode;
using TransparentTreeNodePtr = std::shared_ptr<TransparentTreeNode>;

class TransparentTreeNode : public std::enable_shared_from_this<TransparentTreeNode> {
public:
    // An empty node: id 0, no title, no children, not expanded.
    TransparentTreeNode() = default;
    static TransparentTreeNodePtr init() { return std::make_shared<TransparentTreeNode>(); }
    static TransparentTreeNodePtr init(bool isExpanded, int id, int parentId, const QString& title,
                                       const QString& subTitle, bool hasChild, const QString& textProfile);

    // The child is linked to this node and appended.
    void addChild(const TransparentTreeNodePtr& node);

    int id() const { return m_id; }
    void setId(int id) { m_id = id; }
    int parentId() const { return m_parentId; }
    void setParentId(int id) { m_parentId = id; }
    const QString& Title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    const QString& subTitle() const { return m_subTitle; }
    void setSubTitle(const QString& text) { m_subTitle = text; }
    bool HasChild() const { return m_hasChild; }
    void setHasChild(bool has) { m_hasChild = has; }
    bool isExpanded() const { return m_isExpanded; }
    void setIsExpanded(bool expanded) { m_isExpanded = expanded; }
    const QString& textProfile() const { return m_textProfile; }
    void setTextProfile(const QString& name) { m_textProfile = name; }
    int level() const { return m_level; }
    void setLevel(int level) { m_level = level; }
    // The parent is held weakly: a child never keeps its parent alive.
    TransparentTreeNodePtr parent() const { return m_parent.lock(); }
    void setParent(const TransparentTreeNodePtr& node) { m_parent = node; }
    const QList<TransparentTreeNodePtr>& children() const { return m_children; }
    void setChildren(const QList<TransparentTreeNodePtr>& nodes) { m_children = nodes; }

    // The cell's indentation, as the page's table cells read it.
    int indentationLevel() const { return m_level; }
    double indentationWidth() const { return m_indentationWidth; }
    void setIndentationWidth(double width) { m_indentationWidth = width; }

private:
    int m_id { 0 };
    int m_parentId { 0 };
    QString m_title;
    QString m_subTitle;
    bool m_hasChild { false };
    bool m_isExpanded { false };
    QString m_textProfile;
    int m_level { 0 };
    std::weak_ptr<TransparentTreeNode> m_parent;
    QList<TransparentTreeNodePtr> m_children;
    double m_indentationWidth { 10.0 };
};
