// A vertical list of rows over a data source: the row heights are asked once
// per reload, and only the rows that meet the visible area have cells, which
// go back to a reuse queue when they scroll away (so a list of thousands of
// rows builds a screenful of cells). A press and release on the same row
// selects it and tells the data source.
#pragma once

#include "pages/UITableViewCell.h"
#include "pages/UITableViewDataSource.h"
#include "platform/UIScrollView.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>

#include <vector>

class UITableView : public UIScrollView {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "UITableView";
    static constexpr double kDefaultRowHeight = 44;

    explicit UITableView(const QRectF& frame, QWidget* parent = nullptr) : UITableView(kKind, frame, parent) {}
    ~UITableView() override;

    // Not owned: the page that owns the table.
    void setDataSource(UITableViewDataSource* dataSource) { m_dataSource = dataSource; }
    UITableViewDataSource* dataSource() const { return m_dataSource; }
    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height) { m_rowHeight = height; }

    // Asks the row count and heights again and rebuilds the visible cells.
    void reloadData();
    int numberOfRows() const { return int(m_rowTops.size()); }
    // In content coordinates; empty for a row that is not there.
    QRectF rectForRow(int row) const;
    // The row under a point of the table's own area; -1 for none.
    int indexPathForRowAtPoint(const QPointF& point) const;
    // The cell now showing the row; null when the row is not on screen.
    UITableViewCell* cellForRowAtIndexPath(int row) const;
    QList<UITableViewCell*> visibleCells() const;
    // A cell that scrolled away, no longer shown, for the data source to fill again.
    UITableViewCell* dequeueReusableCellWithIdentifier(const QString& identifier);
    void scrollToRow(int row);
    int indexPathForSelectedRow() const { return m_selectedRow; }
    // What a tap on the row does.
    void selectRowAtIndexPath(int row);
    // The table keeps its margins to that view's edges as it is resized
    // (flexible width and height in the view the table sits on).
    void followSizeOf(QWidget* view);

protected:
    UITableView(std::string_view kind, const QRectF& frame, QWidget* parent);
    // The first touch of a tap, at a point of the table's own area.
    virtual void touchesBegan(const QPointF&) {}
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void layoutVisibleRows();
    void enqueue(int row);
    void clearVisible();

    QPointer<QWidget> m_sizeSource;
    QSize m_sizeSourceSize;
    UITableViewDataSource* m_dataSource = nullptr;
    double m_rowHeight = kDefaultRowHeight;
    std::vector<double> m_rowTops;
    std::vector<double> m_rowHeights;
    QMap<int, QPointer<UITableViewCell>> m_visible;
    QHash<QString, QList<QPointer<UITableViewCell>>> m_reuseQueue;
    int m_pressedRow = -1;
    int m_selectedRow = -1;
    bool m_laying = false;
};
