#include "platform/LocationManager.h"

#include <QStringList>
#include <QTimer>

LocationProvider& LocationProvider::instance()
{
    static LocationProvider provider;
    return provider;
}

std::optional<Coordinate> LocationProvider::parse(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2)
        return std::nullopt;
    bool latOk = false;
    bool lonOk = false;
    const double latitude = parts[0].trimmed().toDouble(&latOk);
    const double longitude = parts[1].trimmed().toDouble(&lonOk);
    if (!latOk || !lonOk || latitude < -90 || latitude > 90 || longitude < -180 || longitude > 180)
        return std::nullopt;
    return Coordinate { latitude, longitude };
}

LocationManager::LocationManager(QObject* parent)
    : QObject(parent)
{
}

void LocationManager::startUpdatingLocation()
{
    m_updating = true;
    // A real fix never arrives inside the call that asked for it.
    QTimer::singleShot(0, this, &LocationManager::deliver);
}

void LocationManager::startMonitoringSignificantLocationChanges()
{
    startUpdatingLocation();
}

void LocationManager::deliver()
{
    const std::optional<Coordinate>& coordinate = LocationProvider::instance().fixedCoordinate();
    if (m_updating && coordinate && m_onLocation)
        m_onLocation(*coordinate);
}
