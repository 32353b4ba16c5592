// A one-piece text label: its text centred vertically in the frame and placed
// left, centre or right, in a font, a colour or a picture pattern, with an
// optional shadow one offset away. With numberOfLines 0 it wraps at words
// over as many lines as it needs; with 1 it stays on one line.
#pragma once

#include "platform/UIView.h"

#include <QBrush>
#include <QFont>
#include <QPointF>
#include <QString>

#include <optional>

class UILabel : public UIView {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "UILabel";

    explicit UILabel(QWidget* parent = nullptr) : UILabel(kKind, parent) {}

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    const QFont& font() const { return m_font; }
    void setFont(const QFont& font);
    // A colour, or a picture repeated under the letters.
    const QBrush& textColor() const { return m_textColor; }
    void setTextColor(const QBrush& brush);
    const std::optional<QColor>& shadowColor() const { return m_shadowColor; }
    void setShadowColor(const std::optional<QColor>& colour);
    QPointF shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(QPointF offset);
    // Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight.
    Qt::Alignment textAlignment() const { return m_alignment; }
    void setTextAlignment(Qt::Alignment alignment);
    int numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(int lines);

    // The frame takes the size of the text, its origin kept.
    void sizeToFit();

protected:
    UILabel(std::string_view kind, QWidget* parent);
    void paintEvent(QPaintEvent* event) override;

private:
    int textFlags() const;

    QString m_text;
    QFont m_font;
    QBrush m_textColor { Qt::black };
    std::optional<QColor> m_shadowColor;
    QPointF m_shadowOffset { 0, -1 };
    Qt::Alignment m_alignment = Qt::AlignLeft;
    int m_numberOfLines = 1;
};
