#pragma once
// Reads the shipped text files of type "x" (built-in service pages and
// workflows, design profiles and styles), which are stored as an int32 count
// and 16-bit units alternately one above and one below their value.

#include <QByteArray>
#include <QString>

class SoftManager {
public:
    // The text of the shipped "x" resource that the path names (its last
    // component, "^" and ".x" removed); a null QString when there is none.
    static QString readEncodedPath(const QString& path);
    // The text decoded from the bytes; the text decoded so far when the units
    // run out. Raises DataScanException when the count itself is cut short.
    static QString readEncodedString(const QByteArray& bytes);
    static QString readPath(const QString& path) { return readDirectPath(path); }
    static QString readDirectPath(const QString&) { return QStringLiteral(""); }
};
