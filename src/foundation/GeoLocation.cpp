#include "foundation/GeoLocation.h"

#include "platform/LocationManager.h"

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
    // "%f": six decimals.
    m_lat = QString::asprintf("%f", newest.latitude);
    m_lon = QString::asprintf("%f", newest.longitude);
}
