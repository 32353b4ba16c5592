#include "platform/LinearLayoutView.h"

void LinearLayoutView::setOrientation(Orientation orientation)
{
    m_orientation = orientation;
    layoutItems();
}

void LinearLayoutView::addItem(const LinearLayoutItemPtr& item)
{
    if (!item || !item->view())
        return;
    item->setMargin(item->view()->frame().topLeft());
    m_items.append(item);
    addSubview(item->view());
    layoutItems();
}

void LinearLayoutView::layoutItems()
{
    qreal end = 0;
    for (const LinearLayoutItemPtr& item : m_items) {
        UIView* view = item->view();
        if (!view)
            continue;
        const QPointF margin = item->margin();
        const QSizeF size = view->frame().size();
        if (m_orientation == Orientation::Vertical) {
            view->setFrame(QRectF(QPointF(margin.x(), end + margin.y()), size));
            end += margin.y() + size.height();
        } else {
            view->setFrame(QRectF(QPointF(end + margin.x(), margin.y()), size));
            end += margin.x() + size.width();
        }
    }
}
