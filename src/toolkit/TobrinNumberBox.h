// The form's number element: a text box on the number pad, with the value
// limits the form page checks.
#pragma once

#include "toolkit/TobrinTextBox.h"

class TobrinNumberBox : public TobrinTextBox {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "TobrinNumberBox";

    TobrinNumberBox(TransparentForm* form, const QString& iconName, const QString& title, const QString& text,
                    const QImage& image, int language = 0)
        : TobrinTextBox(kKind, form, iconName, title, text, image, language)
    {
        setKeyboardType(KeyboardTypeNumberPad);
    }

    int minimum() const { return m_minimum; }
    void setMinimum(int value) { m_minimum = value; }
    int maximum() const { return m_maximum; }
    void setMaximum(int value) { m_maximum = value; }

private:
    int m_minimum { 0 };
    int m_maximum { 0 };
};
