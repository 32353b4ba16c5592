// What a picker wheel asks of the object that fills it and hears its user's
// picks: the number of wheels (components), the rows of each, each row's text
// and height, and which row the user settled on.
#pragma once

#include <QString>

class PickerView;

class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual int numberOfComponentsInPickerView(PickerView* picker) = 0;
    virtual int numberOfRowsInComponent(PickerView* picker, int component) = 0;
    virtual QString titleForRow(PickerView* picker, int row, int component) = 0;
    // The height of a wheel's rows in points; the platform's standard unless a delegate says otherwise.
    virtual double rowHeightForComponent(PickerView* picker, int component);
    // The user stopped a wheel on a row; rows set by code are not reported.
    virtual void didSelectRow(PickerView* /*picker*/, int /*row*/, int /*component*/) {}

protected:
    PickerViewDelegate() = default;
    PickerViewDelegate(const PickerViewDelegate&) = default;
    PickerViewDelegate& operator=(const PickerViewDelegate&) = default;
};
