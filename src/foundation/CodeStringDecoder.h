// An older text decoder; nothing in the system creates it or decodes with it.
#pragma once

#include <QString>

class CodeStringDecoder {
public:
    static const void* codes() { return nullptr; }
    static QString chars() { return QStringLiteral(""); }
    static void setCodes(const void*) {}
    static void setChars(const QString&) {}
    static QString* decodeString(const void*) { return nullptr; }
};
