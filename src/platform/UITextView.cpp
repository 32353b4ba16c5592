#include "platform/UITextView.h"

#include "platform/PersianFonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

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

QSizeF UITextView::sizeThatFits(const QSizeF& size) const
{
    const qreal lineWidth = std::max<qreal>(0, size.width() - 2 * kLinePadding);
    const QSizeF lines = PersianFonts::measure(shownText(), m_font, QSizeF(lineWidth, 1.0e6), PersianFonts::Wrap::Word);
    return QSizeF(size.width(), lines.height());
}

QString UITextView::shownText() const
{
    // A carriage return ends a line, as on the phone.
    QString shown = m_text;
    return shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

void UITextView::paintEvent(QPaintEvent* event)
{
    UIView::paintEvent(event);
    if (m_text.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(m_textColor);
    // Left and right mean the screen edges, whatever the text direction.
    QTextOption option(m_alignment | Qt::AlignAbsolute);
    // Like the phone's labels, a text runs in the direction of its first strong
    // letter: Persian right to left, a Gregorian date such as "20 Mar 2024" left to right.
    option.setTextDirection(Qt::LayoutDirectionAuto);
    option.setWrapMode(QTextOption::WordWrap);
    // The lines are laid out and placed here, as the measuring lays them out:
    // the blank a line is broken after stays at its end, out of sight, so
    // every line of a right-to-left paragraph starts at the same edge.
    QString text = shownText();
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, m_font, this);
    layout.setTextOption(option);
    const QRectF box = QRectF(rect()).adjusted(kLinePadding, 0, -kLinePadding, 0);
    const qreal leading = QFontMetricsF(m_font).leading();
    qreal top = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        line.setPosition(QPointF(0, top));
        top += line.height() + leading;
    }
    layout.endLayout();
    layout.draw(&painter, box.topLeft());
}
