#include "pages/GalleryTableView.h"

#include "pages/GalleryTableCell.h"

#include <QTimer>

#include <cmath>

GalleryTableView::GalleryTableView(const QRectF& frame, QWidget* parent)
    : UITableView(kKind, frame, parent)
{
}

void GalleryTableView::touchesBegan(const QPointF& point)
{
    receivedTouches(point);
}

void GalleryTableView::receivedTouches(const QPointF& point)
{
    const int row = indexPathForRowAtPoint(point);
    const int w = GalleryTableCell::columnWidth(m_columns);
    const int column = w > 0 ? int(std::floor(point.x() / w)) : -1;
    m_selectedCell = cellForRowAtIndexPath(row);
    m_selectedIcon = nullptr;
    if (m_selectedCell && column >= 0 && column < m_columns) {
        for (auto* view : m_selectedCell->contentView()->findChildren<UIView*>()) {
            if (view->tag() == GalleryTableCell::pictureTag(row, column)) {
                m_selectedIcon = view;
                break;
            }
        }
    }
    if (m_touchListener)
        m_touchListener(row, column);
    if (m_selectedIcon)
        shrink(m_selectedIcon);
}

void GalleryTableView::shrink(UIView* icon)
{
    const QRectF frame = icon->frame();
    // A picture touched again before it returned keeps the size it had first.
    if (!m_savedSizes.contains(icon))
        m_savedSizes.insert(icon, { QPointer<UIView>(icon), frame.size() });
    icon->setFrame(QRectF(frame.topLeft(), frame.size() * kShrink));
    QTimer::singleShot(kRevertMilliseconds, this, [this, icon] { revertSize(icon); });
}

void GalleryTableView::revertSize(UIView* icon)
{
    const auto saved = m_savedSizes.find(icon);
    if (saved == m_savedSizes.end())
        return;
    if (UIView* view = saved->first.data())
        view->setFrame(QRectF(view->frame().topLeft(), saved->second));
    m_savedSizes.erase(saved);
}

void GalleryTableView::revertSize()
{
    for (auto saved = m_savedSizes.begin(); saved != m_savedSizes.end(); saved = m_savedSizes.erase(saved)) {
        UIView* icon = saved->first.data();
        if (icon)
            icon->setFrame(QRectF(icon->frame().topLeft(), saved->second));
    }
}
