#include "toolkit/TobrinTextBox.h"

#include "platform/PersianFonts.h"

TobrinTextBox::TobrinTextBox(std::string_view kind, TransparentForm*, const QString&, const QString& title,
                             const QString& text, const QImage&, int language)
    : TextField(kind, nullptr)
    , m_title(title)
{
    setFrame(QRectF(10, 10, 10, 10));
    setBorderStyle(BorderStyle::RoundedRect);
    setBackgroundColor(QColor(Qt::white));
    setTextAlignment(language == kEnglishLanguage ? Qt::AlignLeft : Qt::AlignRight);
    setText(text);
    setTextFont(PersianFonts::byekan(20));
    setKeyboardType(KeyboardTypeDefault);
}

bool TobrinTextBox::shouldChangeCharactersInRange(TextField*, int, int, const QString& replacement)
{
    if (keyboardType() != KeyboardTypeNumberPad)
        return true;
    if (replacement.isNull())
        return false;
    static const QString digits = QStringLiteral("0123456789");
    for (const QChar unit : replacement) {
        if (!digits.contains(unit))
            return false;
    }
    return true;
}
