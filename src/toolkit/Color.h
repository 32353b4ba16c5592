// The older colour value. No component of the system creates one; it keeps its fields and does nothing.
#pragma once

#include <QString>
#include <memory>
#include <optional>

namespace graphics {

class Color {
public:
    int color() const { return m_color; }
    void setColor(int value) { m_color = value; }
    static std::shared_ptr<Color> RED() { return nullptr; }
    static std::shared_ptr<Color> WHITE() { return nullptr; }
    static std::shared_ptr<Color> GRAY() { return nullptr; }
    std::shared_ptr<Color> darker() const { return nullptr; }
    std::shared_ptr<Color> brighter() const { return nullptr; }
    int getRGB() const { return -1; }

private:
    int m_color { 0 };
};

} // namespace graphics
