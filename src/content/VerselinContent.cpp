#include "content/VerselinContent.h"

#include "pages/ListRowLook.h"
#include "pages/UITableView.h"
#include "platform/PersianFonts.h"
#include "platform/UITextView.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMargin = 10;
constexpr double kLinePadding = 10;

} // namespace

VerselinContent::VerselinContent(const QString& caption, const QStringList& arrayContent, QObject* parent)
    : ContentScreen(caption, parent)
    , m_arrayContent(arrayContent)
{
}

Qt::Alignment VerselinContent::alignmentOfRow(int row)
{
    return (row + 1) % 3 == 0 ? Qt::AlignLeft : Qt::AlignRight;
}

void VerselinContent::buildContent(UIView* view, const QRectF& area)
{
    m_table = new UITableView(area, view);
    m_table->setDataSource(this);
    m_table->reloadData();
}

int VerselinContent::numberOfRowsInSection(UITableView*, int)
{
    return int(m_arrayContent.size());
}

double VerselinContent::heightForRowAtIndexPath(UITableView* tableView, int row)
{
    // A long line wraps; its row grows with it rather than cut it off.
    const QSizeF box(tableView->frame().width() - 2 * kMargin, 1024);
    const QSizeF used = PersianFonts::measure(shownText(m_arrayContent.value(row)), textFont(), box, PersianFonts::Wrap::Word);
    return std::max(UITableView::kDefaultRowHeight, std::ceil(used.height() + kLinePadding));
}

UITableViewCell* VerselinContent::cellForRowAtIndexPath(UITableView* tableView, int row)
{
    if (row < 0 || row >= m_arrayContent.size())
        return nullptr;
    UITableViewCell* cell = ListRowLook::reusableCell(tableView, false);
    cell->setSelectionStyle(UITableViewCell::SelectionStyle::None);
    auto* label = new UITextView;
    const double height = heightForRowAtIndexPath(tableView, row);
    label->setFrame(QRectF(kMargin, kLinePadding / 2, tableView->frame().width() - 2 * kMargin, height - kLinePadding / 2));
    label->setTextFont(textFont());
    label->setTextAlignment(alignmentOfRow(row));
    label->setText(shownText(m_arrayContent.at(row)));
    cell->contentView()->addSubview(label);
    return cell;
}
