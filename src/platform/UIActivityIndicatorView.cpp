#include "platform/UIActivityIndicatorView.h"

#include <QPainter>

#include <algorithm>

UIActivityIndicatorView::UIActivityIndicatorView(QWidget* parent)
    : UIView(kKind, parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer.setInterval(kStepMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % kSpokes;
        update();
    });
    hide();
}

void UIActivityIndicatorView::setActivityIndicatorViewStyle(Style style)
{
    m_style = style;
    const double side = style == Style::WhiteLarge ? kLargeSide : kSide;
    setBoundsSize(QSizeF(side, side));
    update();
}

QColor UIActivityIndicatorView::spokeColor() const
{
    return m_style == Style::Gray ? QColor(0x80, 0x80, 0x80) : QColor(Qt::white);
}

void UIActivityIndicatorView::startAnimating()
{
    m_animating = true;
    show();
    raise();
}

void UIActivityIndicatorView::stopAnimating()
{
    m_animating = false;
    m_timer.stop();
    hide();
}

void UIActivityIndicatorView::showEvent(QShowEvent* event)
{
    UIView::showEvent(event);
    if (m_animating)
        m_timer.start();
}

void UIActivityIndicatorView::hideEvent(QHideEvent* event)
{
    UIView::hideEvent(event);
    m_timer.stop();
}

void UIActivityIndicatorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    QPen pen(spokeColor());
    pen.setWidthF(side / 10.0);
    pen.setCapStyle(Qt::RoundCap);
    for (int i = 0; i < kSpokes; ++i) {
        // The spoke of the current step is the darkest; the ones behind it fade.
        const int age = (m_step - i + kSpokes) % kSpokes;
        QColor colour = pen.color();
        colour.setAlphaF(1.0 - 0.75 * age / double(kSpokes - 1));
        QPen spoke = pen;
        spoke.setColor(colour);
        painter.setPen(spoke);
        painter.save();
        painter.rotate(i * 360.0 / kSpokes);
        painter.drawLine(QPointF(0, -side * 0.22), QPointF(0, -side * 0.42));
        painter.restore();
    }
}
