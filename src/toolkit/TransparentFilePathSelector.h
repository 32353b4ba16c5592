// The base of the file-path element; it adds nothing to the combo box.
#pragma once

#include "toolkit/TobrinComboBox.h"

class TransparentFilePathSelector : public TobrinComboBox {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "TransparentFilePathSelector";

protected:
    using TobrinComboBox::TobrinComboBox;
};
