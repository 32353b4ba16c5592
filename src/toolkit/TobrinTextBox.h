// The form's one-line text element: a rounded white field in "BYekan" 20, left
// aligned for English (language code 2) and right aligned otherwise, with the
// limits the form page checks. As a field delegate of itself it refuses
// anything but the digits 0-9 while its keyboard is the number pad.
#pragma once

#include "platform/TextField.h"
#include "platform/TextFieldDelegate.h"

#include <QImage>
#include <QString>

class TransparentForm;

class TobrinTextBox : public TextField, public TextFieldDelegate {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "TobrinTextBox";
    static constexpr int kEnglishLanguage = 2;

    // The form, the icon name and the image are not used.
    TobrinTextBox(TransparentForm* form, const QString& iconName, const QString& title, const QString& text,
                  const QImage& image, int language = 0)
        : TobrinTextBox(kKind, form, iconName, title, text, image, language) {}

    bool shouldChangeCharactersInRange(TextField* field, int location, int length, const QString& replacement) override;

    const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    QString getTitleAsString() const { return m_title; }
    bool required() const { return m_required; }
    void setRequired(bool required) { m_required = required; }
    int minLength() const { return m_minLength; }
    void setMinLength(int length) { m_minLength = length; }
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length) { m_maxLength = length; }

protected:
    TobrinTextBox(std::string_view kind, TransparentForm* form, const QString& iconName, const QString& title,
                  const QString& text, const QImage& image, int language);
    // What the time box is made with: a field and nothing else.
    explicit TobrinTextBox(std::string_view kind) : TextField(kind, nullptr) {}

private:
    QString m_title;
    bool m_required { false };
    int m_minLength { 0 };
    int m_maxLength { 0 };
};
