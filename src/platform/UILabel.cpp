#include "platform/UILabel.h"

#include "platform/PersianFonts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

UILabel::UILabel(std::string_view kind, QWidget* parent)
    : UIView(kind, parent)
    , m_font(PersianFonts::byekan(17))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void UILabel::setText(const QString& text)
{
    m_text = text;
    setAccessibleName(text);
    update();
}

void UILabel::setFont(const QFont& font)
{
    m_font = font;
    update();
}

void UILabel::setTextColor(const QBrush& brush)
{
    m_textColor = brush;
    update();
}

void UILabel::setShadowColor(const std::optional<QColor>& colour)
{
    m_shadowColor = colour;
    update();
}

void UILabel::setShadowOffset(QPointF offset)
{
    m_shadowOffset = offset;
    update();
}

void UILabel::setTextAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void UILabel::setNumberOfLines(int lines)
{
    m_numberOfLines = lines;
    update();
}

int UILabel::textFlags() const
{
    // Left and right are the screen's edges, whatever the text's direction.
    const int wrap = m_numberOfLines == 1 ? Qt::TextSingleLine : Qt::TextWordWrap;
    return int(m_alignment) | Qt::AlignVCenter | Qt::AlignAbsolute | wrap;
}

void UILabel::sizeToFit()
{
    const QFontMetricsF metrics(m_font);
    const double width = m_numberOfLines == 1 ? 1.0e6 : frame().width();
    const QRectF used = metrics.boundingRect(QRectF(0, 0, width, 1.0e6), textFlags() & ~Qt::AlignVCenter, m_text);
    setFrame(QRectF(frame().topLeft(), QSizeF(std::ceil(used.width()), std::ceil(used.height()))));
}

void UILabel::paintEvent(QPaintEvent* event)
{
    UIView::paintEvent(event);
    if (m_text.isEmpty())
        return;
    QPainter painter(this);
    painter.setFont(m_font);
    painter.setLayoutDirection(Qt::RightToLeft);
    const QRectF area(rect());
    if (m_shadowColor) {
        painter.setPen(*m_shadowColor);
        painter.drawText(area.translated(m_shadowOffset), textFlags(), m_text);
    }
    painter.setPen(QPen(m_textColor, 1));
    painter.drawText(area, textFlags(), m_text);
}
