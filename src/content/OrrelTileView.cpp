#include "content/OrrelTileView.h"

#include "content/OrrelBundle.h"
#include "foundation/PersianCalendar.h"
#include "foundation/QZPersianCal.h"
#include "foundation/ZeltoUtils.h"
#include "platform/PersianFonts.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr int kFriday = 6;
const QRectF kMarkerRect(21, 5, 4, 5);

struct Look {
    QString background;
    int leftCap = 0;
    QBrush text;
    std::optional<QColor> shadow;
    QString marker;
};

QBrush pattern(const QString& name)
{
    const QImage image = OrrelBundle::image(name);
    return image.isNull() ? QBrush(Qt::black) : QBrush(image);
}

// A picture stretched to the rectangle with its left `cap` columns and its
// right `cap` columns (less the one that stretches) kept as they are.
void drawStretchable(QPainter& painter, const QImage& image, int cap, const QRectF& target)
{
    if (image.isNull())
        return;
    const int width = image.width();
    const int height = image.height();
    const int left = std::min(cap, width);
    const int right = std::max(0, std::min(width - left - 1, cap));
    const int middle = std::max(1, width - left - right);
    painter.drawImage(QRectF(target.x(), target.y(), left, target.height()), image, QRectF(0, 0, left, height));
    painter.drawImage(QRectF(target.x() + left, target.y(), target.width() - left - right, target.height()), image,
        QRectF(left, 0, middle, height));
    painter.drawImage(QRectF(target.right() - right, target.y(), right, target.height()), image,
        QRectF(width - right, 0, right, height));
}

} // namespace

QSizeF OrrelTileView::tileSize()
{
    return ZeltoUtils::isIpad() ? QSizeF(109, 109) : QSizeF(46, 44);
}

OrrelTileView::OrrelTileView(const QRectF& frame, QWidget* parent)
    : UIView(kKind, parent)
    , m_origin(frame.topLeft())
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resetState();
}

void OrrelTileView::resetState()
{
    setFrame(QRectF(m_origin, tileSize()));
    m_date.reset();
    const bool vacated = m_flags.vacated;
    m_flags = Flags();
    m_flags.vacated = vacated;
    update();
}

void OrrelTileView::setDate(const std::optional<OrrelDate>& date)
{
    if (m_date == date)
        return;
    m_date = date;
    update();
}

void OrrelTileView::grow(bool bigger)
{
    const QRectF f = frame();
    const double step = bigger ? 1 : -1;
    setFrame(QRectF(f.x() - step, f.y(), f.width() + step, f.height() + step));
}

void OrrelTileView::setSelected(bool selected)
{
    if (bool(m_flags.selected) == selected)
        return;
    if (!isToday())
        grow(selected);
    m_flags.selected = selected;
    update();
}

void OrrelTileView::setType(Type type)
{
    if (m_flags.type == type)
        return;
    if (type == Today)
        grow(true);
    else if (isToday())
        grow(false);
    m_flags.type = type;
    update();
}

void OrrelTileView::setHighlighted(bool highlighted)
{
    if (bool(m_flags.highlighted) == highlighted)
        return;
    m_flags.highlighted = highlighted;
    update();
}

void OrrelTileView::setMarked(bool marked)
{
    if (bool(m_flags.marked) == marked)
        return;
    m_flags.marked = marked;
    update();
}

void OrrelTileView::setVacated(bool vacated)
{
    if (bool(m_flags.vacated) == vacated)
        return;
    m_flags.vacated = vacated;
    update();
}

bool OrrelTileView::isRedDay() const
{
    if (isVacated())
        return true;
    return m_date && PersianCalendar::getWeekDay(Date(m_date->year(), m_date->month(), m_date->day())) == kFriday;
}

void OrrelTileView::paintEvent(QPaintEvent*)
{
    if (!m_date)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double w = frame().width();
    const double h = frame().height();

    Look look;
    if (isToday()) {
        look = { isSelected() ? QStringLiteral("orrel_tile_today_selected.png") : QStringLiteral("orrel_tile_today.png"), 6,
            QBrush(Qt::white), QColor(Qt::black), QStringLiteral("orrel_marker_today.png") };
    } else if (isSelected()) {
        look = { QStringLiteral("orrel_tile_selected.png"), 1, QBrush(Qt::white), QColor(Qt::black),
            QStringLiteral("orrel_marker_selected.png") };
    } else if (belongsToAdjacentMonth()) {
        look = { QString(), 0, pattern(QStringLiteral("orrel_tile_dim_text_fill.png")), std::nullopt,
            QStringLiteral("orrel_marker_dim.png") };
    } else {
        look = { QString(), 0, pattern(QStringLiteral("orrel_tile_text_fill.png")), QColor(Qt::white),
            QStringLiteral("orrel_marker.png") };
    }
    // Fridays and holidays are red whatever the state; a neighbouring month's are white.
    if (isRedDay()) {
        look.text = belongsToAdjacentMonth() ? QBrush(Qt::white) : QBrush(QColor::fromRgbF(1, 0, 0, 1));
        look.shadow.reset();
        look.marker = isMarked() ? QStringLiteral("orrel_marker.png") : QStringLiteral("orrel_marker_dim.png");
    }

    if (!look.background.isEmpty())
        drawStretchable(painter, OrrelBundle::image(look.background), look.leftCap, QRectF(0, -1, w + 1, h + 1));
    if (isMarked())
        painter.drawImage(kMarkerRect, OrrelBundle::image(look.marker));

    QFont font = PersianFonts::byekan(int(24 * ZeltoUtils::ipadFontScale()));
    font.setBold(true);
    painter.setFont(font);
    const QString text = QZPersianCal::westernToPersianNumbers(QString::number(m_date->day()));
    const QFontMetricsF metrics(font);
    const double tw = metrics.horizontalAdvance(text);
    const double th = metrics.height();
    const double x = (w - tw) / 2;
    double y = (h - th) / 2 + 6;
    if (look.shadow) {
        painter.setPen(*look.shadow);
        painter.drawText(QRectF(x, y, tw, th), Qt::AlignLeft | Qt::AlignTop, text);
        y += 1;
    }
    painter.setPen(QPen(look.text, 1));
    painter.drawText(QRectF(x, y, tw, th), Qt::AlignLeft | Qt::AlignTop, text);

    if (isHighlighted())
        painter.fillRect(QRectF(0, 0, w, h), QColor::fromRgbF(0.25, 0.25, 0.25, 0.3));
}
