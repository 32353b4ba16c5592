// The base of the time element: a picker wheel; it adds nothing of its own.
#pragma once

#include "platform/PickerView.h"

class TransparentTimeBox : public PickerView {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "TransparentTimeBox";

protected:
    explicit TransparentTimeBox(std::string_view kind) : PickerView(kind, nullptr) {}
};
