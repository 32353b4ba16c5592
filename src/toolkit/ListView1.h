// The second older drawn list. No component of the system creates one; it keeps its fields and does nothing.
#pragma once

#include <QString>
#include <memory>
#include <optional>

class ListView1 {
public:
    static int HighlightHeight() { return -1; }
    static void setHighlightHeight(int) {}
};
