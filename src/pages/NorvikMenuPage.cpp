#include "pages/NorvikMenuPage.h"

#include "engine/NorvikException.h"
#include "pages/ListRowLook.h"
#include "pages/NorvikPageHolderBase.h"
#include "pages/PageCommandParameter.h"
#include "pages/PageDataSource.h"
#include "platform/UIScrollView.h"

NorvikMenuPage::NorvikMenuPage(NorvikPageHolderBase* holder)
    : Portlet2(holder)
{
}

void NorvikMenuPage::viewDidLoad()
{
    loadRowsThenCommands([this] { initListView(); });
}

void NorvikMenuPage::initListView()
{
    UIScrollView* content = initTheme();
    // The rows fill the content area down to the toolbar: a table cut short
    // would leave a gap there and cut its last row.
    m_tv = new UITableView(rowTableFrame(content, 0));
    placeRowTable(m_tv, content, this, RowTableSizing::FollowsContent);
    m_listItems = androidInitListviewItems();
    m_tv->reloadData();
}

QList<ListItems> NorvikMenuPage::androidInitListviewItems() const
{
    const XmlNodePtr element = holder() ? holder()->xmlPage() : nullptr;
    const XmlNodePtr options = element ? element->getChildNodeByTag(QStringLiteral("options")) : nullptr;
    if (!options)
        throw NorvikDefinitionException(QStringLiteral("menu page without options"));
    QList<ListItems> items;
    for (const XmlNodePtr& option : options->children()) {
        if (!option->isElement())
            continue;
        const int id = PageDataSource::parseId(option->getAttribute(nullptr, QStringLiteral("id")), QStringLiteral("menu id"));
        items.append(ListItems(id, option->getAttribute(nullptr, QStringLiteral("caption"))));
    }
    return items;
}

bool NorvikMenuPage::runPageCommand(NorvikCommandRunner& runner, const QString& name, const NorvikScopePtr& scope)
{
    if (name == QLatin1String("listviewGetSelectedId"))
        PageCommandParameter::writeInt(runner, scope, QStringLiteral("selectedId"), m_androidItemIds);
    else if (name == QLatin1String("listviewGetSelectedTitle"))
        PageCommandParameter::writeText(runner, scope, QStringLiteral("selectedTitle"), m_androidSelectedTitle);
    return false;
}

int NorvikMenuPage::numberOfRowsInSection(UITableView*, int)
{
    return int(m_listItems.size());
}

UITableViewCell* NorvikMenuPage::cellForRowAtIndexPath(UITableView* tableView, int row)
{
    if (row < 0 || row >= m_listItems.size())
        return nullptr;
    ListRowLook::DefaultRow look;
    look.row = row;
    look.title = m_listItems[row].title();
    return ListRowLook::defaultRow(tableView, look);
}

double NorvikMenuPage::heightForRowAtIndexPath(UITableView*, int row)
{
    return row >= 0 && row < m_listItems.size() ? ListRowLook::wrappedRowHeight(m_listItems[row].title()) : 0;
}

void NorvikMenuPage::didSelectRowAtIndexPath(UITableView*, int row)
{
    if (row < 0 || row >= m_listItems.size())
        return;
    m_androidSelectedTitle = m_listItems[row].title();
    m_androidItemIds = m_listItems[row].id();
    if (auto* h = holder())
        h->doCommand(m_androidItemIds);
}
