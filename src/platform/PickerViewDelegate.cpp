#include "platform/PickerViewDelegate.h"

#include "platform/PickerView.h"

double PickerViewDelegate::rowHeightForComponent(PickerView*, int)
{
    return PickerView::kRowHeight;
}
