#include "platform/UIScrollView.h"

#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
const char* const kPlaneOwner = "brindleScrollPlaneOwner";
}

UIScrollView::UIScrollView(std::string_view kind, QWidget* parent)
    : UIView(kind, parent)
    , m_plane(new QWidget(this))
{
    m_plane->setProperty(kPlaneOwner, QVariant::fromValue<QObject*>(this));
    m_plane->setAttribute(Qt::WA_NoSystemBackground);
    m_plane->setLayoutDirection(Qt::RightToLeft);
    placePlane();
}

UIScrollView* UIScrollView::scrollViewOfPlane(const QWidget* parent)
{
    if (!parent)
        return nullptr;
    return qobject_cast<UIScrollView*>(parent->property(kPlaneOwner).value<QObject*>());
}

void UIScrollView::setContentSize(const QSizeF& size)
{
    m_contentSize = size;
    setContentOffset(m_contentOffset);
}

void UIScrollView::setContentOffset(const QPointF& offset)
{
    const qreal maxX = std::max<qreal>(0, m_contentSize.width() - width());
    const qreal maxY = std::max<qreal>(0, m_contentSize.height() - height());
    m_contentOffset = QPointF(std::clamp<qreal>(offset.x(), 0, maxX), std::clamp<qreal>(offset.y(), 0, maxY));
    placePlane();
}

void UIScrollView::addSubview(QWidget* view)
{
    if (!view)
        return;
    view->setParent(m_plane);
    view->raise();
    view->show();
}

QList<QWidget*> UIScrollView::subviews() const
{
    return m_plane->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

void UIScrollView::placePlane()
{
    const int w = std::max(width(), int(std::ceil(m_contentSize.width())));
    const int h = std::max(height(), int(std::ceil(m_contentSize.height())));
    m_plane->setGeometry(-int(std::lround(m_contentOffset.x())), -int(std::lround(m_contentOffset.y())), w, h);
}

void UIScrollView::resizeEvent(QResizeEvent* event)
{
    UIView::resizeEvent(event);
    setContentOffset(m_contentOffset);
}

void UIScrollView::wheelEvent(QWheelEvent* event)
{
    const bool tall = m_contentSize.height() > height();
    const bool wide = m_contentSize.width() > width();
    if (!m_scrollEnabled || (!tall && !wide)) {
        event->ignore();
        return;
    }
    // A plain wheel scrolls whichever way the content overflows, so a strip
    // that only scrolls sideways (the home screen's group buttons) turns with it too.
    const QPoint delta = event->angleDelta();
    QPointF step(delta.x() / 4.0, delta.y() / 4.0);
    if (!tall)
        step = QPointF(delta.x() ? step.x() : step.y(), 0);
    else if (!wide)
        step.setX(0);
    setContentOffset(m_contentOffset - step);
    event->accept();
}
