// The older on-screen character selector. No component of the system creates one; it keeps its fields and does nothing.
#pragma once

#include <QString>
#include <memory>
#include <optional>

class TransparentCharSelector {
public:
    static int focusedBackColor() { return -1; }
    static void setFocusedBackColor(int) {}
    static int borderColor() { return -1; }
    static void setBorderColor(int) {}
    static int backColor() { return -1; }
    static void setBackColor(int) {}
    static int fontColor() { return -1; }
    static void setFontColor(int) {}
    static int focusedFontColor() { return -1; }
    static void setFocusedFontColor(int) {}
    static int _NokiaKeyboard() { return -1; }
    static void set_NokiaKeyboard(int) {}
    static int _SonyKeyboard() { return -1; }
    static void set_SonyKeyboard(int) {}
    static int KeyboardLayout() { return -1; }
    static void setKeyboardLayout(int) {}
};
