// An integer rectangle that only the scrollable table grid names. Its
// constructors keep nothing and its geometry operations do nothing, so every
// field stays 0 unless a setter writes it.
#pragma once

#include <QString>

#include <cstdint>

class Rect {
public:
    Rect() = default;
    Rect(int32_t, int32_t, int32_t, int32_t) {}
    Rect(const Rect&) = default;
    Rect& operator=(const Rect&) = default;

    QString description() const { return QStringLiteral(""); }
    bool inBounds(int32_t, int32_t) const { return false; }
    Rect* intersect(int32_t, int32_t, int32_t, int32_t) const { return nullptr; }
    Rect* getRotated() const { return nullptr; }
    int32_t getRight() const { return -1; }
    int32_t getBottom() const { return -1; }
    void expand(int32_t) {}
    void shrink(int32_t) {}
    void shrinkVertical(int32_t) {}
    void shrinkHorizontal(int32_t) {}
    void move(int32_t, int32_t) {}
    void rotate() {}

    int32_t x() const { return m_x; }
    void setX(int32_t x) { m_x = x; }
    int32_t y() const { return m_y; }
    void setY(int32_t y) { m_y = y; }
    int32_t width() const { return m_width; }
    void setWidth(int32_t width) { m_width = width; }
    int32_t height() const { return m_height; }
    void setHeight(int32_t height) { m_height = height; }

private:
    int32_t m_x { 0 };
    int32_t m_y { 0 };
    int32_t m_width { 0 };
    int32_t m_height { 0 };
};
