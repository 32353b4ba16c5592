#include "platform/UIScrollView.h"

#include "platform/TouchDragScroller.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
const char* const kPlaneOwner = "brindleScrollPlaneOwner";
constexpr qreal kIndicatorThickness = 3;
constexpr qreal kIndicatorInset = 2;
constexpr qreal kHintWidth = 22;
// Below this the marks would be too small to see; they are left out.
constexpr qreal kLeastHintHeight = 8;
} // namespace

// Drawn over the content: the indicator while the content moves, and the
// marks at the edges the content goes on beyond. It takes no touch.
class UIScrollView::Decorations : public QWidget {
public:
    explicit Decorations(UIScrollView* owner)
        : QWidget(owner)
        , m_owner(owner)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_owner->showsOverflowHint())
            paintHints(painter);
        if (m_owner->isShowingScrollIndicator())
            paintIndicators(painter);
    }

private:
    void paintIndicators(QPainter& painter) const
    {
        const QSizeF view = size();
        const QSizeF content = m_owner->contentSize();
        const QPointF offset = m_owner->contentOffset();
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 110));
        if (content.height() > view.height()) {
            const qreal length = std::max<qreal>(20, view.height() * view.height() / content.height());
            const qreal travel = view.height() - length - 2 * kIndicatorInset;
            const qreal top = kIndicatorInset + travel * offset.y() / (content.height() - view.height());
            painter.drawRoundedRect(QRectF(view.width() - kIndicatorThickness - kIndicatorInset, top,
                                        kIndicatorThickness, length), 1.5, 1.5);
        }
        if (content.width() > view.width()) {
            const qreal length = std::max<qreal>(20, view.width() * view.width() / content.width());
            const qreal travel = view.width() - length - 2 * kIndicatorInset;
            const qreal left = kIndicatorInset + travel * offset.x() / (content.width() - view.width());
            painter.drawRoundedRect(QRectF(left, view.height() - kIndicatorThickness - kIndicatorInset, length,
                                        kIndicatorThickness), 1.5, 1.5);
        }
    }

    // A soft shade at the edge and a chevron pointing where more lies, both
    // in the room below the content's views: a mark never covers one of them
    // (the group strip's buttons stand on a line above its bottom edge).
    void paintHints(QPainter& painter) const
    {
        const Qt::Edges edges = m_owner->overflowEdges();
        const qreal top = bandTop();
        const qreal bandHeight = height() - top;
        if (bandHeight < kLeastHintHeight)
            return;
        for (Qt::Edge edge : {Qt::LeftEdge, Qt::RightEdge}) {
            if (!(edges & edge))
                continue;
            const bool right = edge == Qt::RightEdge;
            const QRectF band(right ? width() - kHintWidth : 0, top, kHintWidth, bandHeight);
            QLinearGradient shade(band.topLeft(), band.topRight());
            shade.setColorAt(right ? 0 : 1, QColor(0, 0, 0, 0));
            shade.setColorAt(right ? 1 : 0, QColor(0, 0, 0, 90));
            painter.fillRect(band, shade);
            const qreal x = band.center().x();
            const qreal y = band.center().y();
            const qreal half = std::min<qreal>(8, bandHeight / 2 - 2);
            const qreal d = (right ? 1 : -1) * half / 2;
            QPainterPath chevron;
            chevron.moveTo(x - d, y - half);
            chevron.lineTo(x + d, y);
            chevron.lineTo(x - d, y + half);
            painter.setPen(QPen(QColor(255, 255, 255, 230), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(chevron);
        }
    }

    // The top of the room below the content's views (the whole height while it has none).
    qreal bandTop() const
    {
        const QWidget* plane = m_owner->contentPlane();
        const QRect used = plane->childrenRect();
        if (used.isEmpty())
            return 0;
        return std::clamp<qreal>(used.bottom() + 1 + plane->y(), 0, height());
    }

    UIScrollView* m_owner;
};

UIScrollView::UIScrollView(std::string_view kind, QWidget* parent)
    : UIView(kind, parent)
    , m_plane(new QWidget(this))
    , m_decorations(new Decorations(this))
    , m_indicatorTimer(new QTimer(this))
{
    m_plane->setProperty(kPlaneOwner, QVariant::fromValue<QObject*>(this));
    m_plane->setAttribute(Qt::WA_NoSystemBackground);
    m_plane->setLayoutDirection(Qt::RightToLeft);
    m_indicatorTimer->setSingleShot(true);
    m_indicatorTimer->setInterval(kIndicatorMilliseconds);
    connect(m_indicatorTimer, &QTimer::timeout, this, [this] {
        m_indicatorShown = false;
        updateDecorations();
    });
    TouchDragScroller::install();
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
    updateDecorations();
}

bool UIScrollView::canScroll(Qt::Orientation orientation) const
{
    if (!m_scrollEnabled)
        return false;
    if (orientation == Qt::Horizontal)
        return m_contentSize.width() > width();
    return m_contentSize.height() > height();
}

void UIScrollView::dragContentTo(const QPointF& offset)
{
    m_dragging = true;
    m_indicatorShown = true;
    m_indicatorTimer->stop();
    setContentOffset(offset);
}

void UIScrollView::endDrag()
{
    m_dragging = false;
    m_indicatorTimer->start();
}

void UIScrollView::flashScrollIndicators()
{
    if (!canScroll(Qt::Vertical) && !canScroll(Qt::Horizontal))
        return;
    m_indicatorShown = true;
    updateDecorations();
    if (!m_dragging)
        m_indicatorTimer->start();
}

void UIScrollView::setShowsOverflowHint(bool shows)
{
    m_showsOverflowHint = shows;
    updateDecorations();
}

Qt::Edges UIScrollView::overflowEdges() const
{
    Qt::Edges edges;
    if (m_contentOffset.x() > 0.5)
        edges |= Qt::LeftEdge;
    if (m_contentOffset.x() + width() < m_contentSize.width() - 0.5)
        edges |= Qt::RightEdge;
    if (m_contentOffset.y() > 0.5)
        edges |= Qt::TopEdge;
    if (m_contentOffset.y() + height() < m_contentSize.height() - 0.5)
        edges |= Qt::BottomEdge;
    return edges;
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

void UIScrollView::updateDecorations()
{
    const bool hint = m_showsOverflowHint && (overflowEdges() & (Qt::LeftEdge | Qt::RightEdge));
    if (!hint && !m_indicatorShown) {
        m_decorations->hide();
        return;
    }
    m_decorations->setGeometry(rect());
    m_decorations->raise();
    m_decorations->show();
    m_decorations->update();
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
    flashScrollIndicators();
    event->accept();
}
