// A coloured position of the venue map: a point's place and the colour it is
// drawn in. A line shares its end points' map points.
#pragma once

#include "pages/MPoint.h"

#include <cstdint>
#include <memory>

class MapPoint;
using MapPointPtr = std::shared_ptr<MapPoint>;

class MapPoint {
public:
    MapPoint() = default;
    MapPoint(int32_t colour, const MPoint& point) : m_Color(colour), m_Point(point) {}

    int32_t _Color() const { return m_Color; }
    void set_Color(int32_t colour) { m_Color = colour; }
    const MPoint& _Point() const { return m_Point; }
    MPoint& _Point() { return m_Point; }
    void set_Point(const MPoint& point) { m_Point = point; }

    // A new map point with the same colour and position.
    MapPointPtr clone() const { return std::make_shared<MapPoint>(m_Color, m_Point); }

private:
    int32_t m_Color = 0;
    MPoint m_Point;
};
