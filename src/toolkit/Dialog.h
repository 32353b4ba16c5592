// The older drawn dialog. No component of the system creates one; it keeps its fields and does nothing.
#pragma once

#include <QFont>
#include <QString>
#include <memory>
#include <optional>

class Dialog {
public:
    static int LowBackColor() { return -1; }
    static void setLowBackColor(int) {}
    static int LowBorderColor() { return -1; }
    static void setLowBorderColor(int) {}
    static int LowFontColor() { return -1; }
    static void setLowFontColor(int) {}
    static QString dialogPostfix() { return QStringLiteral(""); }
    static void setDialogPostfix(const QString&) {}
    static std::optional<QFont> getTitleFont() { return std::nullopt; }
    static void setGetTitleFont(const std::optional<QFont>&) {}
    void show() {}
    void hide() {}
};
