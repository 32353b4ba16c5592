// The device's location source. This machine has no GPS: the coordinate comes
// from a setting (LocationProvider) or there is none. A manager that is started
// reports the coordinate on a later pass of the main loop, as a real one would;
// with no coordinate set it never reports.
#pragma once

#include <QObject>

#include <functional>
#include <optional>

struct Coordinate {
    double latitude { 0.0 };
    double longitude { 0.0 };
};

// The process-wide setting behind every LocationManager.
class LocationProvider {
public:
    static LocationProvider& instance();

    const std::optional<Coordinate>& fixedCoordinate() const { return m_coordinate; }
    void setFixedCoordinate(std::optional<Coordinate> coordinate) { m_coordinate = coordinate; }

    // "LAT,LON" in decimal degrees (latitude -90..90, longitude -180..180), or
    // nothing when the text is not such a pair.
    static std::optional<Coordinate> parse(const QString& text);

private:
    LocationProvider() = default;
    std::optional<Coordinate> m_coordinate;
};

class LocationManager : public QObject {
    Q_OBJECT
public:
    enum class Accuracy { Best, NearestTenMeters, Kilometer };

    explicit LocationManager(QObject* parent = nullptr);

    // Receives every new location (latitude, longitude).
    void setDelegate(std::function<void(const Coordinate&)> onLocation) { m_onLocation = std::move(onLocation); }
    void setDesiredAccuracy(Accuracy accuracy) { m_accuracy = accuracy; }
    Accuracy desiredAccuracy() const { return m_accuracy; }
    // A distance filter of none: every update is reported.
    void setDistanceFilterNone() { m_distanceFilterNone = true; }
    bool distanceFilterNone() const { return m_distanceFilterNone; }

    void startUpdatingLocation();
    void startMonitoringSignificantLocationChanges();
    bool isUpdating() const { return m_updating; }

private:
    void deliver();

    std::function<void(const Coordinate&)> m_onLocation;
    Accuracy m_accuracy { Accuracy::Kilometer };
    bool m_distanceFilterNone { false };
    bool m_updating { false };
};
