// A right-to-left grid view over a table model: a frozen head row on top, one
// selected cell that the four direction keys move or a press picks, and
// scrolling by whole rows and columns after a drag. Its drawing primitives
// draw nothing, so what it does is bookkeeping: the visible window of the cell
// matrix, the selection, where a press lands, and how far a drag scrolls.
// No component of the system creates one.
//
// The drag preview runs on the main loop, queued after the move that asked
// for it; a release that comes while a preview is queued is finished by that
// preview, once the geometry is put back. Nothing waits and nothing locks.
#pragma once

#include "foundation/Rect.h"
#include "toolkit/ScrollBars.h"
#include "toolkit/Table.h"
#include "toolkit/TransparentBanner.h"

#include <QObject>
#include <QPainter>

#include <memory>

class ScrollableTable {
public:
    static constexpr int kDragThreshold = 14;

    ScrollableTable(QPainter* g, std::shared_ptr<Table> table, int top, int left, int width, int height);
    ~ScrollableTable();

    void setData(std::shared_ptr<Table> table);
    void paint();
    void setRowColEnd();
    int getTopSpace() const;
    int getRightSpace(int column) const;
    int getRightSpace() const { return getRightSpace(m_startMtxCol); }
    void paintData(int row0, int col0, int row1, int col1);
    void setFirstItem();
    void paintHeader(int width, int left, int top, int col0, int col1);
    void paintHeadLines() {}
    void paintTable(int row0, int col0, int row1, int col1);
    bool pointInBounds(int x, int y) const;
    QString getSelectedData() const { return QStringLiteral(""); }

    void keyPressed(int key);
    void moveLargSelectedLeft(int width);
    void move(int colDelta, int rowDelta);
    // Repaints the window as it stands.
    void move();
    void setStartRowCol();
    int setStartRow(int column);
    int setStartCol();
    void setSelectedCell(int rowDelta, int colDelta);
    void clrScr() {}

    bool pointerDragged(int x, int y);
    bool pointerPressed(int x, int y);
    bool pointerReleased(int x, int y);
    bool selectCell(int x, int y);
    void released();
    int getDragRowDelta() const;
    int getDragColDelta() const;

    // The drag preview: one frame shifted by the drag, then everything put back.
    void run();
    void timeSli(const QString& text);
    bool getForcedStopThread() const { return m_forceStopThread; }
    void close();

    // The slot's cell in the matrix taken by paint, or null.
    TableCellPtr cellAt(int row, int column) const;

    const TableCellPtr& selectedCell() const { return m_selectedCell; }
    void setSelectedCellObject(const TableCellPtr& cell) { m_selectedCell = cell; }
    const TableCellPtr& firstCell() const { return m_firstCell; }
    void setFirstCell(const TableCellPtr& cell) { m_firstCell = cell; }
    int bgColor() const { return m_bgColor; }
    void setBgColor(int c) { m_bgColor = c; }
    int width() const { return m_width; }
    void setWidth(int v) { m_width = v; }
    int height() const { return m_height; }
    void setHeight(int v) { m_height = v; }
    const std::shared_ptr<Table>& table() const { return m_table; }
    int tbPadding() const { return m_tbPadding; }
    void setTbPadding(int v) { m_tbPadding = v; }
    QPainter* g() const { return m_g; }
    void setG(QPainter* g) { m_g = g; }
    int currentMtxCol() const { return m_currentMtxCol; }
    void setCurrentMtxCol(int v) { m_currentMtxCol = v; }
    int currentMtxRow() const { return m_currentMtxRow; }
    void setCurrentMtxRow(int v) { m_currentMtxRow = v; }
    int startMtxCol() const { return m_startMtxCol; }
    void setStartMtxCol(int v) { m_startMtxCol = v; }
    int startMtxRow() const { return m_startMtxRow; }
    void setStartMtxRow(int v) { m_startMtxRow = v; }
    int endMtxCol() const { return m_endMtxCol; }
    void setEndMtxCol(int v) { m_endMtxCol = v; }
    int endMtxRow() const { return m_endMtxRow; }
    void setEndMtxRow(int v) { m_endMtxRow = v; }
    int top() const { return m_top; }
    void setTop(int v) { m_top = v; }
    int left() const { return m_left; }
    void setLeft(int v) { m_left = v; }
    ScrollBars* scrollBars() const { return m_scrollBars.get(); }
    int previusY() const { return m_previusY; }
    void setPreviusY(int v) { m_previusY = v; }
    int previusX() const { return m_previusX; }
    void setPreviusX(int v) { m_previusX = v; }
    int thisX() const { return m_thisX; }
    void setThisX(int v) { m_thisX = v; }
    int thisY() const { return m_thisY; }
    void setThisY(int v) { m_thisY = v; }
    bool scrollRunning() const { return m_scrollRunning; }
    void setScrollRunning(bool v) { m_scrollRunning = v; }
    const QVector<QVector<TableCellPtr>>& matrixCell() const { return m_matrixCell; }
    bool draged() const { return m_draged; }
    void setDraged(bool v) { m_draged = v; }
    const std::shared_ptr<TransparentBanner>& banner() const { return m_banner; }
    void setBanner(const std::shared_ptr<TransparentBanner>& banner) { m_banner = banner; }
    bool forceStopThread() const { return m_forceStopThread; }
    void setForceStopThread(bool v) { m_forceStopThread = v; }
    const Rect& bounds() const { return m_bounds; }
    const Rect& headBounds() const { return m_headBounds; }
    int t_width() const { return m_tWidth; }
    int t_top() const { return m_tTop; }
    int t_height() const { return m_tHeight; }
    int t_left() const { return m_tLeft; }
    int topSpace() const { return m_topSpace; }
    void setTopSpace(int v) { m_topSpace = v; }
    int rightSpace() const { return m_rightSpace; }
    void setRightSpace(int v) { m_rightSpace = v; }
    qint64 currentTimeMillis() const { return m_currentTimeMillis; }
    qint64 ls() const { return m_ls; }
    // Whether a release is waiting for the queued preview to finish it.
    bool releasePending() const { return m_releasePending; }

private:
    void init();
    int rowCount() const;
    int columnCount() const;
    int screenRight(const TableCell& cell) const;
    int screenTop(const TableCell& cell) const;
    void repaintWindow();
    void startPreview();
    void finishRelease();
    void previewColumns(int dx);
    void previewRows(int dy);

    TableCellPtr m_selectedCell;
    TableCellPtr m_firstCell;
    int m_bgColor { 0xF6FAF0 };
    int m_width { 0 };
    int m_height { 0 };
    std::shared_ptr<Table> m_table;
    int m_tbPadding { 2 };
    QPainter* m_g { nullptr };
    int m_currentMtxCol { 0 };
    int m_currentMtxRow { 1 };
    int m_startMtxCol { 0 };
    int m_startMtxRow { 1 };
    int m_endMtxCol { 0 };
    int m_endMtxRow { 0 };
    int m_top { 0 };
    int m_left { 0 };
    std::unique_ptr<ScrollBars> m_scrollBars;
    int m_previusY { 0 };
    int m_previusX { 0 };
    int m_thisX { 0 };
    int m_thisY { 0 };
    bool m_scrollRunning { false };
    QVector<QVector<TableCellPtr>> m_matrixCell;
    bool m_draged { false };
    std::shared_ptr<TransparentBanner> m_banner;
    bool m_forceStopThread { false };
    Rect m_bounds;
    Rect m_headBounds;
    int m_tWidth { 0 };
    int m_tTop { 0 };
    int m_tHeight { 0 };
    int m_tLeft { 0 };
    int m_topSpace { 0 };
    int m_rightSpace { 0 };
    qint64 m_currentTimeMillis { 0 };
    qint64 m_ls { 0 };
    bool m_releasePending { false };
    // Queued previews are dropped with this when the grid goes away.
    std::unique_ptr<QObject> m_loopContext { std::make_unique<QObject>() };
};
