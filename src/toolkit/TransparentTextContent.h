// The older text content of the transparent controls. No component of the system creates one; it keeps its fields and does nothing.
#pragma once

#include <QString>
#include <memory>
#include <optional>

namespace transparent {

class TransparentTextContent {
public:
    static QString upImagePath() { return QStringLiteral(""); }
    static void setUpImagePath(const QString&) {}
    static QString downImagePath() { return QStringLiteral(""); }
    static void setDownImagePath(const QString&) {}
    bool pointerReleased(int, int) { return false; }
};

} // namespace transparent
