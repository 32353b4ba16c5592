// The older vertical scroll bar. No component of the system creates one; it keeps its fields and does nothing.
#pragma once

#include <QImage>
#include <QString>
#include <memory>
#include <optional>

class TransparentVerticalScrollbar {
public:
    static int scrollBodyWidth() { return -1; }
    static void setScrollBodyWidth(int) {}
    static int scrollFrontWidth() { return -1; }
    static void setScrollFrontWidth(int) {}
    static QImage scrollBackImg() { return QImage(); }
    static void setScrollBackImg(const QImage&) {}
    static QImage scrollFrontImg() { return QImage(); }
    static void setScrollFrontImg(const QImage&) {}
};
