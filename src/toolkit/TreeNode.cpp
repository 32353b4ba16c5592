#include "toolkit/TreeNode.h"

TreeNode::TreeNode(int id, bool isLeaf, const QString& title, const QString& rawTitle, int tag, int parentId,
                   const QString& iconName, const std::optional<QFont>& normalFont,
                   const std::optional<QFont>& highlightFont)
    : m_id(id)
    , m_isLeaf(isLeaf)
    , m_title(title)
    , m_rawTitle(rawTitle)
    , m_tag(tag)
    , m_parentId(parentId)
    , m_iconName(iconName)
    , m_normalFont(normalFont)
    , m_highlightFont(highlightFont)
{
}

const QImage& TreeNode::getImage(bool highlighted)
{
    if (m_img.isNull() || m_highlight != highlighted || m_dirty) {
        m_highlight = highlighted;
        render();
    }
    return m_img;
}

void TreeNode::open()
{
    if (m_isOpen)
        return;
    m_dirty = true;
    m_isOpen = true;
}

void TreeNode::close()
{
    if (!m_isOpen)
        return;
    m_dirty = true;
    m_isOpen = false;
}

void TreeNode::setIcon(const QString& name)
{
    m_iconName = name;
    m_icon = QImage();
    m_img = QImage();
    m_dirty = true;
}

void TreeNode::setParentNode(const TreeNodePtr& parent)
{
    m_parentNode = parent;
    if (parent)
        m_vertLines = parent->m_vertLines;
}
