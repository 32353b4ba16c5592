// A long text that scrolls: a book chapter, a sermon or a unit's details. The
// text is laid out once for the view's width (again only when the width or
// the font changes), paragraph by paragraph, and a paint draws only the lines
// in sight, so a text of tens of thousands of characters scrolls as smoothly
// as a short one. Right to left like the rest of the app: each paragraph runs
// in the direction of its first strong letter, aligned as the view says.
#pragma once

#include "platform/UIScrollView.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <memory>
#include <vector>

class QTextLayout;

class ScrollingTextView : public UIScrollView {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "ScrollingTextView";
    // Points between the text and the view's sides, and above the first line.
    static constexpr double kPadding = 8;

    explicit ScrollingTextView(QWidget* parent = nullptr);
    ~ScrollingTextView() override;

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    QFont textFont() const { return m_font; }
    void setTextFont(const QFont& font);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& colour);
    // Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight (screen sides).
    Qt::Alignment textAlignment() const { return m_alignment; }
    void setTextAlignment(Qt::Alignment alignment);

    // Lines of the present layout (tests compare layouts).
    int lineCount() const;
    // How many times the text was laid out since it was set.
    int layoutCount() const { return m_layoutCount; }
    // The direction a paragraph runs in: that of its first strong letter or explicit mark, else right to left.
    static Qt::LayoutDirection paragraphDirection(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Page;
    struct Paragraph;

    void relayout();
    void paintPage(QPainter& painter, const QRect& exposed) const;

    QString m_text;
    QFont m_font;
    QColor m_textColor = Qt::black;
    Qt::Alignment m_alignment = Qt::AlignRight;
    std::vector<Paragraph> m_paragraphs;
    int m_laidOutWidth = -1;
    int m_layoutCount = 0;
    Page* m_page = nullptr;
};
