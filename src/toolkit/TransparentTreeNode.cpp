#include "toolkit/TransparentTreeNode.h"

TransparentTreeNodePtr TransparentTreeNode::init(bool isExpanded, int id, int parentId, const QString& title,
                                                 const QString& subTitle, bool hasChild, const QString& textProfile)
{
    auto node = std::make_shared<TransparentTreeNode>();
    node->m_isExpanded = isExpanded;
    node->m_id = id;
    node->m_parentId = parentId;
    node->m_title = title;
    node->m_subTitle = subTitle;
    node->m_hasChild = hasChild;
    node->m_textProfile = textProfile;
    return node;
}

void TransparentTreeNode::addChild(const TransparentTreeNodePtr& node)
{
    if (!node)
        return;
    node->m_parent = weak_from_this();
    m_children.append(node);
}
