// A coloured walkway line of the venue map between two map points.
#pragma once

#include "pages/MapPoint.h"

class MapLine {
public:
    MapLine(int32_t colour, MapPointPtr from, MapPointPtr to)
        : m_Color(colour)
        , m_FromPoint(std::move(from))
        , m_ToPoint(std::move(to))
    {
    }

    int32_t _Color() const { return m_Color; }
    const MapPointPtr& _FromPoint() const { return m_FromPoint; }
    const MapPointPtr& _ToPoint() const { return m_ToPoint; }

private:
    int32_t m_Color = 0;
    MapPointPtr m_FromPoint;
    MapPointPtr m_ToPoint;
};
