#include "content/ContentListScreen.h"

#include "foundation/ZeltoUtils.h"
#include "pages/ListRowLook.h"
#include "pages/UITableView.h"
#include "pages/UITableViewCell.h"
#include "platform/PersianFonts.h"
#include "platform/UITextView.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPlainRowHeight = 48;
constexpr double kPlainMargin = 10;
constexpr qsizetype kShownUnits = 400;

} // namespace

ContentListScreen::ContentListScreen(const QString& caption, RowLook look, QObject* parent)
    : ContentScreen(caption, parent)
    , m_look(look)
{
}

void ContentListScreen::buildContent(UIView* view, const QRectF& area)
{
    m_table = new UITableView(area, view);
    m_table->setDataSource(this);
    m_table->reloadData();
    if (!m_emptyText.isEmpty()) {
        m_emptyLabel = new UITextView(view);
        m_emptyLabel->setFrame(QRectF(area.x() + kPlainMargin, area.y() + kPlainMargin, area.width() - 2 * kPlainMargin,
            kPlainRowHeight));
        m_emptyLabel->setTextFont(textFont());
        m_emptyLabel->setTextAlignment(Qt::AlignHCenter);
        m_emptyLabel->setText(m_emptyText);
        showEmptyLabel();
    }
}

void ContentListScreen::setRows(const QStringList& rows)
{
    m_rows = rows;
    if (m_table)
        m_table->reloadData();
    showEmptyLabel();
}

void ContentListScreen::showEmptyLabel()
{
    if (m_emptyLabel)
        m_emptyLabel->setVisible(m_rows.isEmpty());
}

int ContentListScreen::numberOfRowsInSection(UITableView*, int)
{
    return int(m_rows.size());
}

double ContentListScreen::stripTextHeight() const
{
    if (m_stripTextHeight < 0) {
        const QRectF screen = ZeltoUtils::getDynamicScreenSize();
        m_stripTextHeight = PersianFonts::measure(stripMeasureText(), rowFont(),
            QSizeF(screen.width() - 20, screen.height()), PersianFonts::Wrap::Word).height();
    }
    return m_stripTextHeight;
}

double ContentListScreen::heightForRowAtIndexPath(UITableView*, int row)
{
    if (m_look != RowLook::Strip)
        return kPlainRowHeight;
    // A title longer than a line wraps, and its row (the strip with it) grows to hold it.
    const QRectF screen = ZeltoUtils::getDynamicScreenSize();
    const double text = PersianFonts::measure(shownText(m_rows.value(row)), rowFont(),
        QSizeF(screen.width() - 20, screen.height()), PersianFonts::Wrap::Word).height();
    return std::floor(std::max(stripTextHeight(), text) + ListRowLook::kRowPadding);
}

UITableViewCell* ContentListScreen::cellForRowAtIndexPath(UITableView*, int row)
{
    if (row < 0 || row >= m_rows.size())
        return nullptr;
    return m_look == RowLook::Strip ? stripRow(row) : plainRow(row);
}

UITableViewCell* ContentListScreen::stripRow(int row)
{
    ListRowLook::DefaultRow look;
    look.row = row;
    look.title = shownText(m_rows.at(row));
    look.stripTextHeight = stripTextHeight();
    UITableViewCell* cell = ListRowLook::defaultRow(m_table, look);
    // The shared row look writes in its own size (the book rows grow on a
    // tablet) and edge to edge: the text keeps to the width its row was measured in.
    for (QWidget* child : cell->contentView()->subviews()) {
        if (auto* label = qobject_cast<UITextView*>(child)) {
            label->setTextFont(rowFont());
            label->setFrame(label->frame().adjusted(5, 0, -5, 0));
        }
    }
    return cell;
}

UITableViewCell* ContentListScreen::plainRow(int row)
{
    UITableViewCell* cell = nullptr;
    if (m_look == RowLook::Plain) {
        cell = ListRowLook::reusableCell(m_table, false);
    } else {
        cell = m_table->dequeueReusableCellWithIdentifier(ListRowLook::kCellIdentifier);
        if (cell)
            cell->contentView()->removeAllSubviews();
        else
            cell = new UITableViewCell(ListRowLook::kCellIdentifier);
        cell->setBackgroundColor(QColor(Qt::white));
        auto* selected = new UIView;
        selected->setBackgroundColor(QColor(0xB5, 0xDD, 0xE2));
        cell->setSelectedBackgroundView(selected);
    }
    const QFont font = rowFont();
    const double width = m_table->frame().width() - 2 * kPlainMargin;
    // One line: line breaks become spaces and the end is cut with an ellipsis
    // (of a long text only its start can show).
    QString line = m_rows.at(row).left(kShownUnits);
    line.replace(QChar(u'\r'), QChar(u' ')).replace(QChar(u'\n'), QChar(u' '));
    line = QFontMetricsF(font).elidedText(shownText(line.simplified()), Qt::ElideRight, width - 12);
    auto* label = new UITextView;
    label->setFrame(QRectF(kPlainMargin, 4, width, kPlainRowHeight - 4));
    label->setTextFont(font);
    label->setText(line);
    label->setTextAlignment(Qt::AlignRight);
    cell->contentView()->addSubview(label);
    return cell;
}

void ContentListScreen::didSelectRowAtIndexPath(UITableView*, int row)
{
    if (row >= 0 && row < m_rows.size())
        didSelectRow(row);
}
