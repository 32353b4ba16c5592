#include "pages/ListRowLook.h"

#include "foundation/MobileSettings.h"
#include "foundation/StringUtils.h"
#include "foundation/ZeltoUtils.h"
#include "pages/UITableView.h"
#include "platform/PersianFonts.h"
#include "platform/UIImageView.h"
#include "platform/UITextView.h"
#include "toolkit/ProfileMaker.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

QSizeF textBox()
{
    const QRectF screen = ZeltoUtils::getDynamicScreenSize();
    return QSizeF(screen.width() - 20, screen.height());
}

} // namespace

QFont ListRowLook::rowFont()
{
    return PersianFonts::byekan(kFontSize);
}

double ListRowLook::oneLineHeight()
{
    return PersianFonts::measure(QStringLiteral("justOneLine"), rowFont(), textBox(), PersianFonts::Wrap::Word).height();
}

double ListRowLook::wrappedRowHeight(const QString& title)
{
    if (title.isEmpty())
        return kRowPadding;
    return PersianFonts::measure(title, rowFont(), textBox(), PersianFonts::Wrap::Word).height() + kRowPadding;
}

QColor ListRowLook::listTextColor()
{
    const auto& theme = MobileSettings::getInstance().defaultTheme();
    return theme ? ZeltoUtils::UIColorFromRGB(int(theme->_ListTextColor())) : QColor(Qt::black);
}

UITableViewCell* ListRowLook::reusableCell(UITableView* tableView, bool selectedImage)
{
    UITableViewCell* cell = tableView ? tableView->dequeueReusableCellWithIdentifier(kCellIdentifier) : nullptr;
    if (cell) {
        cell->clearFlexibleViews();
        cell->contentView()->removeAllSubviews();
    } else {
        cell = new UITableViewCell(kCellIdentifier);
        if (selectedImage) {
            auto* selected = new UIImageView;
            selected->setImage(ProfileMaker::bundleImage(QStringLiteral("menu_item_selected.png")));
            cell->setSelectedBackgroundView(selected);
        }
    }
    if (ZeltoUtils::isIOS7()) {
        cell->setBackgroundColor(std::nullopt);
        cell->setBackgroundView(nullptr);
        cell->setSelectedBackgroundView(nullptr);
    }
    return cell;
}

UITableViewCell* ListRowLook::defaultRow(UITableView* tableView, const DefaultRow& row)
{
    UITableViewCell* cell = reusableCell(tableView, row.selectedImage);
    UIView* content = cell->contentView();
    const double screenWidth = ZeltoUtils::getDynamicScreenSize().width();
    const double stripText = row.stripTextHeight < 0 ? oneLineHeight() : row.stripTextHeight;

    auto* strip = new UIImageView;
    const QImage stripImage = ProfileMaker::bundleImage(QStringLiteral("menu_item.png"));
    strip->setImage(row.row % 2 ? withOpacity(stripImage, 0.5) : stripImage);
    strip->setFrame(QRectF(0, 0, screenWidth, std::floor(stripText + kRowPadding)));
    strip->setTag(row.row * 100);
    content->addSubview(strip);
    cell->setFlexibleSize(strip);

    auto* label = new UITextView;
    // A deeper row's text ends further from the right edge; the label narrows
    // by the indentation rather than sliding past the left edge, so a long
    // title wraps instead of losing its end.
    const QRectF bounds = content->bounds();
    label->setFrame(QRectF(0, 0, std::max(0.0, bounds.width() - row.indent), bounds.height()));
    label->setTextFont(rowFont());
    label->setTextColor(listTextColor());
    label->setText(StringUtils::arabicToPersianCharachters(row.title));
    label->setTextAlignment(Qt::AlignRight);
    label->setBackgroundColor(std::nullopt);
    content->addSubview(label);
    cell->setFlexibleSize(label);

    if (!ZeltoUtils::isIOS7()) {
        const auto& theme = MobileSettings::getInstance().defaultTheme();
        QColor back = theme ? ZeltoUtils::UIColorFromRGB(int(theme->_ListBackColor())) : QColor(Qt::white);
        // The cell itself was all but transparent; the strip and the text carry the row.
        back.setAlphaF(0.02f);
        cell->setBackgroundColor(back);
    }
    return cell;
}

void ListRowLook::cloneProfile(const NorvikProfileElement& from, NorvikProfileElement& copy,
    const std::function<QString(const QString&)>& hashText)
{
    if (!from.getCommandid().isNull())
        copy.setCommandid(from.getCommandid());
    if (!from.getName().isNull())
        copy.setName(from.getName());
    if (!from.getStyle().isNull())
        copy.setStyle(from.getStyle());
    if (!from.getText().isNull()) {
        const QString& text = from.getText();
        copy.setText(text.startsWith(QLatin1Char('#')) && hashText ? hashText(text.mid(1)) : text);
    }
    if (!from.getOrientation().isNull())
        copy.setOrientation(from.getOrientation());
    if (from.getChilds().isEmpty())
        return;
    QList<NorvikProfileElementPtr> children;
    for (const auto& child : from.getChilds()) {
        auto made = NorvikProfileElement::init();
        if (child)
            cloneProfile(*child, *made, hashText);
        children.append(made);
    }
    copy.setChilds(children);
}

QImage ListRowLook::withOpacity(const QImage& image, double opacity)
{
    if (image.isNull())
        return image;
    QImage faded(image.size(), QImage::Format_ARGB32_Premultiplied);
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    painter.setOpacity(opacity);
    painter.drawImage(0, 0, image);
    return faded;
}
