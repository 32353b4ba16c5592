// The location reader behind the "GpsConnect" command: once started it keeps
// the newest latitude and longitude as "%f" texts (null until one arrives) and
// never stops updating.
#pragma once

#include <QString>

#include <memory>

class LocationManager;
struct Coordinate;

class GeoLocation {
public:
    GeoLocation();
    ~GeoLocation();
    GeoLocation(const GeoLocation&) = delete;
    GeoLocation& operator=(const GeoLocation&) = delete;

    void startStandardUpdates();
    // Nothing in the system calls this one.
    void startSignificantChangeUpdates();

    QString getLat() const { return m_lat; }
    QString getLon() const { return m_lon; }

    LocationManager* locationManager() const { return m_locationManager.get(); }

private:
    void ensureManager();
    void locationUpdated(const Coordinate& newest);

    std::unique_ptr<LocationManager> m_locationManager;
    QString m_lat;
    QString m_lon;
};
