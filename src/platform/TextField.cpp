#include "platform/TextField.h"

#include "platform/TextFieldDelegate.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>

// Every edit of the user's reaches a line edit's validator as the text it
// would make, so the gate sees typing, pasting and deleting alike.
class TextFieldGate : public QValidator {
public:
    explicit TextFieldGate(TextField* field) : QValidator(field), m_field(field) {}
    State validate(QString& input, int&) const override
    {
        return m_field->allowsChange(input) ? Acceptable : Invalid;
    }

private:
    TextField* m_field;
};

TextField::TextField(std::string_view kind, QWidget* parent)
    : UIView(kind, parent)
    , m_lineEdit(new QLineEdit(this))
{
    m_lineEdit->setFrame(false);
    m_lineEdit->setValidator(new TextFieldGate(this));
    // The editor already holds the edited text when it asks the gate, so the
    // gate compares with the text as it stood after the last accepted change.
    connect(m_lineEdit, &QLineEdit::textChanged, this, [this](const QString& text) { m_acceptedText = text; });
    setFocusProxy(m_lineEdit);
}

QString TextField::text() const
{
    return m_lineEdit->text();
}

void TextField::setText(const QString& text)
{
    m_lineEdit->setText(text);
}

void TextField::setBorderStyle(BorderStyle style)
{
    m_borderStyle = style;
    m_lineEdit->setFrame(style != BorderStyle::None);
    if (style == BorderStyle::RoundedRect)
        m_lineEdit->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #a0a0a0; border-radius: 6px; background: white; padding: 0 4px; }"));
    else
        m_lineEdit->setStyleSheet(QString());
}

void TextField::setKeyboardType(int type)
{
    m_keyboardType = type;
    m_lineEdit->setInputMethodHints(type == KeyboardTypeNumberPad ? Qt::ImhDigitsOnly : Qt::ImhNone);
}

Qt::Alignment TextField::textAlignment() const
{
    return m_lineEdit->alignment() & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify);
}

void TextField::setTextAlignment(Qt::Alignment alignment)
{
    // Absolute: "left" stays left in a right-to-left widget.
    m_lineEdit->setAlignment(alignment | Qt::AlignAbsolute | Qt::AlignVCenter);
}

QFont TextField::textFont() const
{
    return m_lineEdit->font();
}

void TextField::setTextFont(const QFont& font)
{
    m_lineEdit->setFont(font);
}

void TextField::resizeEvent(QResizeEvent* event)
{
    UIView::resizeEvent(event);
    m_lineEdit->setGeometry(rect());
}

bool TextField::allowsChange(const QString& proposed) const
{
    const QString& current = m_acceptedText;
    if (proposed == current || !m_delegate)
        return true;
    // The smallest range whose replacement turns the current text into the proposed one.
    const int shorter = int(std::min(current.size(), proposed.size()));
    int prefix = 0;
    while (prefix < shorter && current.at(prefix) == proposed.at(prefix))
        ++prefix;
    int suffix = 0;
    while (suffix < shorter - prefix && current.at(current.size() - 1 - suffix) == proposed.at(proposed.size() - 1 - suffix))
        ++suffix;
    const int length = int(current.size()) - prefix - suffix;
    const QString replacement = proposed.mid(prefix, proposed.size() - prefix - suffix);
    return m_delegate->shouldChangeCharactersInRange(const_cast<TextField*>(this), prefix, length, replacement);
}
