#pragma once
// The embedded shelf table: rows of 90 points (times the tablet scale), each a
// board with up to two service icons. A touch picks the column under it,
// ignores the gaps between icons and shrinks the touched icon to 0.8 for
// 0.2 s; the finger lifted there without a drag selects the row, which runs
// the service at the picked position. A drag that starts on an icon scrolls
// the shelf and runs nothing.

#include "platform/UIImageView.h"
#include "platform/UIView.h"
#include "portal/ServicesListPage.h"

#include <QPointer>
#include <QPointF>


class ServicesListTableView : public UIView {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "ServicesListTableView";
    explicit ServicesListTableView(const QRectF& frame, QWidget* parent = nullptr);

    // Delegate and data source.
    void setPage(ServicesListPage* page) { m_page = page; }
    ServicesListPage* page() const { return m_page; }
    void reloadData();
    // The cell view of a row (null past the end).
    UIView* cellAt(int row) const;
    int numberOfRows() const { return int(m_cells.size()); }
    double rowHeight() const;

    // Hit and feedback for a touch at a point of the table; answers whether it
    // picked a service (the service runs when the touch ends).
    bool touchesBegan(const QPointF& point);
    // The touch ended at a point of the table: the row of a picked service is
    // selected and its service runs, unless the touch became a drag or ended
    // off the table. Answers whether it ran.
    bool touchesEnded(const QPointF& point);
    // The touch moved on or was taken by a scroll: it selects nothing.
    void touchesCancelled();
    void revertSize();
    UIImageView* selectedIcon() const { return m_selectedIcon; }
    UIView* selectedCell() const { return m_selectedCell; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointer<ServicesListPage> m_page;
    QList<UIView*> m_cells;
    QPointer<UIView> m_selectedCell;
    QPointer<UIImageView> m_selectedIcon;
    // The row whose service a touch picked, until the touch ends; -1 for none.
    int m_touchedRow = -1;
    QPointF m_touchStart;
};
