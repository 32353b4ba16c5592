// The older image provider. No component of the system creates one; it keeps its fields and does nothing.
#pragma once

#include <QImage>
#include <QString>
#include <memory>
#include <optional>

class ImageProvidor {
public:
    static QImage getImage(const QString&) { return QImage(); }
};
