// The older debug printer; it prints nothing.
#pragma once

#include <QString>

class Debugger {
public:
    static void debug(const QString&) {}
    static void showDebugMSG_SMall(const QString&) {}
    static void showDebugMSG(const QString&) {}
};
