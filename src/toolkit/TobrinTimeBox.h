// The form's time element: two wheels, the hour (00 to 23) and the minute
// (00 to 59), read back as "HH:MM" like the date box reads back its date. A
// valid time given to it is shown; otherwise it shows the app clock's time.
#pragma once

#include "platform/PickerViewDelegate.h"
#include "toolkit/TransparentTimeBox.h"

#include <QImage>
#include <QString>
#include <QTime>

class TransparentForm;

class TobrinTimeBox : public TransparentTimeBox, public PickerViewDelegate {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "TobrinTimeBox";
    enum Component { HourComponent = 0, MinuteComponent = 1 };

    // The form, the icon name and the image are not used.
    TobrinTimeBox(TransparentForm* form, const QString& iconName, const QString& title, const QTime& time,
                  const QImage& image);

    // "09:05": hour and minute in two digits each.
    QString getText() const;

    const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    QString getTitleAsString() const { return m_title; }
    bool required() const { return m_required; }
    void setRequired(bool required) { m_required = required; }
    void render() {}

    using PickerView::numberOfRowsInComponent;
    using PickerView::titleForRow;
    int numberOfComponentsInPickerView(PickerView* picker) override;
    int numberOfRowsInComponent(PickerView* picker, int component) override;
    QString titleForRow(PickerView* picker, int row, int component) override;

private:
    QString m_title;
    bool m_required { false };
};
