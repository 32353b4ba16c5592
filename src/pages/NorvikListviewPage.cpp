#include "pages/NorvikListviewPage.h"

#include "engine/NorvikDataSourceRow.h"
#include "foundation/ZeltoUtils.h"
#include "pages/ListRowLook.h"
#include "pages/NorvikPageHolderBase.h"
#include "pages/PageCommandParameter.h"
#include "pages/PageDataSource.h"
#include "platform/UIButton.h"
#include "platform/UIScrollView.h"
#include "toolkit/NorvikProfileManager.h"
#include "toolkit/ProfileMaker.h"

namespace {
// The name of the text field type, which some services leave in a title by mistake.
const QString kSkippedTitle = QStringLiteral("System.String");
}

NorvikListviewPage::NorvikListviewPage(NorvikPageHolderBase* holder)
    : Portlet2(holder)
{
}

void NorvikListviewPage::viewDidLoad()
{
    loadRowsThenCommands([this] { initListView(); });
}

void NorvikListviewPage::initListView()
{
    UIScrollView* content = initTheme();
    m_tv = new UITableView(rowTableFrame(content, 0));
    placeRowTable(m_tv, content, this, RowTableSizing::FollowsContent);
    m_listItems = androidInitListviewItems();
    m_tv->reloadData();
}

QList<ListItems> NorvikListviewPage::androidInitListviewItems()
{
    return androidInitListviewItems(PageDataSource::named(holder()));
}

QList<ListItems> NorvikListviewPage::androidInitListviewItems(const NorvikDataSourcePtr& dataSource)
{
    const XmlNodePtr element = holder() ? holder()->xmlPage() : nullptr;
    const auto attribute = [&](const char* name) {
        return element ? element->getAttribute(holder(), QLatin1String(name)) : QString();
    };
    const QString displayField = attribute("displayField");
    const QString valueField = attribute("valueField");
    m_textProfile = attribute("textProfile");
    m_textProfileAlter = attribute("textProfileAlter");

    QList<ListItems> items;
    QList<NorvikDataSourceRowPtr> itemRows;
    if (dataSource) {
        const int displayIndex = dataSource->getFieldIndex(displayField);
        const int valueIndex = dataSource->getFieldIndex(valueField);
        for (auto rows = dataSource->getEnumerator(); rows.hasMoreElements();) {
            const NorvikDataSourceRowPtr row = rows.nextElement();
            const int id = PageDataSource::parseId(row->getFieldValue(valueIndex), valueField);
            const QString title = row->getFieldValue(displayIndex);
            if (title == kSkippedTitle)
                continue;
            items.append(ListItems(id, title));
            itemRows.append(row);
        }
    }
    m_dataSource = dataSource;
    m_itemRows = itemRows;
    return items;
}

bool NorvikListviewPage::runPageCommand(NorvikCommandRunner& runner, const QString& name, const NorvikScopePtr& scope)
{
    if (name == QLatin1String("listviewGetSelectedId")) {
        PageCommandParameter::writeInt(runner, scope, QStringLiteral("selectedId"), m_androidItemIds);
    } else if (name == QLatin1String("listviewGetSelectedTitle")) {
        PageCommandParameter::writeText(runner, scope, QStringLiteral("selectedTitle"), m_androidSelectedTitle);
    } else if (name == QLatin1String("listviewSetDatasource")) {
        m_listItems = androidInitListviewItems(PageCommandParameter::dataSource(scope, QStringLiteral("datasource")));
        if (m_tv)
            m_tv->reloadData();
    }
    return false;
}

void NorvikListviewPage::clickFromZeltoLayoutItem(UIButton* sender)
{
    // Rows built before a modal dialog opened stay bound; the dialog still has the page.
    if (sender && !hasModal())
        didSelectRowAtIndexPath(m_tv, sender->tag());
}

int NorvikListviewPage::numberOfRowsInSection(UITableView*, int)
{
    return int(m_listItems.size());
}

NorvikProfileElementPtr NorvikListviewPage::rowProfile(int row) const
{
    QString name = m_textProfile;
    if (row % 2 && !m_textProfileAlter.isEmpty())
        name = m_textProfileAlter;
    if (name.isNull())
        return nullptr;
    const NorvikProfileManager& profiles = NorvikProfileManager::getInstance();
    if (!name.startsWith(QLatin1Char('#'))) {
        if (auto profile = profiles.findProfile(name))
            return profile;
    }
    // "#field": each row names its own profile in that field.
    const QString field = QString(name).remove(QLatin1Char('#'));
    const NorvikDataSourceRowPtr data = m_itemRows.value(row);
    if (field.isEmpty() || !data)
        return nullptr;
    return profiles.findProfile(data->getFieldValue(field));
}

void NorvikListviewPage::cloneProfile(const NorvikDataSourceRowPtr& row, const NorvikProfileElement& from,
    NorvikProfileElement& copy) const
{
    ListRowLook::cloneProfile(from, copy, [&row](const QString& field) {
        return row ? row->getFieldValue(field) : QString();
    });
}

void NorvikListviewPage::buildProfileRow(UITableViewCell* cell, const NorvikProfileElement& profile, int row)
{
    NorvikProfileElement copy;
    cloneProfile(m_itemRows.value(row), profile, copy);
    const QRectF screen = ZeltoUtils::getDynamicScreenSize();
    const NorvikScopePtr scope = holder() ? holder()->getLocalVariableProvidor() : nullptr;
    ProfileMaker::initAsProfileName(cell->contentView(), copy, int(screen.width()), int(screen.height()), 0, scope,
        this, row);
    cell->setFrame(cell->contentView()->frame());
}

UITableViewCell* NorvikListviewPage::profileCellForRowAtIndexPath(UITableView* tableView, int row)
{
    const NorvikProfileElementPtr profile = rowProfile(row);
    if (!profile)
        return nullptr;
    UITableViewCell* cell = ListRowLook::reusableCell(tableView, false);
    buildProfileRow(cell, *profile, row);
    return cell;
}

UITableViewCell* NorvikListviewPage::cellForRowAtIndexPath(UITableView* tableView, int row)
{
    if (row < 0 || row >= m_listItems.size())
        return nullptr;
    if (UITableViewCell* cell = profileCellForRowAtIndexPath(tableView, row))
        return cell;
    ListRowLook::DefaultRow look;
    look.row = row;
    look.title = m_listItems[row].title();
    return ListRowLook::defaultRow(tableView, look);
}

double NorvikListviewPage::heightForRowAtIndexPath(UITableView*, int row)
{
    if (row < 0 || row >= m_listItems.size())
        return 0;
    if (const NorvikProfileElementPtr profile = rowProfile(row)) {
        // The row is laid out once more, off screen, to learn its height.
        UITableViewCell measure(ListRowLook::kCellIdentifier);
        buildProfileRow(&measure, *profile, row);
        return measure.contentView()->frame().height();
    }
    return ListRowLook::wrappedRowHeight(m_listItems[row].title());
}

void NorvikListviewPage::didSelectRowAtIndexPath(UITableView*, int row)
{
    if (row < 0 || row >= m_listItems.size())
        return;
    m_androidSelectedTitle = m_listItems[row].title();
    m_androidItemIds = m_listItems[row].id();
    runSubmitCommand();
}
