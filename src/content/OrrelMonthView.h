#pragma once
// One month of the grid: six rows of seven day tiles, filled right to left
// from the top (Saturday in the rightmost column), with the days of the
// neighbouring months dimmed. Only the rows in use count towards its height;
// the tiles of a sixth row that a five-row month leaves over lie below it.

#include "content/OrrelDate.h"
#include "platform/UIView.h"

#include <QList>

class OrrelTileView;

class OrrelMonthView : public UIView {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "OrrelMonthView";
    static constexpr int kRows = 6;
    static constexpr int kColumns = 7;

    OrrelMonthView(const QRectF& frame, QWidget* parent = nullptr);

    void showDates(const QList<OrrelDate>& dates, const QList<OrrelDate>& leadingAdjacentDates,
        const QList<OrrelDate>& trailingAdjacentDates);
    // The tile of the month's day 1, or null.
    OrrelTileView* firstTileOfMonth() const;
    OrrelTileView* tileForDate(const OrrelDate& date) const;
    void markTilesForDates(const QList<OrrelDate>& dates);
    void markTilesForVacationDates(const QList<OrrelDate>& dates);
    // Height: the rows in use, and the line beneath them.
    void sizeToFit();

    unsigned numWeeks() const { return m_numWeeks; }
    // Row by row, each row from the left: index r * 7 + c is row r, column c.
    const QList<OrrelTileView*>& tiles() const { return m_tiles; }
    // The tile that shows the n-th date of showDates.
    static int tileIndexForDate(int n) { return kColumns * (n / kColumns) + (kColumns - 1) - n % kColumns; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshAccessibilityLabels();

    QList<OrrelTileView*> m_tiles;
    unsigned m_numWeeks = 0;
};
