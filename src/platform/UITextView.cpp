#include "platform/UITextView.h"

#include "platform/PersianFonts.h"

#include <QPainter>
#include <QTextOption>

UITextView::UITextView(std::string_view kind, QWidget* parent)
    : UIView(kind, parent)
    , m_font(PersianFonts::byekan(13))
{
}

void UITextView::setText(const QString& text)
{
    m_text = text;
    update();
}

void UITextView::setTextFont(const QFont& font)
{
    m_font = font;
    update();
}

void UITextView::setTextColor(const QColor& colour)
{
    m_textColor = colour;
    update();
}

void UITextView::setTextAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void UITextView::paintEvent(QPaintEvent* event)
{
    UIView::paintEvent(event);
    if (m_text.isEmpty())
        return;
    QPainter painter(this);
    painter.setFont(m_font);
    painter.setPen(m_textColor);
    painter.setLayoutDirection(Qt::RightToLeft);
    // Left and right mean the screen edges, whatever the text direction.
    QTextOption option(m_alignment | Qt::AlignTop | Qt::AlignAbsolute);
    // Like the phone's labels, a text runs in the direction of its first strong
    // letter: Persian right to left, a Gregorian date such as "20 Mar 2024" left to right.
    option.setTextDirection(Qt::LayoutDirectionAuto);
    option.setWrapMode(QTextOption::WordWrap);
    // The phone's text views keep their lines 5 points in from either side.
    constexpr qreal kLinePadding = 5;
    // A carriage return ends a line, as on the phone.
    QString shown = m_text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    painter.drawText(QRectF(rect()).adjusted(kLinePadding, 0, -kLinePadding, 0), shown, option);
}
