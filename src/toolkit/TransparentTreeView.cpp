#include "toolkit/TransparentTreeView.h"

TransparentTreeView::TransparentTreeView(const QList<TransparentTreeNodePtr>& rootItems, int indentStep, QWidget* parent)
    : UIView(kKind, parent)
    , m_rootItems(rootItems)
    , m_indentStep(indentStep)
    , m_layout(new UIView)
{
    setRootItemsToLayout();
}

void TransparentTreeView::setRootItemsToLayout()
{
    for (int i = 0; i < m_rootItems.size(); ++i) {
        const TransparentTreeNodePtr& item = m_rootItems.at(i);
        if (!item)
            continue;
        m_layoutRows.append(getNewLinearLayout(i, 0, item->id(), item->Title(), item->subTitle(), item->HasChild(),
                                               item->textProfile()));
    }
    addSubview(m_layout);
}

TransparentTreeNodePtr TransparentTreeView::getNewLinearLayout(int id, int, int parentId, const QString& title,
                                                              const QString& subTitle, bool hasChild,
                                                              const QString& textProfile)
{
    return TransparentTreeNode::init(false, id, parentId, title, subTitle, hasChild, textProfile);
}

int TransparentTreeView::removeSubNodes(const TransparentTreeNodePtr& node, int index)
{
    if (!node || index < 0)
        return 0;
    int removed = 0;
    const int count = int(m_layoutRows.size());
    for (int position = index; position < count; ++position) {
        const TransparentTreeNodePtr row = m_layoutRows.at(position);
        if (!row)
            continue;
        if (row->parentId() != node->id())
            break;
        if (row->isExpanded())
            removed += removeSubNodes(row, position + 1);
        m_layoutRows[position] = nullptr;
        ++removed;
    }
    return removed;
}
