// The base of the time element; it adds nothing to the text box.
#pragma once

#include "toolkit/TobrinTextBox.h"

class TransparentTimeBox : public TobrinTextBox {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "TransparentTimeBox";

protected:
    using TobrinTextBox::TobrinTextBox;
};
