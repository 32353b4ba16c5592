// The older drawn form. No component of the system creates one; it keeps its fields and does nothing.
#pragma once

#include <QString>
#include <memory>
#include <optional>

class Form {
public:
    static int FocusedColor() { return -1; }
    static void setFocusedColor(int) {}
};
