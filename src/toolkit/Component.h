// The base of the older drawn components. No component of the system creates one; it keeps its fields and does nothing.
#pragma once

#include "foundation/Rect.h"
#include <QPainter>
#include <QString>
#include <memory>
#include <optional>

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    bool focused() const { return m_focused; }
    void setFocused(bool value) { m_focused = value; }
    bool focusable() const { return m_focusable; }
    void setFocusable(bool value) { m_focusable = value; }
    // Kept but never answered.
    std::optional<Rect> bounds() const { return std::nullopt; }
    void setBounds(const std::optional<Rect>& value) { m_bounds = value; }
    // Kept but never answered.
    QPainter* graphics() const { return nullptr; }
    void setGraphics(QPainter* value) { m_graphics = value; }
    // Kept but never answered.
    QString caption() const { return QString(); }
    void setCaption(const QString& value) { m_caption = value; }
    std::optional<Rect> getGraphicsRect() const { return std::nullopt; }
    QPainter* getGraphics() const { return nullptr; }
    std::optional<Rect> getBounds() const { return std::nullopt; }
    bool isfocused() const { return false; }
    bool keyPressed(int) { return false; }
    bool pointerPressed(int, int) { return false; }
    int getHeight() const { return -1; }
    int prepareHeight() { return -1; }
    void render() {}

private:
    bool m_focused { false };
    bool m_focusable { false };
    std::optional<Rect> m_bounds {};
    QPainter* m_graphics {};
    QString m_caption {};
};
