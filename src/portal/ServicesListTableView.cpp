#include "portal/ServicesListTableView.h"

#include "foundation/ZeltoUtils.h"
#include "platform/UIImageView.h"
#include "platform/TouchDragScroller.h"
#include "portal/ServicesListPage.h"

#include <QMouseEvent>
#include <QTimer>

ServicesListTableView::ServicesListTableView(const QRectF& frame, QWidget* parent)
    : UIView(kKind, parent)
{
    setFrame(frame);
}

double ServicesListTableView::rowHeight() const
{
    return 90 * ZeltoUtils::ipadScale();
}

void ServicesListTableView::reloadData()
{
    qDeleteAll(m_cells);
    m_cells.clear();
    if (!m_page)
        return;
    const int rows = m_page->numberOfRows();
    for (int r = 0; r < rows; ++r) {
        UIView* cell = m_page->cellForRow(r);
        cell->setParent(this);
        cell->setFrame(QRectF(0, r * rowHeight(), frame().width(), rowHeight()));
        cell->show();
        m_cells.append(cell);
    }
}

UIView* ServicesListTableView::cellAt(int row) const
{
    return row >= 0 && row < m_cells.size() ? m_cells.at(row) : nullptr;
}

bool ServicesListTableView::touchesBegan(const QPointF& point)
{
    m_touchedRow = -1;
    if (!m_page || point.y() < 0)
        return false;
    const int row = int(point.y() / rowHeight());
    UIView* cell = cellAt(row);
    if (!cell)
        return false;
    const int parity = row % 2;
    int col = int(point.x() / (110 * ZeltoUtils::ipadScale()));
    const int rest = ServicesListPage::tempCountOfServices() - 2 * row;
    if ((parity == 0 && col == 2) || (parity == 1 && col == 0) || (parity == 1 && col == 1 && rest == 1))
        return false;
    if (parity == 1) {
        --col;
        if (rest == 1)
            --col;
    }
    ServicesListPage::setNewRow(2 * row + col);
    m_selectedCell = cell;
    m_selectedIcon = nullptr;
    for (QWidget* child : cell->subviews()) {
        auto* icon = qobject_cast<UIImageView*>(child);
        if (icon && icon->tag() == col + row * 1024 + 1024)
            m_selectedIcon = icon;
    }
    if (m_selectedIcon) {
        const QRectF f = m_selectedIcon->frame();
        m_selectedIcon->setFrame(QRectF(f.topLeft(), f.size() * 0.8));
        QTimer::singleShot(200, this, &ServicesListTableView::revertSize);
    }
    m_touchedRow = row;
    return true;
}

bool ServicesListTableView::touchesEnded(const QPointF& point)
{
    const int row = m_touchedRow;
    m_touchedRow = -1;
    if (row < 0 || !m_page || !rect().contains(point.toPoint()))
        return false;
    m_page->runService(row);
    return true;
}

void ServicesListTableView::touchesCancelled()
{
    m_touchedRow = -1;
}

void ServicesListTableView::revertSize()
{
    if (!m_selectedIcon)
        return;
    const QRectF f = m_selectedIcon->frame();
    m_selectedIcon->setFrame(QRectF(f.topLeft(), f.size() * 1.25));
}

void ServicesListTableView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_touchStart = event->globalPosition();
    touchesBegan(event->position());
}

// A finger that moves on is scrolling, not choosing, even where the shelf has
// nothing to scroll.
void ServicesListTableView::mouseMoveEvent(QMouseEvent* event)
{
    if ((event->globalPosition() - m_touchStart).manhattanLength() >= TouchDragScroller::kDragThreshold)
        touchesCancelled();
}

void ServicesListTableView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if ((event->globalPosition() - m_touchStart).manhattanLength() >= TouchDragScroller::kDragThreshold)
        touchesCancelled();
    touchesEnded(event->position());
}
