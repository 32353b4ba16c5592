#include "platform/WebMercator.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRadiansPerDegree = M_PI / 180.0;

} // namespace

WebMercator::WebMercator()
{
    m_context = proj_context_create();
    if (!m_context)
        throw Failure("PROJ gave no context");
    PJ* raw = proj_create_crs_to_crs(m_context, "EPSG:4326", "EPSG:3857", nullptr);
    if (raw) {
        // EPSG:4326 lists latitude first; the map speaks longitude first.
        m_transform = proj_normalize_for_visualization(m_context, raw);
        proj_destroy(raw);
    }
    m_projection = proj_create(m_context, "EPSG:3857");
    if (!m_transform || !m_projection) {
        const char* reason = proj_context_errno_string(m_context, proj_context_errno(m_context));
        const std::string text = std::string("PROJ cannot make Web Mercator: ") + (reason ? reason : "unknown reason");
        release();
        throw Failure(text);
    }
}

WebMercator::~WebMercator()
{
    release();
}

void WebMercator::release()
{
    if (m_projection)
        proj_destroy(m_projection);
    if (m_transform)
        proj_destroy(m_transform);
    if (m_context)
        proj_context_destroy(m_context);
    m_projection = nullptr;
    m_transform = nullptr;
    m_context = nullptr;
}

QPointF WebMercator::project(const MapCoordinate& coordinate) const
{
    const double latitude = std::clamp(coordinate.latitude, -kMaxLatitude, kMaxLatitude);
    const PJ_COORD metres = proj_trans(m_transform, PJ_FWD, proj_coord(coordinate.longitude, latitude, 0, 0));
    return QPointF(metres.xy.x, metres.xy.y);
}

MapCoordinate WebMercator::unproject(const QPointF& metres) const
{
    const PJ_COORD degrees = proj_trans(m_transform, PJ_INV, proj_coord(metres.x(), metres.y(), 0, 0));
    return MapCoordinate { degrees.lp.phi, degrees.lp.lam };
}

double WebMercator::parallelScale(double latitude) const
{
    const double clamped = std::clamp(latitude, -kMaxLatitude, kMaxLatitude);
    const PJ_FACTORS factors = proj_factors(m_projection, proj_coord(0, clamped * kRadiansPerDegree, 0, 0));
    return factors.parallel_scale;
}
