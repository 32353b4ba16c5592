// A text that is shown, not edited: drawn right to left in its font and colour,
// aligned left, centre or right, wrapped at words, starting at the top. A line
// feed or a carriage return starts a new line. File paths and web addresses
// in it keep their own characters (see PersianFonts::verbatimRuns).
#pragma once

#include "platform/UIView.h"

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

class UITextView : public UIView {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "UITextView";
    // The phone's text views keep their lines this many points in from either side.
    static constexpr qreal kLinePadding = 5;

    explicit UITextView(QWidget* parent = nullptr) : UITextView(kKind, parent) {}

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    QFont textFont() const { return m_font; }
    void setTextFont(const QFont& font);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& colour);
    // Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight.
    Qt::Alignment textAlignment() const { return m_alignment; }
    void setTextAlignment(Qt::Alignment alignment);
    bool isEditable() const { return false; }
    // The size that shows the whole text when the view is `size.width()` wide:
    // that width, and the height of the lines as they are drawn in it.
    QSizeF sizeThatFits(const QSizeF& size) const;

protected:
    UITextView(std::string_view kind, QWidget* parent);
    void paintEvent(QPaintEvent* event) override;

private:
    // The text as drawn and measured.
    QString shownText() const;
    QTextOption textOption() const;
    // Lays out a text with paths or addresses in it, as drawText would lay
    // out the rest; the height of its lines.
    qreal layOut(QTextLayout& layout, const QString& text, const QList<QTextLayout::FormatRange>& verbatim,
        qreal lineWidth) const;

    QString m_text;
    QFont m_font;
    QColor m_textColor = Qt::black;
    Qt::Alignment m_alignment = Qt::AlignRight;
};
