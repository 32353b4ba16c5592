// The older text decoder. No component of the system creates one; it keeps its fields and does nothing.
#pragma once

#include <QString>
#include <memory>
#include <optional>

class StringDecoder {
public:
    static QString decodeString(const QString&) { return QString(); }
};
