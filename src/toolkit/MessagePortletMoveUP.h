// The older message dialog of a page. No component of the system creates one; it keeps its fields and does nothing.
#pragma once

#include "toolkit/Dialog.h"
#include <QString>
#include <memory>
#include <optional>

class MessagePortletMoveUP {
public:
    std::shared_ptr<Dialog> getDialog() const { return nullptr; }
    void show() {}
};
