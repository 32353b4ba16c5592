#include "pages/UITableView.h"

#include <QEvent>
#include <QMouseEvent>

#include <algorithm>
#include <utility>

UITableView::UITableView(std::string_view kind, const QRectF& frame, QWidget* parent)
    : UIScrollView(kind, parent)
{
    setFrame(frame);
    contentPlane()->installEventFilter(this);
}

UITableView::~UITableView()
{
    contentPlane()->removeEventFilter(this);
    if (m_sizeSource)
        m_sizeSource->removeEventFilter(this);
}

void UITableView::reloadData()
{
    clearVisible();
    m_rowTops.clear();
    m_rowHeights.clear();
    m_selectedRow = -1;
    m_pressedRow = -1;
    const int rows = m_dataSource ? std::max(0, m_dataSource->numberOfRowsInSection(this, 0)) : 0;
    m_rowTops.reserve(size_t(rows));
    m_rowHeights.reserve(size_t(rows));
    double top = 0;
    for (int row = 0; row < rows; ++row) {
        const double asked = m_dataSource->heightForRowAtIndexPath(this, row);
        const double height = asked < 0 ? m_rowHeight : asked;
        m_rowTops.push_back(top);
        m_rowHeights.push_back(height);
        top += height;
    }
    setContentSize(QSizeF(width(), top));
    layoutVisibleRows();
}

QRectF UITableView::rectForRow(int row) const
{
    if (row < 0 || row >= numberOfRows())
        return {};
    return QRectF(0, m_rowTops[size_t(row)], width(), m_rowHeights[size_t(row)]);
}

int UITableView::indexPathForRowAtPoint(const QPointF& point) const
{
    if (point.x() < 0 || point.x() >= width())
        return -1;
    const double y = point.y() + contentOffset().y();
    if (y < 0 || m_rowTops.empty())
        return -1;
    const auto after = std::upper_bound(m_rowTops.begin(), m_rowTops.end(), y);
    const int row = int(after - m_rowTops.begin()) - 1;
    if (row < 0 || y >= m_rowTops[size_t(row)] + m_rowHeights[size_t(row)])
        return -1;
    return row;
}

UITableViewCell* UITableView::cellForRowAtIndexPath(int row) const
{
    return m_visible.value(row).data();
}

QList<UITableViewCell*> UITableView::visibleCells() const
{
    QList<UITableViewCell*> cells;
    for (const auto& cell : m_visible) {
        if (cell)
            cells.append(cell.data());
    }
    return cells;
}

UITableViewCell* UITableView::dequeueReusableCellWithIdentifier(const QString& identifier)
{
    auto found = m_reuseQueue.find(identifier);
    if (found == m_reuseQueue.end())
        return nullptr;
    while (!found->isEmpty()) {
        QPointer<UITableViewCell> cell = found->takeLast();
        if (cell)
            return cell.data();
    }
    return nullptr;
}

void UITableView::scrollToRow(int row)
{
    const QRectF rect = rectForRow(row);
    if (!rect.isNull())
        setContentOffset(QPointF(contentOffset().x(), rect.top()));
}

void UITableView::selectRowAtIndexPath(int row)
{
    if (row < 0 || row >= numberOfRows())
        return;
    if (auto* old = cellForRowAtIndexPath(m_selectedRow))
        old->setSelected(false);
    m_selectedRow = row;
    if (auto* cell = cellForRowAtIndexPath(row))
        cell->setSelected(true);
    if (m_dataSource)
        m_dataSource->didSelectRowAtIndexPath(this, row);
}

void UITableView::followSizeOf(QWidget* view)
{
    if (m_sizeSource)
        m_sizeSource->removeEventFilter(this);
    m_sizeSource = view;
    if (!view)
        return;
    m_sizeSourceSize = view->size();
    view->installEventFilter(this);
}

bool UITableView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_sizeSource && event->type() == QEvent::Resize) {
        const QSize now = m_sizeSource->size();
        const QSize delta = now - std::exchange(m_sizeSourceSize, now);
        if (!delta.isNull())
            setFrame(QRectF(frame().topLeft(), frame().size() + QSizeF(delta)));
    }
    if (watched == contentPlane() && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        layoutVisibleRows();
    return UIScrollView::eventFilter(watched, event);
}

void UITableView::resizeEvent(QResizeEvent* event)
{
    UIScrollView::resizeEvent(event);
    layoutVisibleRows();
}

void UITableView::mousePressEvent(QMouseEvent* event)
{
    const QPointF point = event->position();
    m_pressedRow = indexPathForRowAtPoint(point);
    touchesBegan(point);
    event->accept();
}

void UITableView::mouseReleaseEvent(QMouseEvent* event)
{
    const int row = indexPathForRowAtPoint(event->position());
    const int pressed = std::exchange(m_pressedRow, -1);
    event->accept();
    if (row >= 0 && row == pressed)
        selectRowAtIndexPath(row);
}

void UITableView::layoutVisibleRows()
{
    // A cell made while laying out may resize the plane, which calls back here.
    if (m_laying || !m_dataSource)
        return;
    m_laying = true;
    const double top = contentOffset().y();
    const double bottom = top + std::max(height(), 1);
    for (const int row : m_visible.keys()) {
        const QRectF rect = rectForRow(row);
        if (rect.isNull() || rect.bottom() <= top || rect.top() >= bottom)
            enqueue(row);
    }
    const auto first = std::upper_bound(m_rowTops.begin(), m_rowTops.end(), top);
    for (int row = std::max(0, int(first - m_rowTops.begin()) - 1); row < numberOfRows(); ++row) {
        const QRectF rect = rectForRow(row);
        if (rect.top() >= bottom)
            break;
        if (m_visible.value(row) || rect.height() <= 0)
            continue;
        UITableViewCell* cell = m_dataSource->cellForRowAtIndexPath(this, row);
        if (!cell)
            continue;
        addSubview(cell);
        cell->setFrame(rect);
        cell->setSelected(row == m_selectedRow);
        m_visible.insert(row, cell);
        m_dataSource->willDisplayCell(this, cell, row);
    }
    m_laying = false;
}

void UITableView::enqueue(int row)
{
    QPointer<UITableViewCell> cell = m_visible.take(row);
    if (!cell)
        return;
    cell->hide();
    m_reuseQueue[cell->reuseIdentifier()].append(cell);
}

void UITableView::clearVisible()
{
    for (const int row : m_visible.keys())
        enqueue(row);
}
