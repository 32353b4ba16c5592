// Saves and restores a clip region of the older drawn controls; it clips nothing. No component of the system creates one; it keeps its fields and does nothing.
#pragma once

#include <QPainter>
#include <QString>
#include <memory>
#include <optional>

class RegionSaver {
public:
    RegionSaver() = default;
    explicit RegionSaver(QPainter*) {}
    int cx() const { return m_cx; }
    void setCx(int value) { m_cx = value; }
    int cy() const { return m_cy; }
    void setCy(int value) { m_cy = value; }
    int cw() const { return m_cw; }
    void setCw(int value) { m_cw = value; }
    int ch() const { return m_ch; }
    void setCh(int value) { m_ch = value; }
    // Kept but never answered.
    QPainter* g() const { return nullptr; }
    void setG(QPainter* value) { m_g = value; }
    bool setRegion(const Rect&) { return false; }
    bool setRegion(int, int, int, int) { return false; }
    bool setRegionIntersect(const Rect&) { return false; }
    bool setRegionIntersect(int, int, int, int) { return false; }
    void restoreRegion() {}

private:
    int m_cx { 0 };
    int m_cy { 0 };
    int m_cw { 0 };
    int m_ch { 0 };
    QPainter* m_g {};
};
