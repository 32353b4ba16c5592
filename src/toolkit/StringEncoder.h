// The older text encoder. No component of the system creates one; it keeps its fields and does nothing.
#pragma once

#include <QString>
#include <memory>
#include <optional>

class StringEncoder {
public:
    static QString endChars() { return QStringLiteral(""); }
    static void setEndChars(const QString&) {}
    static QString erab() { return QStringLiteral(""); }
    static void setErab(const QString&) {}
    static int EnglishStatementChar() { return 0; }
    static void setEnglishStatementChar(int) {}
    static QString encodeString(const QString&) { return QString(); }
    static QString encodeString(const QString&, bool) { return QString(); }
    static QString encodeStringWithEnglish(const QString&) { return QString(); }
    static QString encodeStringWithEnglish(const QString&, bool) { return QString(); }
};
