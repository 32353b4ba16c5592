#include "platform/ScrollingTextView.h"

#include "platform/PersianFonts.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

struct ScrollingTextView::Paragraph {
    std::unique_ptr<QTextLayout> layout;
    double top = 0;
    double height = 0;
};

// The whole text's surface on the scroll view's content plane; the plane
// moves it, the paint draws the part that shows.
class ScrollingTextView::Page : public QWidget {
public:
    explicit Page(ScrollingTextView* owner) : QWidget(nullptr), m_owner(owner)
    {
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        m_owner->paintPage(painter, event->rect());
    }

private:
    ScrollingTextView* m_owner;
};

ScrollingTextView::ScrollingTextView(QWidget* parent)
    : UIScrollView(kKind, parent)
    , m_font(PersianFonts::byekan(22))
    , m_page(new Page(this))
{
    addSubview(m_page);
}

ScrollingTextView::~ScrollingTextView() = default;

void ScrollingTextView::setText(const QString& text)
{
    m_text = text;
    m_layoutCount = 0;
    relayout();
}

void ScrollingTextView::setTextFont(const QFont& font)
{
    m_font = font;
    relayout();
}

void ScrollingTextView::setTextColor(const QColor& colour)
{
    m_textColor = colour;
    m_page->update();
}

void ScrollingTextView::setTextAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    relayout();
}

int ScrollingTextView::lineCount() const
{
    int lines = 0;
    for (const Paragraph& paragraph : m_paragraphs)
        lines += paragraph.layout->lineCount();
    return lines;
}

// A paragraph runs in the direction of its first strong letter or explicit
// mark (the sign-up instructions open each line with a right-to-left
// embedding before a "-"); one with neither runs right to left, as the app does.
Qt::LayoutDirection ScrollingTextView::paragraphDirection(const QString& text)
{
    for (const QChar c : text) {
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
            return Qt::RightToLeft;
        case QChar::DirL:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirLRI:
            return Qt::LeftToRight;
        default:
            break;
        }
    }
    return Qt::RightToLeft;
}

void ScrollingTextView::relayout()
{
    m_laidOutWidth = width();
    m_paragraphs.clear();
    m_page->update();
    // A view without its frame yet is laid out when it gets one.
    if (width() <= 2 * kPadding) {
        setContentSize(QSizeF());
        return;
    }
    const double lineWidth = std::max(1.0, width() - 2 * kPadding);
    QTextOption option(m_alignment | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QFontMetricsF metrics(m_font);
    double top = kPadding;
    // Line feeds and carriage returns both end a paragraph, as they do on the phone.
    QString normalised = m_text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar(u'\r'), QChar(u'\n'));
    const QStringList paragraphs = normalised.split(QChar(u'\n'));
    m_paragraphs.reserve(size_t(paragraphs.size()));
    for (const QString& text : paragraphs) {
        Paragraph paragraph;
        paragraph.layout = std::make_unique<QTextLayout>(text, m_font);
        option.setTextDirection(paragraphDirection(text));
        paragraph.layout->setTextOption(option);
        paragraph.layout->beginLayout();
        double y = 0;
        for (QTextLine line = paragraph.layout->createLine(); line.isValid(); line = paragraph.layout->createLine()) {
            line.setLineWidth(lineWidth);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        paragraph.layout->endLayout();
        paragraph.top = top;
        // An empty paragraph still takes one line.
        paragraph.height = std::max(y, metrics.height());
        top += paragraph.height;
        m_paragraphs.push_back(std::move(paragraph));
    }
    ++m_layoutCount;
    const double contentHeight = m_text.isEmpty() ? 0 : std::ceil(top + kPadding);
    m_page->setGeometry(0, 0, width(), int(std::max<double>(height(), contentHeight)));
    setContentSize(QSizeF(width(), contentHeight));
}

void ScrollingTextView::paintPage(QPainter& painter, const QRect& exposed) const
{
    if (m_text.isEmpty())
        return;
    painter.setPen(m_textColor);
    painter.setFont(m_font);
    const auto first = std::upper_bound(m_paragraphs.begin(), m_paragraphs.end(), double(exposed.top()),
        [](double y, const Paragraph& paragraph) { return y < paragraph.top + paragraph.height; });
    for (auto it = first; it != m_paragraphs.end() && it->top <= exposed.bottom(); ++it)
        it->layout->draw(&painter, QPointF(kPadding, it->top), {}, QRectF(exposed));
}

void ScrollingTextView::resizeEvent(QResizeEvent* event)
{
    UIScrollView::resizeEvent(event);
    if (width() != m_laidOutWidth)
        relayout();
    else
        m_page->setGeometry(0, 0, width(), std::max(height(), int(std::ceil(contentSize().height()))));
}

