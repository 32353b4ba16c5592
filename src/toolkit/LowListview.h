// The older low-end list. No component of the system creates one; it keeps its fields and does nothing.
#pragma once

#include <QString>
#include <memory>
#include <optional>

class LowListview {
public:
    static int HighlightFontColor() { return -1; }
    static void setHighlightFontColor(int) {}
    static int LowHighlightColor() { return -1; }
    static void setLowHighlightColor(int) {}
    static int LowHighlightBorderColor() { return -1; }
    static void setLowHighlightBorderColor(int) {}
    static int LowBackColor() { return -1; }
    static void setLowBackColor(int) {}
};
