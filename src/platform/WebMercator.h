// The map's projection: WGS 84 degrees to Web Mercator metres (EPSG:3857) and
// back, and the projection's scale at a latitude, all through PROJ. Tiles are
// cut from this plane, so everything the map view places goes through here.
//
// One object owns its PROJ context and may be used by one thread at a time;
// the map view keeps one on the main thread.
#pragma once

#include "platform/MapCoordinate.h"

#include <QPointF>

#include <proj.h>

#include <stdexcept>

class WebMercator {
public:
    // Half the width of the projected world, in metres: the plane runs from
    // -kHalfWorld to +kHalfWorld on both axes.
    static constexpr double kHalfWorld = 20037508.342789244;
    // The latitude at which the square plane ends, in degrees.
    static constexpr double kMaxLatitude = 85.0511287798066;

    class Failure : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Raises Failure when PROJ cannot make the projection.
    WebMercator();
    ~WebMercator();
    WebMercator(const WebMercator&) = delete;
    WebMercator& operator=(const WebMercator&) = delete;

    // Metres on the plane (x east, y north); latitudes beyond the plane's edge
    // are taken at the edge.
    QPointF project(const MapCoordinate& coordinate) const;
    MapCoordinate unproject(const QPointF& metres) const;
    // How much the plane stretches ground lengths along a parallel at this
    // latitude (1 at the equator, growing towards the poles).
    double parallelScale(double latitude) const;

private:
    void release();

    PJ_CONTEXT* m_context = nullptr;
    // Degrees (longitude first) to metres.
    PJ* m_transform = nullptr;
    // The same from radians, for its scale factors.
    PJ* m_projection = nullptr;
};
