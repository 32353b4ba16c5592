// The form's date element: three wheels (year, month, day) of the solar
// calendar. The year wheel runs from 1357 to ten years past the current year
// of the app's clock, so today can always be shown. After any turn the day is
// kept within the month: 30 at most in months 7 to 11, and in month 12 29 or,
// in a leap year, 30.
#pragma once

#include "platform/PickerView.h"
#include "platform/PickerViewDelegate.h"

#include <QImage>
#include <QString>

class TransparentForm;

class TobrinDateBox : public PickerView, public PickerViewDelegate {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "TobrinDateBox";
    static constexpr int kFirstYear = 1357;
    static constexpr int kYearsAhead = 10;
    enum Component { YearComponent = 0, MonthComponent = 1, DayComponent = 2 };

    // A default text "year/month/day" selects that date; a null or empty text
    // selects today. The form, the icon name, the image and the language are not used.
    TobrinDateBox(TransparentForm* form, const QString& iconName, const QString& title, const QString& text,
                  const QImage& image, int language = 0);

    // "1390/05/07": the year, then month and day in two digits.
    QString getText() const;

    const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    QString getTitleAsString() const { return m_title; }
    bool required() const { return m_required; }
    void setRequired(bool required) { m_required = required; }
    int minLength() const { return m_minLength; }
    void setMinLength(int length) { m_minLength = length; }
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length) { m_maxLength = length; }

    using PickerView::numberOfRowsInComponent;
    using PickerView::titleForRow;
    int numberOfComponentsInPickerView(PickerView* picker) override;
    int numberOfRowsInComponent(PickerView* picker, int component) override;
    QString titleForRow(PickerView* picker, int row, int component) override;
    void didSelectRow(PickerView* picker, int row, int component) override;

    // The app clock's solar year and the number of rows of the year wheel.
    static int currentYear();
    static int yearCount();

private:
    void selectDate(int year, int month, int day);
    void clampDay();
    static QString twoDigits(int value);

    QString m_title;
    bool m_required { false };
    int m_minLength { 0 };
    int m_maxLength { 0 };
};
