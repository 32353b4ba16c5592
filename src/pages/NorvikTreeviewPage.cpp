#include "pages/NorvikTreeviewPage.h"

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

#include <algorithm>

NorvikTreeviewPage::NorvikTreeviewPage(NorvikPageHolderBase* holder)
    : Portlet2(holder)
{
}

void NorvikTreeviewPage::viewDidLoad()
{
    loadRowsThenCommands([this] { initTreeView(); });
}

void NorvikTreeviewPage::initTreeView()
{
    UIScrollView* content = initTheme();
    const QRectF screen = ZeltoUtils::getScreenSize();
    // Kept within the content area, so that the last rows can be scrolled to.
    const double height = std::min(screen.height() - kTableShortfall, content->frame().height());
    m_tv = new UITableView(QRectF(0, 0, screen.width(), height));
    placeRowTable(m_tv, content, this, RowTableSizing::FollowsContent);
    androidInitTreeviewItems();
    m_tv->reloadData();
}

void NorvikTreeviewPage::readAttributes()
{
    const XmlNodePtr element = holder() ? holder()->xmlPage() : nullptr;
    const auto attribute = [&](const char* name) {
        return element ? element->getAttribute(holder(), QLatin1String(name)) : QString();
    };
    m_displayField = attribute("displayField");
    m_valueField = attribute("valueField");
    m_parentField = attribute("parentField");
    m_hasChildField = attribute("hasChildField");
    m_itemProfile = attribute("itemProfile");
    m_expandedProfile = attribute("expandedProfile");
    m_noneExpandedProfile = attribute("noneExpandedProfile");
    m_indentStep = int(ZeltoUtils::dpToPX(float(ZeltoUtils::toInt32(attribute("indentStep"), kDefaultIndentStep))));
}

void NorvikTreeviewPage::androidInitTreeviewItems()
{
    m_dataSource = PageDataSource::named(holder());
    const XmlNodePtr element = holder() ? holder()->xmlPage() : nullptr;
    m_sdcardPath = element ? element->getAttribute(nullptr, QStringLiteral("sdcardPath")) : QString();
    androidInitTreeviewItemsAsData();
}

void NorvikTreeviewPage::androidInitTreeviewItemsAsData()
{
    bindPageAndroidItems(0, 0, 0, m_sdcardPath);
}

void NorvikTreeviewPage::bindPageAndroidItems(int parentId, int position, int level, const QString&)
{
    readAttributes();
    if (!m_dataSource)
        return;
    NorvikDataSourceSlots sample = m_dataSource->createEmptyNameValueStructure();
    NorvikDataSource::prepareRowForStore(sample, m_parentField, QString::number(parentId));
    const NorvikDataSourcePtr children = m_dataSource->selectRowsBySampleRow(0, sample);
    const int valueIndex = m_dataSource->getFieldIndex(m_valueField);
    const int parentIndex = m_dataSource->getFieldIndex(m_parentField);
    const int displayIndex = m_dataSource->getFieldIndex(m_displayField);
    const int hasChildIndex = m_dataSource->getFieldIndex(m_hasChildField);

    // Every row is read before any is shown, so a bad value adds none of them.
    QList<TransparentTreeNodePtr> nodes;
    for (auto rows = children->getEnumerator(); rows.hasMoreElements();) {
        const NorvikDataSourceRowPtr row = rows.nextElement();
        auto node = TransparentTreeNode::init();
        node->setId(PageDataSource::parseId(row->getFieldValue(valueIndex), m_valueField));
        node->setParentId(PageDataSource::parseId(row->getFieldValue(parentIndex), m_parentField));
        node->setHasChild(row->getFieldValue(hasChildIndex) == QLatin1String("true"));
        node->setTitle(row->getFieldValue(displayIndex));
        node->setLevel(level);
        node->setIndentationWidth(double(level) * m_indentStep);
        nodes.append(node);
    }
    for (const auto& node : nodes) {
        if (parentId == 0)
            m_listItems.append(node);
        else
            m_listItems.insert(std::clamp(position++, 0, int(m_listItems.size())), node);
    }
}

void NorvikTreeviewPage::deletRowsFromInt(int from, int parentId)
{
    while (from >= 0 && from < m_listItems.size() && m_listItems[from]->parentId() == parentId) {
        const TransparentTreeNodePtr node = m_listItems[from];
        if (node->HasChild() && node->isExpanded())
            deletRowsFromInt(from + 1, node->id());
        m_listItems.removeAt(from);
    }
}

bool NorvikTreeviewPage::runPageCommand(NorvikCommandRunner& runner, const QString& name, const NorvikScopePtr& scope)
{
    if (name == QLatin1String("treeviewGetSelectedId")) {
        PageCommandParameter::writeInt(runner, scope, QStringLiteral("selectedId"), m_androidSelectedId);
    } else if (name == QLatin1String("treeviewGetSelectedTitle")) {
        PageCommandParameter::writeText(runner, scope, QStringLiteral("selectedTitle"), m_androidSelectedTitle);
    } else if (name == QLatin1String("treeviewSetDatasource")) {
        const NorvikDataSourcePtr dataSource = PageCommandParameter::dataSource(scope, QStringLiteral("datasource"));
        m_dataSource = dataSource;
        const XmlNodePtr element = holder() ? holder()->xmlPage() : nullptr;
        m_sdcardPath = element ? element->getAttribute(nullptr, QStringLiteral("sdcardPath")) : QString();
        m_listItems.clear();
        androidInitTreeviewItemsAsData();
        reload();
    } else if (name == QLatin1String("treeviewClean")) {
        m_listItems.clear();
        reload();
    }
    return false;
}

void NorvikTreeviewPage::reload()
{
    if (m_tv)
        m_tv->reloadData();
}

void NorvikTreeviewPage::clickFromZeltoLayoutItem(UIButton* sender)
{
    // Rows built before a modal dialog opened stay bound; the dialog still has the page.
    if (sender && !hasModal())
        didSelectRowAtIndexPath(m_tv, sender->tag());
}

int NorvikTreeviewPage::numberOfRowsInSection(UITableView*, int)
{
    return int(m_listItems.size());
}

void NorvikTreeviewPage::cloneProfile(const TransparentTreeNode& node, const NorvikProfileElement& from,
    NorvikProfileElement& copy) const
{
    ListRowLook::cloneProfile(from, copy, [&node](const QString&) { return node.Title(); });
}

UITableViewCell* NorvikTreeviewPage::profileCellForRowAtIndexPath(UITableView* tableView, int row)
{
    const TransparentTreeNodePtr node = m_listItems.value(row);
    if (!node)
        return nullptr;
    const QString& name = !node->HasChild() ? m_itemProfile
        : node->isExpanded()                ? m_expandedProfile
                                            : m_noneExpandedProfile;
    if (name.startsWith(QLatin1Char('#')))
        return nullptr;
    const NorvikProfileElementPtr profile = NorvikProfileManager::getInstance().findProfile(name);
    if (!profile)
        return nullptr;
    UITableViewCell* cell = ListRowLook::reusableCell(tableView, false);
    NorvikProfileElement copy;
    cloneProfile(*node, *profile, copy);
    const QRectF screen = ZeltoUtils::getDynamicScreenSize();
    const NorvikScopePtr scope = holder() ? holder()->getLocalVariableProvidor() : nullptr;
    ProfileMaker::initAsProfileName(cell->contentView(), copy, int(screen.width()) - node->level() * m_indentStep,
        int(screen.height()), 0, scope, this, row);
    return cell;
}

UITableViewCell* NorvikTreeviewPage::cellForRowAtIndexPath(UITableView* tableView, int row)
{
    const TransparentTreeNodePtr node = m_listItems.value(row);
    if (!node)
        return nullptr;
    if (UITableViewCell* cell = profileCellForRowAtIndexPath(tableView, row))
        return cell;
    ListRowLook::DefaultRow look;
    look.row = row;
    look.title = node->Title();
    look.selectedImage = false;
    // A title of any length sizes the strip as one line; no title leaves the padding alone.
    look.stripTextHeight = node->Title().isEmpty() ? 0 : ListRowLook::oneLineHeight();
    look.indent = double(node->level()) * m_indentStep;
    UITableViewCell* cell = ListRowLook::defaultRow(tableView, look);
    cell->setSelectionStyle(UITableViewCell::SelectionStyle::None);
    cell->setTag(row);
    return cell;
}

double NorvikTreeviewPage::heightForRowAtIndexPath(UITableView*, int)
{
    return ListRowLook::oneLineHeight() + ListRowLook::kRowPadding;
}

void NorvikTreeviewPage::didSelectRowAtIndexPath(UITableView*, int row)
{
    const TransparentTreeNodePtr node = m_listItems.value(row);
    if (!node)
        return;
    m_androidSelectedTitle = node->Title();
    m_androidSelectedId = node->id();
    if (!node->HasChild()) {
        runSubmitCommand();
        return;
    }
    if (node->isExpanded())
        deletRowsFromInt(row + 1, node->id());
    else
        bindPageAndroidItems(node->id(), row + 1, node->level() + 1, m_sdcardPath);
    node->setIsExpanded(!node->isExpanded());
    reload();
}
