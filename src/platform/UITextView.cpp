#include "platform/UITextView.h"

#include "platform/PersianFonts.h"

#include <QFontMetricsF>
#include <QPainter>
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
    const QString text = shownText();
    const QList<QTextLayout::FormatRange> verbatim = PersianFonts::verbatimRuns(text);
    if (!verbatim.isEmpty()) {
        QTextLayout layout;
        return QSizeF(size.width(), layOut(layout, text, verbatim, lineWidth));
    }
    const QSizeF lines = PersianFonts::measure(text, m_font, QSizeF(lineWidth, 1.0e6), PersianFonts::Wrap::Word);
    return QSizeF(size.width(), lines.height());
}

QTextOption UITextView::textOption() const
{
    // Left and right mean the screen edges, whatever the text direction.
    QTextOption option(m_alignment | Qt::AlignTop | Qt::AlignAbsolute);
    // Like the phone's labels, a text runs in the direction of its first strong
    // letter: Persian right to left, a Gregorian date such as "20 Mar 2024" left to right.
    option.setTextDirection(Qt::LayoutDirectionAuto);
    option.setWrapMode(QTextOption::WordWrap);
    return option;
}

qreal UITextView::layOut(QTextLayout& layout, const QString& text, const QList<QTextLayout::FormatRange>& verbatim,
    qreal lineWidth) const
{
    QString lines = text;
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(lines);
    layout.setFont(m_font);
    layout.setTextOption(textOption());
    layout.setFormats(verbatim);
    const qreal leading = QFontMetricsF(m_font).leading();
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, height));
        height += line.height() + leading;
    }
    layout.endLayout();
    return height;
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
    // The lines are laid out and placed here, as the measuring lays them out:
    // the blank a line is broken after stays at its end, out of sight, so
    // every line of a right-to-left paragraph starts at the same edge.
    const QRectF area = QRectF(rect()).adjusted(kLinePadding, 0, -kLinePadding, 0);
    const QString text = shownText();
    QTextLayout layout;
    layOut(layout, text, PersianFonts::verbatimRuns(text), area.width());
    layout.draw(&painter, area.topLeft());
}
