#include "foundation/GeoLocation.h"

#include "platform/LocationManager.h"

#include <charconv>

namespace {

// "%f": six decimals, rounded as C's printf rounds the binary value, with a
// point whatever the process locale is.
QString sixDecimals(double value)
{
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return error == std::errc() ? QString::fromLatin1(buffer, end - buffer) : QString();
}

} // namespace

GeoLocation::GeoLocation() = default;
GeoLocation::~GeoLocation() = default;

void GeoLocation::ensureManager()
{
    if (!m_locationManager)
        m_locationManager = std::make_unique<LocationManager>();
    m_locationManager->setDelegate([this](const Coordinate& newest) { locationUpdated(newest); });
}

void GeoLocation::startStandardUpdates()
{
    ensureManager();
    m_locationManager->setDesiredAccuracy(LocationManager::Accuracy::Best);
    m_locationManager->setDistanceFilterNone();
    m_locationManager->startUpdatingLocation();
}

void GeoLocation::startSignificantChangeUpdates()
{
    ensureManager();
    m_locationManager->startMonitoringSignificantLocationChanges();
}

void GeoLocation::locationUpdated(const Coordinate& newest)
{
    m_lat = sixDecimals(newest.latitude);
    m_lon = sixDecimals(newest.longitude);
}
