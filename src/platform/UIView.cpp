#include "platform/UIView.h"

#include <QPainter>

#include <cmath>

UIView::UIView(std::string_view kind, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setLayoutDirection(Qt::RightToLeft);
    // A view has no size until someone gives it a frame.
    setGeometry(0, 0, 0, 0);
}

UIView::~UIView() = default;

std::string_view UIView::kindOf(const QWidget* widget)
{
    const auto* view = qobject_cast<const UIView*>(widget);
    return view ? view->kind() : std::string_view();
}

QRect UIView::toPixels(const QRectF& frame)
{
    const int left = int(std::lround(frame.x()));
    const int top = int(std::lround(frame.y()));
    const int right = int(std::lround(frame.x() + frame.width()));
    const int bottom = int(std::lround(frame.y() + frame.height()));
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

void UIView::setFrame(const QRectF& frame)
{
    m_frame = frame;
    setGeometry(toPixels(frame));
}

void UIView::setBoundsSize(const QSizeF& size)
{
    const QPointF centre = m_frame.center();
    setFrame(QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()));
}

void UIView::setBackgroundColor(const std::optional<QColor>& colour)
{
    m_backgroundColor = colour;
    update();
}

void UIView::setLayerContents(const QImage& image)
{
    m_layerContents = image;
    update();
}

void UIView::addSubview(QWidget* view)
{
    if (!view)
        return;
    view->setParent(this);
    raiseAmongSiblings(view);
    view->show();
}

QList<QWidget*> UIView::subviews() const
{
    return findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

void UIView::removeAllSubviews()
{
    for (QWidget* view : subviews()) {
        removeFromSuperview(view);
        view->deleteLater();
    }
}

void UIView::removeFromSuperview(QWidget* view)
{
    if (!view || !view->parentWidget())
        return;
    view->hide();
    view->setParent(nullptr);
}

void UIView::bringSubviewToFront(QWidget* view)
{
    if (view && view->parentWidget() == this)
        raiseAmongSiblings(view);
}

void UIView::setStaysInFront(bool on)
{
    m_staysInFront = on;
    if (on)
        raise();
}

void UIView::raiseAmongSiblings(QWidget* view)
{
    if (!view)
        return;
    view->raise();
    QWidget* parent = view->parentWidget();
    if (!parent)
        return;
    // Raising reorders the children: the walk goes over a copy, bottom to top.
    const QObjectList children = parent->children();
    for (QObject* child : children) {
        auto* sibling = qobject_cast<UIView*>(child);
        if (sibling && sibling != view && sibling->staysInFront())
            sibling->raise();
    }
}

void UIView::paintEvent(QPaintEvent*)
{
    if (!m_backgroundColor && m_layerContents.isNull())
        return;
    QPainter painter(this);
    if (m_backgroundColor)
        painter.fillRect(rect(), *m_backgroundColor);
    if (!m_layerContents.isNull())
        painter.drawImage(rect(), m_layerContents);
}

// Someone moved or sized the widget directly: the frame follows, unless the
// change is only the rounding of our own frame.
void UIView::syncFrameFromGeometry()
{
    if (geometry() != toPixels(m_frame))
        m_frame = QRectF(geometry());
}

void UIView::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    syncFrameFromGeometry();
}

void UIView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    syncFrameFromGeometry();
}
