// A one-line text field: the user's text in a border style, a font, an
// alignment and a keyboard type. Before any edit of the user's (typing,
// pasting, deleting) takes effect the delegate, when there is one, is asked
// whether the changed range may take the new text; text set by code is not asked about.
#pragma once

#include "platform/UIView.h"

#include <QString>

class QLineEdit;
class TextFieldDelegate;

class TextField : public UIView {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "TextField";

    enum class BorderStyle { None = 0, Line = 1, Bezel = 2, RoundedRect = 3 };
    // The platform's keyboard type numbers that the app uses.
    static constexpr int KeyboardTypeDefault = 0;
    static constexpr int KeyboardTypeNumberPad = 4;

    explicit TextField(QWidget* parent = nullptr) : TextField(kKind, parent) {}

    QString text() const;
    void setText(const QString& text);
    BorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(BorderStyle style);
    int keyboardType() const { return m_keyboardType; }
    void setKeyboardType(int type);
    Qt::Alignment textAlignment() const;
    void setTextAlignment(Qt::Alignment alignment);
    QFont textFont() const;
    void setTextFont(const QFont& font);

    // Not owned.
    TextFieldDelegate* delegate() const { return m_delegate; }
    void setDelegate(TextFieldDelegate* delegate) { m_delegate = delegate; }

    // The editor inside, for tests that type into it.
    QLineEdit* lineEdit() const { return m_lineEdit; }

protected:
    TextField(std::string_view kind, QWidget* parent);
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TextFieldGate;
    // The edit that turns the current text into `proposed`, put to the delegate.
    bool allowsChange(const QString& proposed) const;

    QLineEdit* m_lineEdit = nullptr;
    QString m_acceptedText;
    TextFieldDelegate* m_delegate = nullptr;
    BorderStyle m_borderStyle = BorderStyle::None;
    int m_keyboardType = KeyboardTypeDefault;
};
