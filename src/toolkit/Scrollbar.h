// The older scroll bar kinds. No component of the system creates one; it keeps its fields and does nothing.
#pragma once

#include <QString>
#include <memory>
#include <optional>

class Scrollbar {
public:
    static int VERTICAL_SCROLLBAR() { return -1; }
    static void setVERTICAL_SCROLLBAR(int) {}
    static int SCROLLBAR_NONE() { return -1; }
    static void setSCROLLBAR_NONE(int) {}
    static int TRANSPARENT_SCROLLBAR() { return -1; }
    static void setTRANSPARENT_SCROLLBAR(int) {}
};
