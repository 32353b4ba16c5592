// The older low-end form. No component of the system creates one; it keeps its fields and does nothing.
#pragma once

#include "toolkit/TransparentForm.h"
#include <QString>
#include <memory>
#include <optional>

class LowForm : public TransparentForm {
public:
    LowForm() = default;
    explicit LowForm(QWidget*) {}
};
