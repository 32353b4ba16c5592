// The menu page: a fixed list of choices written in the page element's
// "options"; a tap on a choice records it and runs the command whose id is
// the choice's id. The rows belong to this page alone.
#pragma once

#include "pages/ListItems.h"
#include "pages/Portlet2.h"
#include "pages/UITableView.h"

#include <QList>
#include <QPointer>
#include <QString>

class NorvikMenuPage : public Portlet2, public UITableViewDataSource {
    Q_OBJECT
public:
    explicit NorvikMenuPage(NorvikPageHolderBase* holder);

    void commandAction(const CommandPtr& command) override { runHolderCommand(command); }
    // "listviewGetSelectedId", "listviewGetSelectedTitle"; every answer is NO.
    bool runPageCommand(NorvikCommandRunner& runner, const QString& name, const NorvikScopePtr& scope) override;

    // One row per child of "options", as written (no "$" or "@" resolution).
    // Raises for a page without "options" and for an id that is no integer.
    QList<ListItems> androidInitListviewItems() const;

    int getSelectedId() const { return m_androidItemIds; }
    const QString& getSelectedTitle() const { return m_androidSelectedTitle; }
    UITableView* tv() const { return m_tv; }
    const QList<ListItems>& listItems() const { return m_listItems; }

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, int row) override;
    double heightForRowAtIndexPath(UITableView* tableView, int row) override;
    void didSelectRowAtIndexPath(UITableView* tableView, int row) override;

protected:
    void viewDidLoad() override;

private:
    void initListView();

    QPointer<UITableView> m_tv;
    QList<ListItems> m_listItems;
    QString m_androidSelectedTitle { QStringLiteral("") };
    int m_androidItemIds = 0;
};
