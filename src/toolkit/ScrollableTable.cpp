/*
 * Keeps a scrolling window onto a table's cell matrix, where rows count from 1 and columns from 0.
 * A spanning cell fills several matrix slots with the same pointer, which is how the loops below
 * step over it. Cells are placed against the window's right and top edges by their offset from the
 * first shown cell (m_firstCell), so the window shows everything from the start row and column up
 * to the end worked out by setRowColEnd. Keys and taps move the selection and then the start, and
 * repaint. A drag queues run(), which bends the geometry for one preview pass and puts it back;
 * the release then moves the start by whole cells.
 */
#include "toolkit/ScrollableTable.h"

#include <QDateTime>
#include <QTimer>

#include <cstdlib>

// The m_t* copies keep the window's true geometry; run() widens or shifts m_width, m_top, m_height
// and m_left for a preview and restores them from these copies.
ScrollableTable::ScrollableTable(QPainter* g, std::shared_ptr<Table> table, int top, int left, int width, int height)
    : m_width(width)
    , m_height(height)
    , m_g(g)
    , m_top(top)
    , m_left(left)
    , m_tWidth(width)
    , m_tTop(top)
    , m_tHeight(height)
    , m_tLeft(left)
{
    setData(std::move(table));
}

ScrollableTable::~ScrollableTable() = default;

void ScrollableTable::setData(std::shared_ptr<Table> table)
{
    m_table = std::move(table);
    // A null table makes init return early, so the scroll bars and bounds of a previous table stay
    // in place.
    init();
}

void ScrollableTable::init()
{
    if (!m_table)
        return;
    const int headHeight = m_table->getHeadHeigth();
    const int border = m_table->borderWidth();
    // The bars cover only the body: the head height comes off both the window height and the
    // table's real height, and the bars start under the head, less the border and cell spacing.
    m_scrollBars = std::make_unique<ScrollBars>(m_g, m_top + headHeight - border - m_table->cellspacing(), m_left, m_width,
                                                m_height - headHeight, m_table->getRealWidth(),
                                                m_table->getRealHeight() - headHeight);
    m_bounds = Rect(m_left + 4, m_top + headHeight - 2 * border, m_width - 4, m_height - headHeight - 4);
    m_headBounds = Rect(m_left, m_top - 2 * border, m_width, headHeight);
}

int ScrollableTable::rowCount() const
{
    return m_table ? m_table->getMtxRowCount() : 0;
}

int ScrollableTable::columnCount() const
{
    return m_table ? m_table->getMtxColCount() : 0;
}

// Answers null for any slot outside the matrix fetched by the last paint(), so callers can probe
// past either end without checking first.
TableCellPtr ScrollableTable::cellAt(int row, int column) const
{
    if (row < 0 || row >= m_matrixCell.size() || column < 0 || column >= m_matrixCell.at(row).size())
        return nullptr;
    return m_matrixCell.at(row).at(column);
}

int ScrollableTable::screenRight(const TableCell& cell) const
{
    // Example: m_left 10, m_width 200, first cell right 50, m_rightSpace 0 and a cell right of 80
    // give 210 - 30 = 180.
    return m_left + m_width - (cell.right() - (m_firstCell->right() + m_rightSpace));
}

int ScrollableTable::screenTop(const TableCell& cell) const
{
    // A cell whose top equals the first cell's top plus m_topSpace lands just under the head.
    return m_top + m_table->getHeadHeigth() + (cell.top() - (m_firstCell->top() + m_topSpace));
}

void ScrollableTable::paint()
{
    if (!m_table)
        return;
    clrScr();
    // Only paint() refetches the matrix; move() and the preview reuse this copy.
    m_matrixCell = m_table->getMatrixCells();
    setFirstItem();
    setRowColEnd();
    repaintWindow();
}

void ScrollableTable::move()
{
    if (!m_table)
        return;
    setRowColEnd();
    clrScr();
    repaintWindow();
}

void ScrollableTable::repaintWindow()
{
    paintData(m_startMtxRow, m_startMtxCol, m_endMtxRow, m_endMtxCol);
    paintHeader(m_width, m_left, m_top, m_startMtxCol, m_endMtxCol);
    if (m_scrollBars && m_firstCell)
        m_scrollBars->paint(m_firstCell->top() + m_topSpace, m_firstCell->right() + m_rightSpace);
}

void ScrollableTable::setFirstItem()
{
    // Runs only while nothing is selected, so later paints keep a selection made by keys or taps
    // rather than the table's own.
    if (m_selectedCell || !m_table)
        return;
    m_currentMtxRow = m_table->selectedRow();
    m_currentMtxCol = m_table->selectedColumn();
    m_selectedCell = cellAt(m_currentMtxRow, m_currentMtxCol);
    m_firstCell = cellAt(m_startMtxRow, m_startMtxCol);
}

void ScrollableTable::paintData(int row0, int col0, int row1, int col1)
{
    m_topSpace = getTopSpace();
    m_rightSpace = getRightSpace();
    paintTable(row0, col0, row1, col1);
}

int ScrollableTable::getTopSpace() const
{
    if (m_startMtxRow <= 1)
        return 0;
    int sum = 0;
    // Sums the rows above the start row that the first cell also covers. Example: a first cell
    // spanning rows 3 to 5 with start row 5 adds the heights of rows 4 and 3.
    for (int n = m_startMtxRow - 1; n >= 1 && cellAt(n, m_startMtxCol) == m_firstCell; --n)
        sum += m_table->getRowHeigth(n);
    return sum;
}

int ScrollableTable::getRightSpace(int column) const
{
    if (column < 1)
        return 0;
    int sum = 0;
    // Same idea across columns: the widths of lower-index columns on the start row that still
    // belong to the first cell.
    for (int k = column - 1; k >= 0 && cellAt(m_startMtxRow, k) == m_firstCell; --k)
        sum += m_table->getHeadWidth(k);
    return sum;
}

void ScrollableTable::paintTable(int row0, int col0, int row1, int col1)
{
    // Only clears each cell's shown flag; a spanning cell is visited once for every slot it fills.
    for (int r = row0; r <= row1; ++r) {
        for (int c = col0; c <= col1; ++c) {
            if (const TableCellPtr cell = cellAt(r, c))
                cell->setShowedValue(false);
        }
    }
}

void ScrollableTable::paintHeader(int, int, int, int col0, int col1)
{
    // The head is marked only when the table freezes it; the width and position arguments are not
    // used.
    if (!m_table || !m_table->frizzHead())
        return;
    const QVector<TableCellPtr> head = m_table->getMatrixHead();
    for (int c = std::max(0, col0); c <= col1 && c < head.size(); ++c) {
        if (head.at(c))
            head.at(c)->setShowedValue(false);
    }
}

void ScrollableTable::setRowColEnd()
{
    const int columns = columnCount();
    const int rows = rowCount();
    // Without a first cell the whole grid counts as visible.
    if (!m_firstCell) {
        m_endMtxCol = columns - 1;
        m_endMtxRow = rows;
        return;
    }
    const TableCell& first = *m_firstCell;
    int j = m_startMtxCol;
    for (; j < columns; ++j) {
        const TableCellPtr s = cellAt(m_startMtxRow, j);
        // The end column is the first one whose cell lies a full window width beyond the first
        // cell; when none does, it is the last column.
        if (s && m_left + s->right() - s->getRealWidth() - first.getRealWidth() - m_rightSpace - first.right() >= m_width)
            break;
    }
    m_endMtxCol = j < columns ? j : columns - 1;

    int i = m_startMtxRow;
    for (; i < rows; ++i) {
        const TableCellPtr s = cellAt(i, m_endMtxCol);
        if (s && m_top + s->top() - s->getRealHeight() - first.getRealHeight() - m_topSpace - first.top() >= m_height)
            break;
    }
    // Example with 10 rows: a break at row 5 ends at 5, while a break at row 9 or no break at all
    // ends at row 10.
    m_endMtxRow = (i > rows || i + 1 == rows) ? rows : i;
}

bool ScrollableTable::pointInBounds(int x, int y) const
{
    // Tests against the true geometry, edges included, so a preview in progress does not change
    // the answer.
    return m_tLeft <= x && x <= m_tLeft + m_tWidth && m_tTop <= y && y <= m_tTop + m_tHeight;
}

void ScrollableTable::keyPressed(int key)
{
    // Key 0 steps to the next column, 1 to the previous, 2 down a row and 3 up a row.
    switch (key) {
    case 0:
        // A selected cell wider than the window scrolls within itself first; m_thisX stays nonzero
        // after that drag, so the next press of key 0 moves on.
        if (m_selectedCell && m_selectedCell->getRealWidth() > m_width && m_thisX == 0) {
            moveLargSelectedLeft(m_selectedCell->getRealWidth());
        } else {
            m_thisX = 0;
            m_thisY = 0;
            move(+1, 0);
        }
        break;
    case 1: move(-1, 0); break;
    case 2: move(0, +1); break;
    case 3: move(0, -1); break;
    default: break;
    }
}

void ScrollableTable::moveLargSelectedLeft(int)
{
    // Simulates a press at the window's left edge and a drag of one full window width, which
    // starts a preview of that distance.
    pointerPressed(0, 10);
    pointerDragged(m_width, 10);
}

void ScrollableTable::move(int colDelta, int rowDelta)
{
    // Row 0 is never selectable; column 0 is.
    if (m_currentMtxCol + colDelta < 0 || m_currentMtxRow + rowDelta < 1)
        return;
    setSelectedCell(rowDelta, colDelta);
    setStartRowCol();
    move();
}

// The deltas come row first here, the reverse of move(colDelta, rowDelta).
void ScrollableTable::setSelectedCell(int rowDelta, int colDelta)
{
    const int columns = columnCount();
    const int rows = rowCount();
    auto offGrid = [&](int c, int d) { return c < 0 || c >= columns || d < 1 || d > rows; };
    int c = m_currentMtxCol + colDelta;
    int d = m_currentMtxRow + rowDelta;
    if (offGrid(c, d))
        return;
    // Another slot of the selected (spanning) cell: step on to the first slot past it.
    if (m_selectedCell && cellAt(d, c) == m_selectedCell) {
        // Example: a selection spanning columns 2 to 4, taken at column 2 with colDelta +1, steps
        // through 3 and 4 to land on column 5.
        while (rowDelta != 0 && d > 0 && d < rows && cellAt(d, c) == m_selectedCell)
            d += rowDelta;
        while (colDelta != 0 && c >= 0 && c < columns && cellAt(d, c) == m_selectedCell)
            c += colDelta;
        if (offGrid(c, d))
            return;
    }
    m_currentMtxCol = c;
    m_currentMtxRow = d;
    m_selectedCell = cellAt(d, c);
}

void ScrollableTable::setStartRowCol()
{
    const int columns = columnCount();
    const int rows = rowCount();
    int c = setStartCol();
    // A negative answer means no column fitted, and the start column stays. An answer past the
    // last column shifts the start by just one column.
    if (c < 0) {
        c = 0;
    } else if (c < columns) {
        m_startMtxCol = c;
    } else {
        m_startMtxCol += 1;
        c = m_startMtxCol;
    }
    const int r = setStartRow(c);
    // A negative row leaves the start row as it is; rows past the end clamp to the last row.
    if (r >= 0 && r < rows)
        m_startMtxRow = r;
    else if (r >= rows)
        m_startMtxRow = rows;
    m_firstCell = cellAt(m_startMtxRow, m_startMtxCol);
}

int ScrollableTable::setStartCol()
{
    // Moving left of the start column pulls the start back to the selection.
    if (m_currentMtxCol < m_startMtxCol)
        m_startMtxCol = m_currentMtxCol;
    int i = m_startMtxCol;
    if (!m_selectedCell || !m_firstCell)
        return i;
    const TableCell& sel = *m_selectedCell;
    // A selection at least as wide as the window starts at its own column.
    if (sel.getRealWidth() >= m_width)
        return m_currentMtxCol;
    const int startEdge = m_firstCell->right() + m_rightSpace;
    if (sel.right() <= startEdge) {
        if (sel.right() == startEdge)
            return i;
        // The selection lies before the start edge, so scan toward column 0 for the first column
        // whose edge the selection reaches; -1 when none does.
        for (i = m_startMtxCol; i >= 0; --i) {
            const TableCellPtr cell = cellAt(m_startMtxRow, i);
            if (cell && sel.right() >= cell->right() + getRightSpace(i))
                return i;
        }
        return -1;
    }
    const int columns = columnCount();
    for (i = m_startMtxCol;; ++i) {
        if (i >= columns)
            return i;
        const TableCellPtr cell = cellAt(m_startMtxRow, i);
        if (cell && sel.right() + sel.getRealWidth() - cell->right() + getRightSpace(i) <= m_width)
            return i;
        // This test does not depend on i: when the table's remaining width past the selection fits
        // the window, the current column is returned at once.
        if (m_table->getRealWidth() + sel.getRealWidth() - sel.right() < m_width
            && sel.right() + sel.getRealWidth() - m_rightSpace <= m_width)
            return i;
    }
}

int ScrollableTable::setStartRow(int column)
{
    int i = m_startMtxRow;
    if (!m_selectedCell || !m_firstCell)
        return i;
    const TableCell& sel = *m_selectedCell;
    // As with columns, a selection taller than the window starts at its own row; a selection below
    // scans forward and one above scans back.
    if (sel.getRealHeight() >= m_height)
        return m_currentMtxRow;
    const int rows = rowCount();
    if (m_firstCell->top() < sel.top()) {
        for (i = m_startMtxRow;; ++i) {
            if (i > rows)
                return i;
            const TableCellPtr cell = cellAt(i, column);
            if (cell && m_table->getHeadHeigth() + sel.getBottom() - cell->top() < m_height)
                return i;
        }
    }
    if (sel.top() < m_firstCell->top()) {
        for (i = m_startMtxRow; i >= 1; --i) {
            const TableCellPtr cell = cellAt(i, column);
            if (cell && sel.top() >= cell->top())
                return i;
        }
        // 0 means no row above qualified, and setStartRowCol then leaves the start row unchanged.
        return 0;
    }
    return i;
}

bool ScrollableTable::pointerPressed(int x, int y)
{
    m_thisX = 0;
    m_thisY = 0;
    m_previusX = x;
    m_previusY = y;
    if (selectCell(x, y)) {
        clrScr();
        repaintWindow();
    }
    // Always reports the event as handled, whether or not a cell was hit.
    return true;
}

bool ScrollableTable::selectCell(int x, int y)
{
    if (!m_firstCell || !m_table)
        return false;
    // Row-major from the start slot, with strict edges, so a point on a cell border hits nothing.
    // A spanning cell is matched at the first of its slots that the scan meets.
    for (int i = m_startMtxRow; i <= rowCount(); ++i) {
        for (int j = m_startMtxCol; j < columnCount(); ++j) {
            const TableCellPtr s = cellAt(i, j);
            if (!s)
                continue;
            const int xr = screenRight(*s);
            const int yt = screenTop(*s);
            if (xr - s->getRealWidth() < x && x < xr && yt < y && y < yt + s->getRealHeight()) {
                m_selectedCell = s;
                m_currentMtxRow = i;
                m_currentMtxCol = j;
                return true;
            }
        }
    }
    return false;
}

bool ScrollableTable::pointerDragged(int x, int y)
{
    // Moves within kDragThreshold of the press point on both axes are ignored and do not count as
    // a drag.
    if (std::abs(m_previusX - x) <= kDragThreshold && std::abs(m_previusY - y) <= kDragThreshold)
        return true;
    m_draged = true;
    m_thisX = x;
    m_thisY = y;
    // At most one preview is queued at a time; later drags only update m_thisX and m_thisY, which
    // the queued run() reads.
    if (!m_scrollRunning) {
        m_scrollRunning = true;
        startPreview();
    }
    return true;
}

void ScrollableTable::startPreview()
{
    // The zero-delay single shot runs the preview once control returns to the event loop, tied to
    // m_loopContext.
    QTimer::singleShot(0, m_loopContext.get(), [this] { run(); });
}

bool ScrollableTable::pointerReleased(int, int)
{
    if (m_draged) {
        released();
        m_draged = false;
    }
    return true;
}

void ScrollableTable::released()
{
    // The queued preview must put the geometry back first; it finishes the release.
    if (m_scrollRunning) {
        m_releasePending = true;
        return;
    }
    finishRelease();
}

void ScrollableTable::finishRelease()
{
    m_releasePending = false;
    m_startMtxCol += getDragColDelta();
    m_startMtxRow += getDragRowDelta();
    const int rows = rowCount();
    // The row is clamped to 1..rows; the column needs no clamp because getDragColDelta stops at
    // the grid edges.
    if (m_startMtxRow >= rows)
        m_startMtxRow = rows;
    else if (m_startMtxRow < 1)
        m_startMtxRow = 1;
    m_firstCell = cellAt(m_startMtxRow, m_startMtxCol);
    move();
}

int ScrollableTable::getDragColDelta() const
{
    const int dx = m_thisX - m_previusX;
    if (dx == 0 || !m_table)
        return 0;
    const int step = dx >= 0 ? 1 : -1;
    // Example: dx 120 from start column 2, with columns 3 and 4 of widths 80 and 60, covers 80 and
    // then 140 and returns 2.
    const TableCellPtr anchor = cellAt(m_currentMtxRow, m_startMtxCol);
    int sum = 0;
    int covered = 0;
    while (covered < std::abs(dx)) {
        const int c = m_startMtxCol + step + sum;
        if (c < 0 || c >= columnCount())
            break;
        // Dragging right stops once the table left past the anchor would no longer fill the
        // window.
        if (dx >= 0 && anchor && m_table->getRealWidth() - covered - anchor->right() < m_width - 4)
            break;
        covered += m_table->getHeadWidth(c);
        sum += step;
    }
    return sum;
}

int ScrollableTable::getDragRowDelta() const
{
    const int dy = m_thisY - m_previusY;
    if (dy == 0 || m_startMtxRow <= 0 || !m_table)
        return 0;
    // Dragging up (dy < 0) moves the start row forward. Example: start row 4 on a one-row first
    // cell, dy -50 and rows 5 and 6 of height 30 each give +2.
    const int step = dy < 0 ? 1 : -1;
    const int rows = rowCount();
    const TableCellPtr start = m_firstCell;
    const TableCellPtr anchor = cellAt(m_startMtxRow, m_currentMtxCol);
    int b = m_startMtxRow;
    int sum = 0;
    int covered = 0;
    while (covered < std::abs(dy) && b <= rows) {
        // Skips the slots of the first cell so that a spanning first cell counts only once.
        while (b >= 0 && b <= rows && cellAt(b, m_startMtxCol) == start)
            b += step;
        if (b < 1 || b > rows)
            break;
        covered += m_table->getRowHeigth(b);
        const int firstHeight = m_firstCell ? m_firstCell->getRealHeight() : 0;
        if (dy < 0 && anchor && m_table->getRealHeight() - covered - anchor->top() < m_height - firstHeight - 4)
            break;
        sum += step;
        b += step;
    }
    return sum;
}

void ScrollableTable::run()
{
    // Everything run() changes is saved here and restored below, so the preview leaves no trace on
    // the real scroll state.
    const TableCellPtr savedFirst = m_firstCell;
    const int savedStartCol = m_startMtxCol;
    const int savedStartRow = m_startMtxRow;
    const int savedRightSpace = m_rightSpace;
    const int savedTopSpace = m_topSpace;
    const int dx = m_thisX - m_previusX;
    const int dy = m_thisY - m_previusY;

    if (m_table && m_firstCell) {
        previewColumns(dx);
        previewRows(dy);
        // Draws only when the preview has not pushed the top below the true top, which happens
        // when the rows above cannot cover a downward drag.
        if (m_top <= m_tTop) {
            clrScr();
            setRowColEnd();
            paintData(m_startMtxRow, m_startMtxCol, m_endMtxRow, m_endMtxCol);
            paintHeader(m_tWidth, m_tLeft, m_tTop, m_startMtxCol, m_endMtxCol);
        }
    }

    m_width = m_tWidth;
    m_top = m_tTop;
    m_height = m_tHeight;
    m_left = m_tLeft;
    m_topSpace = savedTopSpace;
    m_rightSpace = savedRightSpace;
    m_startMtxCol = savedStartCol;
    m_startMtxRow = savedStartRow;
    m_firstCell = savedFirst;
    m_scrollRunning = false;
    // A release that came while this pass was queued is applied now, on top of the restored
    // geometry.
    if (m_releasePending)
        finishRelease();
}

void ScrollableTable::previewColumns(int dx)
{
    if (dx > 0) {
        // A rightward drag just widens the window by dx for the preview.
        m_width += dx;
        return;
    }
    if (dx == 0 || m_startMtxCol < 1)
        return;
    const int distance = std::abs(dx);
    const int row = m_startMtxRow;
    int u = -1;
    if (m_rightSpace < 1) {
        // Columns of lower index lie hidden to the right: take whole cells until the drag is covered.
        int sum = 0;
        // Example: start column 5 on a single-column first cell, dx -70, column 4 of width 50 and
        // columns 2 to 3 one cell of width 60; the sum reaches 110, the start becomes 2 and the
        // width grows by 40.
        int j = m_startMtxCol;
        TableCellPtr inHand = cellAt(row, j);
        while (true) {
            while (j >= 0 && cellAt(row, j) == inHand)
                --j;
            if (j < 0)
                break;
            inHand = cellAt(row, j);
            int rightmost = j;
            while (rightmost - 1 >= 0 && cellAt(row, rightmost - 1) == inHand)
                --rightmost;
            sum += inHand ? inHand->getRealWidth() : 0;
            u = rightmost;
            if (sum >= distance || rightmost == 0)
                break;
            j = rightmost;
        }
        if (u >= 0)
            m_width += sum - distance;
    } else {
        // The first cell is partly hidden: walk back through its own columns while they lie within
        // the drag distance, then widen by what is left.
        int i = m_startMtxCol;
        while (i >= 1) {
            const TableCellPtr cell = cellAt(row, i);
            if (!cell || m_firstCell->right() + m_rightSpace - getRightSpace(i) - cell->right() > distance)
                break;
            --i;
        }
        u = i;
        m_width += m_rightSpace - distance - getRightSpace(u);
    }
    if (u < 0)
        return;
    m_startMtxCol = u;
    m_firstCell = cellAt(m_startMtxRow, m_startMtxCol);
    if (m_firstCell)
        setRowColEnd();
}

void ScrollableTable::previewRows(int dy)
{
    if (dy < 0) {
        // An upward drag shifts the top up by dy for the preview.
        m_top += dy;
        return;
    }
    if (dy == 0 || m_startMtxRow < 2)
        return;
    const int column = m_startMtxCol;
    int sum = 0;
    int u = -1;
    int b = m_startMtxRow;
    TableCellPtr inHand = cellAt(b, column);
    while (true) {
        // Walks up by whole cells in the start column. Example: dy 40 from start row 6, with row 5
        // of height 25 and rows 3 to 4 one cell of height 30, sums 55 and starts at row 3; the
        // height grows by 15 and the top moves up 15.
        while (b >= 1 && cellAt(b, column) == inHand)
            --b;
        if (b < 1)
            break;
        inHand = cellAt(b, column);
        int topRow = b;
        while (topRow - 1 >= 1 && cellAt(topRow - 1, column) == inHand)
            --topRow;
        sum += inHand ? inHand->getRealHeight() : 0;
        u = topRow;
        if (sum >= dy || topRow == 1)
            break;
        b = topRow;
    }
    if (u < 1)
        return;
    m_height += sum - dy;
    m_top -= sum - dy;
    m_startMtxRow = u;
    m_firstCell = cellAt(m_startMtxRow, m_startMtxCol);
}

void ScrollableTable::timeSli(const QString&)
{
    // Both fields get the same current epoch time in milliseconds.
    m_currentTimeMillis = QDateTime::currentMSecsSinceEpoch();
    m_ls = m_currentTimeMillis;
}

void ScrollableTable::close()
{
    // Stops the banner only when one exists.
    if (m_banner)
        m_banner->stop();
}
