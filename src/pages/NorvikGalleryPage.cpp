#include "pages/NorvikGalleryPage.h"

#include "engine/NorvikDataSourceRow.h"
#include "foundation/ZeltoUtils.h"
#include "pages/GalleryTableCell.h"
#include "pages/ListRowLook.h"
#include "pages/NorvikPageHolderBase.h"
#include "pages/PageCommandParameter.h"
#include "pages/PageDataSource.h"
#include "platform/PersianFonts.h"
#include "platform/UIImageView.h"
#include "platform/UIScrollView.h"
#include "platform/UITextView.h"

#include <QBuffer>

#include <cmath>

namespace {
const QString kSkippedTitle = QStringLiteral("System.String");
}

NorvikGalleryPage::NorvikGalleryPage(NorvikPageHolderBase* holder)
    : Portlet2(holder)
{
}

void NorvikGalleryPage::viewDidLoad()
{
    loadRowsThenCommands([this] { initListView(); });
}

void NorvikGalleryPage::initListView()
{
    UIScrollView* content = initTheme();
    // The grid ends where the content area ends: reaching below it, as on the
    // phone, would hide the last pictures' captions under the toolbar.
    m_tv = new GalleryTableView(rowTableFrame(content, 0));
    m_tv->setRowHeight(kNominalRowHeight);
    m_tv->setTouchListener([this](int row, int column) { touched(row, column); });
    placeRowTable(m_tv, content, this, RowTableSizing::FollowsContent);
    m_listItems = androidInitListviewItems();
    m_tv->setColumns(m_columnsNumbers);
    m_tv->reloadData();
}

QList<GalleryViewItemPtr> NorvikGalleryPage::androidInitListviewItems()
{
    const NorvikDataSourcePtr dataSource = PageDataSource::named(holder());
    const XmlNodePtr element = holder()->xmlPage();
    const auto attribute = [&](const char* name) { return element->getAttribute(holder(), QLatin1String(name)); };
    const QString displayField = attribute("displayField");
    const QString valueField = attribute("valueField");
    const QString imageField = attribute("imageField");
    const QString imageWidth = attribute("imageWidth");
    m_columnsNumbers = ZeltoUtils::toInt32(attribute("columnsNumbers"), -1);

    const int displayIndex = dataSource->getFieldIndex(displayField);
    const int valueIndex = dataSource->getFieldIndex(valueField);
    const int imageIndex = dataSource->getFieldIndex(imageField);
    QList<GalleryViewItemPtr> items;
    for (auto rows = dataSource->getEnumerator(); rows.hasMoreElements();) {
        const NorvikDataSourceRowPtr row = rows.nextElement();
        const int id = PageDataSource::parseId(row->getFieldValue(valueIndex), valueField);
        const QString caption = row->getFieldValue(displayIndex);
        if (caption == kSkippedTitle)
            continue;
        auto item = GalleryViewItem::init(id, QString(), caption, caption, -1, row->getFieldValue(imageIndex));
        item->setImageWidth(imageWidth);
        items.append(item);
    }
    return items;
}

QString NorvikGalleryPage::getSelectedImage() const
{
    if (m_selectedImage.isNull())
        return QStringLiteral("");
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    m_selectedImage.save(&buffer, "PNG");
    return QString::fromLatin1(png.toBase64());
}

bool NorvikGalleryPage::runPageCommand(NorvikCommandRunner& runner, const QString& name, const NorvikScopePtr& scope)
{
    if (name == QLatin1String("listviewGetSelectedId"))
        PageCommandParameter::writeInt(runner, scope, QStringLiteral("selectedId"), m_androidItemIds);
    else if (name == QLatin1String("listviewGetSelectedImage"))
        PageCommandParameter::writeText(runner, scope, QStringLiteral("selectedImage"), getSelectedImage());
    else if (name == QLatin1String("listviewGetSelectedTitle"))
        PageCommandParameter::writeText(runner, scope, QStringLiteral("selectedTitle"), m_androidSelectedTitle);
    return false;
}

int NorvikGalleryPage::numberOfRowsInSection(UITableView*, int)
{
    // Without a column count there is no grid.
    if (m_columnsNumbers < 1)
        return 0;
    return int(std::ceil(double(m_listItems.size()) / double(m_columnsNumbers)));
}

UITableViewCell* NorvikGalleryPage::cellForRowAtIndexPath(UITableView* tableView, int row)
{
    UITableViewCell* cell = ListRowLook::reusableCell(tableView, false);
    cell->setSelectionStyle(UITableViewCell::SelectionStyle::None);
    cell->setTag(row);
    GalleryTableCell views(row, m_columnsNumbers);
    const QFont font = PersianFonts::byekan(int(kCaptionFontSize * ZeltoUtils::ipadFontScale()));
    for (int column = 0; column < m_columnsNumbers; ++column) {
        const int index = row * m_columnsNumbers + column;
        if (index >= m_listItems.size())
            break;
        const GalleryViewItem& item = *m_listItems[index];
        if (!item.iconImg().isNull())
            views.images()[column] = item.iconImg();
        UIImageView* picture = views.imageViews()[column];
        UITextView* label = views.texts()[column];
        cell->contentView()->addSubview(picture);
        cell->contentView()->addSubview(label);
        picture->setImage(views.images()[column]);
        label->setText(item.title().isEmpty() ? QStringLiteral("") : item.title());
        label->setTextFont(font);
        label->setTextAlignment(Qt::AlignHCenter);
        label->setBackgroundColor(std::nullopt);
    }
    return cell;
}

double NorvikGalleryPage::heightForRowAtIndexPath(UITableView*, int row)
{
    if (m_columnsNumbers < 1)
        return 0;
    GalleryTableCell views(row, m_columnsNumbers);
    const int column = row % m_columnsNumbers;
    // The row reaches down to the caption's bottom: the picture stands 10 points
    // below the row's top, and a row only as tall as picture and caption cut
    // the caption's last 10 points off.
    return std::ceil(views.texts().value(column)->frame().bottom());
}

void NorvikGalleryPage::touched(int row, int column)
{
    const bool inGrid = row >= 0 && column >= 0 && column < m_columnsNumbers;
    const int index = inGrid ? row * m_columnsNumbers + column : -1;
    m_newRow = index < m_listItems.size() ? index : -1;
}

void NorvikGalleryPage::didSelectRowAtIndexPath(UITableView*, int)
{
    // The item the touch found, whatever row the table passes.
    if (m_newRow < 0 || m_newRow >= m_listItems.size())
        return;
    const GalleryViewItem& item = *m_listItems[m_newRow];
    m_selectedImage = item.iconImg();
    ZeltoUtils::setSelectedImage(item.iconImg());
    m_androidSelectedTitle = item.title();
    m_androidItemIds = item.id();
    runSubmitCommand();
}
