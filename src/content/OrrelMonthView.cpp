#include "content/OrrelMonthView.h"

#include "content/OrrelBundle.h"
#include "content/OrrelTileView.h"
#include "foundation/QZPersianCal.h"

#include <QPainter>

OrrelMonthView::OrrelMonthView(const QRectF& frame, QWidget* parent)
    : UIView(kKind, parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFrame(frame);
    const QSizeF tile = OrrelTileView::tileSize();
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column)
            m_tiles.append(new OrrelTileView(QRectF(QPointF(column * tile.width(), row * tile.height()), tile), this));
    }
}

void OrrelMonthView::showDates(const QList<OrrelDate>& dates, const QList<OrrelDate>& leadingAdjacentDates,
    const QList<OrrelDate>& trailingAdjacentDates)
{
    int n = 0;
    auto place = [&](const QList<OrrelDate>& list, bool adjacent) {
        for (const OrrelDate& date : list) {
            const int index = tileIndexForDate(n++);
            if (index >= m_tiles.size())
                return;
            OrrelTileView* tile = m_tiles[index];
            tile->resetState();
            tile->setDate(date);
            if (adjacent)
                tile->setType(OrrelTileView::AdjacentMonthDay);
            else
                tile->setType(date.isToday() ? OrrelTileView::Today : OrrelTileView::MonthDay);
        }
    };
    place(leadingAdjacentDates, true);
    place(dates, false);
    place(trailingAdjacentDates, true);
    m_numWeeks = unsigned(n / kColumns);
    sizeToFit();
    update();
}

OrrelTileView* OrrelMonthView::firstTileOfMonth() const
{
    for (OrrelTileView* tile : m_tiles) {
        if (!tile->belongsToAdjacentMonth() && tile->date() && tile->date()->day() == 1)
            return tile;
    }
    return nullptr;
}

OrrelTileView* OrrelMonthView::tileForDate(const OrrelDate& date) const
{
    for (OrrelTileView* tile : m_tiles) {
        if (tile->date() && tile->date()->isEqual(date))
            return tile;
    }
    return nullptr;
}

void OrrelMonthView::markTilesForDates(const QList<OrrelDate>& dates)
{
    for (OrrelTileView* tile : m_tiles)
        tile->setMarked(tile->date() && dates.contains(*tile->date()));
    refreshAccessibilityLabels();
}

void OrrelMonthView::markTilesForVacationDates(const QList<OrrelDate>& dates)
{
    for (OrrelTileView* tile : m_tiles)
        tile->setVacated(tile->date() && dates.contains(*tile->date()));
    refreshAccessibilityLabels();
}

// What a screen reader says for a day: "Today", the date, and whether it has events or is a holiday.
void OrrelMonthView::refreshAccessibilityLabels()
{
    PlatformDateFormatter& formatter = QZPersianCal::persianDateFormatter();
    formatter.setDateFormat(QStringLiteral("EEEE, MMMM d"));
    for (OrrelTileView* tile : m_tiles) {
        if (!tile->date())
            continue;
        const QString formatted = formatter.stringFromDate(tile->date()->NSDate());
        if (formatted.isEmpty())
            continue;
        QString label = tile->isToday() ? OrrelBundle::localizedString(QStringLiteral("Today")) + QLatin1Char(' ') : QString();
        label += formatted;
        if (tile->isMarked())
            label += QStringLiteral(". ") + OrrelBundle::localizedString(QStringLiteral("Marked"));
        if (tile->isVacated())
            label += QStringLiteral(". ") + OrrelBundle::localizedString(QStringLiteral("Vacation"));
        tile->setAccessibleName(label);
    }
}

void OrrelMonthView::sizeToFit()
{
    setHeight(m_numWeeks * OrrelTileView::tileSize().height() + 1);
}

void OrrelMonthView::paintEvent(QPaintEvent*)
{
    const QImage tileImage = OrrelBundle::image(QStringLiteral("orrel_tile.png"));
    if (tileImage.isNull())
        return;
    QPainter painter(this);
    const QSizeF tile = OrrelTileView::tileSize();
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column)
            painter.drawImage(QRectF(QPointF(column * tile.width(), row * tile.height()), tile), tileImage);
    }
}
