// The older image theme maker. No component of the system creates one; it keeps its fields and does nothing.
#pragma once

#include <QImage>
#include <QString>
#include <memory>
#include <optional>

class ThemeManager {
public:
    static QImage createVerticalImageTheme(const QImage&, int) { return QImage(); }
    static QImage createHorizontalImageTheme(const QImage&, int) { return QImage(); }
};
