#pragma once
// The engine's debug print. It prints nothing; the switch is read by nothing.

#include <QString>

class NorvikDebugger {
public:
    static inline bool enabled = true;
    static void println(const QString&) {}
};
