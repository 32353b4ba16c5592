// The tree view page: a hierarchy kept in one self-referencing data source
// (each row names its parent; a field tells whether it has children). The
// top rows show first; a tap on a row with children opens it (its children
// appear below it, one level deeper) or closes it (everything below it goes);
// a tap on a leaf records it and runs the page's submit command. Rows take
// the default look or the profile of their kind: leaf, open or closed.
#pragma once

#include "engine/NorvikDataSource.h"
#include "pages/Portlet2.h"
#include "pages/UITableView.h"
#include "toolkit/NorvikProfileElement.h"
#include "toolkit/TransparentTreeNode.h"

#include <QList>
#include <QPointer>
#include <QString>

class NorvikTreeviewPage : public Portlet2, public UITableViewDataSource {
    Q_OBJECT
public:
    static constexpr int kDefaultIndentStep = 40;
    // The table is the screen less this many points high.
    static constexpr double kTableShortfall = 60;

    explicit NorvikTreeviewPage(NorvikPageHolderBase* holder);

    PageKind pageKind() const override { return PageKind::NorvikTreeviewPage; }
    void clickFromZeltoLayoutItem(UIButton* sender) override;
    void commandAction(const CommandPtr& command) override { runHolderCommand(command); }
    // "treeviewGetSelectedId", "treeviewGetSelectedTitle", "treeviewSetDatasource"
    // (the new data source's top rows replace the tree) and "treeviewClean"
    // (empties the tree); every answer is NO.
    bool runPageCommand(NorvikCommandRunner& runner, const QString& name, const NorvikScopePtr& scope) override;

    // The page's data source (raises when the page names none), then its top rows.
    void androidInitTreeviewItems();
    void androidInitTreeviewItemsAsData();
    // Adds the rows whose parent is `parentId`: appended for the top level,
    // else inserted from `position` on in row order.
    void bindPageAndroidItems(int parentId, int position, int level, const QString& path);
    // Removes the rows below an open row, its open descendants' rows first.
    void deletRowsFromInt(int from, int parentId);

    int getSelectedId() const { return m_androidSelectedId; }
    const QString& getSelectedTitle() const { return m_androidSelectedTitle; }
    UITableView* tv() const { return m_tv; }
    const QList<TransparentTreeNodePtr>& listItems() const { return m_listItems; }
    const NorvikDataSourcePtr& dataSource() const { return m_dataSource; }
    int indentStep() const { return m_indentStep; }
    const QString& itemProfile() const { return m_itemProfile; }
    const QString& expandedProfile() const { return m_expandedProfile; }
    const QString& noneExpandedProfile() const { return m_noneExpandedProfile; }
    const QString& sdcardPath() const { return m_sdcardPath; }

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, int row) override;
    double heightForRowAtIndexPath(UITableView* tableView, int row) override;
    void didSelectRowAtIndexPath(UITableView* tableView, int row) override;
    // Null when the row takes the default look.
    UITableViewCell* profileCellForRowAtIndexPath(UITableView* tableView, int row);
    // The profile with every "#" text replaced by the node's title.
    void cloneProfile(const TransparentTreeNode& node, const NorvikProfileElement& from, NorvikProfileElement& copy) const;

protected:
    void viewDidLoad() override;

private:
    void initTreeView();
    void readAttributes();
    void reload();

    QPointer<UITableView> m_tv;
    QList<TransparentTreeNodePtr> m_listItems;
    NorvikDataSourcePtr m_dataSource;
    QString m_displayField;
    QString m_valueField;
    QString m_parentField;
    QString m_hasChildField;
    QString m_itemProfile;
    QString m_expandedProfile;
    QString m_noneExpandedProfile;
    int m_indentStep = kDefaultIndentStep;
    QString m_sdcardPath;
    int m_androidSelectedId = 0;
    QString m_androidSelectedTitle;
};
