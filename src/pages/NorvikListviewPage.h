// The list view page: the rows of one data source, one field as each row's
// text, drawn in the default row look or from a design profile chosen per row
// (odd rows may take their own). A tap records the row's id and text and runs
// the page's submit command; the workflow reads them back with page commands
// and can point the page at another data source.
#pragma once

#include "engine/NorvikDataSource.h"
#include "pages/ListItems.h"
#include "pages/Portlet2.h"
#include "pages/UITableView.h"
#include "toolkit/NorvikProfileElement.h"

#include <QList>
#include <QPointer>
#include <QString>

class NorvikListviewPage : public Portlet2, public UITableViewDataSource {
    Q_OBJECT
public:
    explicit NorvikListviewPage(NorvikPageHolderBase* holder);

    PageKind pageKind() const override { return PageKind::NorvikListviewPage; }
    void clickFromZeltoLayoutItem(UIButton* sender) override;
    void commandAction(const CommandPtr& command) override { runHolderCommand(command); }
    // "listviewGetSelectedId", "listviewGetSelectedTitle", "listviewSetDatasource";
    // "listViewGoToId" and "changeCommandStyle" do nothing. Every answer is NO:
    // only the holder's own "showMessage" answers YES.
    bool runPageCommand(NorvikCommandRunner& runner, const QString& name, const NorvikScopePtr& scope) override;

    // The rows of the data source the page element names; raises when it names none.
    QList<ListItems> androidInitListviewItems();
    // The rows of that data source, which becomes the page's; raises for an id that is no integer.
    QList<ListItems> androidInitListviewItems(const NorvikDataSourcePtr& dataSource);

    int getSelectedId() const { return m_androidItemIds; }
    const QString& getSelectedTitle() const { return m_androidSelectedTitle; }
    UITableView* tv() const { return m_tv; }
    const QList<ListItems>& listItems() const { return m_listItems; }
    const NorvikDataSourcePtr& dataSource() const { return m_dataSource; }
    const QString& textProfile() const { return m_textProfile; }
    const QString& textProfileAlter() const { return m_textProfileAlter; }

    // Table.
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, int row) override;
    double heightForRowAtIndexPath(UITableView* tableView, int row) override;
    void didSelectRowAtIndexPath(UITableView* tableView, int row) override;
    // Null when the row takes the default look.
    UITableViewCell* profileCellForRowAtIndexPath(UITableView* tableView, int row);
    // The profile with its "#field" texts taken from the row.
    void cloneProfile(const NorvikDataSourceRowPtr& row, const NorvikProfileElement& from, NorvikProfileElement& copy) const;

protected:
    void viewDidLoad() override;

private:
    void initListView();
    // The profile the row is drawn from; null for the default look.
    NorvikProfileElementPtr rowProfile(int row) const;
    // The row laid out from its profile into the cell's content view.
    void buildProfileRow(UITableViewCell* cell, const NorvikProfileElement& profile, int row);

    QPointer<UITableView> m_tv;
    QList<ListItems> m_listItems;
    // The data-source row of each list item (rows left out take their items' places with them).
    QList<NorvikDataSourceRowPtr> m_itemRows;
    NorvikDataSourcePtr m_dataSource;
    QString m_textProfile;
    QString m_textProfileAlter;
    QString m_androidSelectedTitle { QStringLiteral("") };
    int m_androidItemIds = 0;
};
