#include "platform/WebMercator.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr double kRadiansPerDegree = M_PI / 180.0;

// EPSG:3857's conversion as PROJ defines it, from longitude and latitude in
// radians, and the same from degrees. Written out, they cost no lookup in
// PROJ's database, which the systems' codes would at every map made and at
// every scale asked.
#define BRINDLE_WEB_MERCATOR "+proj=webmerc +lat_0=0 +lon_0=0 +x_0=0 +y_0=0 +ellps=WGS84"
constexpr char kConversion[] = BRINDLE_WEB_MERCATOR;
constexpr char kFromDegrees[] = "+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step " BRINDLE_WEB_MERCATOR;
#undef BRINDLE_WEB_MERCATOR

// PROJ is loaded the first time a map is made, not with the app: the library
// and what it brings (its networking, TIFF and database libraries) would be
// mapped at every launch, and most launches show no map. These are the
// functions used here, called through the loaded library.
#define BRINDLE_PROJ_FUNCTIONS(X) \
    X(proj_context_create) X(proj_context_destroy) X(proj_context_errno) X(proj_context_errno_string) \
    X(proj_create) X(proj_destroy) X(proj_coord) X(proj_trans) X(proj_factors)

struct Proj {
#define BRINDLE_PROJ_POINTER(name) decltype(&::name) name = nullptr;
    BRINDLE_PROJ_FUNCTIONS(BRINDLE_PROJ_POINTER)
#undef BRINDLE_PROJ_POINTER
    // Empty once every function is there.
    std::string error;
};

Proj load()
{
    Proj proj;
    void* library = dlopen(BRINDLE_PROJ_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = dlerror();
        proj.error = std::string("PROJ cannot be loaded: ") + (reason ? reason : BRINDLE_PROJ_LIBRARY);
        return proj;
    }
#define BRINDLE_PROJ_RESOLVE(name) \
    proj.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
    if (!proj.name && proj.error.empty()) \
        proj.error = "PROJ lacks " #name;
    BRINDLE_PROJ_FUNCTIONS(BRINDLE_PROJ_RESOLVE)
#undef BRINDLE_PROJ_RESOLVE
    return proj;
}

// Loaded once, kept for the process.
const Proj& proj()
{
    static const Proj loaded = load();
    return loaded;
}

} // namespace

WebMercator::WebMercator()
{
    if (!proj().error.empty())
        throw Failure(proj().error);
    m_context = proj().proj_context_create();
    if (!m_context)
        throw Failure("PROJ gave no context");
    m_transform = proj().proj_create(m_context, kFromDegrees);
    m_projection = proj().proj_create(m_context, kConversion);
    if (!m_transform || !m_projection) {
        const char* reason = proj().proj_context_errno_string(m_context, proj().proj_context_errno(m_context));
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
        proj().proj_destroy(m_projection);
    if (m_transform)
        proj().proj_destroy(m_transform);
    if (m_context)
        proj().proj_context_destroy(m_context);
    m_projection = nullptr;
    m_transform = nullptr;
    m_context = nullptr;
}

QPointF WebMercator::project(const MapCoordinate& coordinate) const
{
    const double latitude = std::clamp(coordinate.latitude, -kMaxLatitude, kMaxLatitude);
    const PJ_COORD metres = proj().proj_trans(m_transform, PJ_FWD, proj().proj_coord(coordinate.longitude, latitude, 0, 0));
    return QPointF(metres.xy.x, metres.xy.y);
}

MapCoordinate WebMercator::unproject(const QPointF& metres) const
{
    const PJ_COORD degrees = proj().proj_trans(m_transform, PJ_INV, proj().proj_coord(metres.x(), metres.y(), 0, 0));
    return MapCoordinate { degrees.lp.phi, degrees.lp.lam };
}

double WebMercator::parallelScale(double latitude) const
{
    const double clamped = std::clamp(latitude, -kMaxLatitude, kMaxLatitude);
    const PJ_FACTORS factors = proj().proj_factors(m_projection, proj().proj_coord(0, clamped * kRadiansPerDegree, 0, 0));
    return factors.parallel_scale;
}
