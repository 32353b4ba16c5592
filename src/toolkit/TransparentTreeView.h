// The older tree view: a list of tree rows made from root items. Each root item
// gives one row whose id is the item's position and whose parent id is the
// item's id. No component of the system creates one (the tree page draws its
// own rows); the rows are held by the layout, the cell that holds the row
// cells, which the view makes for itself and puts on itself.
#pragma once

#include "platform/UIView.h"
#include "toolkit/TransparentTreeNode.h"

#include <QList>
#include <QString>

class TransparentTreeView : public UIView {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "TransparentTreeView";

    TransparentTreeView(const QList<TransparentTreeNodePtr>& rootItems, int indentStep, QWidget* parent = nullptr);

    void setRootItemsToLayout();
    // A new row, not expanded; the indent is not used.
    TransparentTreeNodePtr getNewLinearLayout(int id, int indent, int parentId, const QString& title,
                                              const QString& subTitle, bool hasChild, const QString& textProfile);
    // Takes the children of the node that follow position `index` off the rows
    // (their positions become empty), the children of expanded children first.
    // Answers how many rows were taken off.
    int removeSubNodes(const TransparentTreeNodePtr& node, int index);

    // The rows of the layout, in order; a row taken off leaves an empty position.
    const QList<TransparentTreeNodePtr>& layoutRows() const { return m_layoutRows; }
    void setLayoutRows(const QList<TransparentTreeNodePtr>& rows) { m_layoutRows = rows; }
    UIView* layout() const { return m_layout; }

    const QList<TransparentTreeNodePtr>& rootItems() const { return m_rootItems; }
    void setRootItems(const QList<TransparentTreeNodePtr>& items) { m_rootItems = items; }
    int indentStep() const { return m_indentStep; }
    void setIndentStep(int step) { m_indentStep = step; }
    int selectedId() const { return m_selectedId; }
    void setSelectedId(int id) { m_selectedId = id; }
    const QString& selectedTitle() const { return m_selectedTitle; }
    void setSelectedTitle(const QString& title) { m_selectedTitle = title; }

private:
    QList<TransparentTreeNodePtr> m_rootItems;
    int m_indentStep { 0 };
    int m_selectedId { 0 };
    QString m_selectedTitle;
    UIView* m_layout { nullptr };
    QList<TransparentTreeNodePtr> m_layoutRows;
};
