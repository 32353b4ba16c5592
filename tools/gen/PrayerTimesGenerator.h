// The prayer-time table "ptt<program type>.bin" of a city: 365 days from
// 1 Farvardin, each the six times (dawn call, sunrise, noon call, sunset,
// evening call, midnight) as hour and minute bytes, then the place name as a
// byte count of UTF-16 units, high byte first.
//
// The times follow the method of the University of Tehran's Institute of
// Geophysics that Iranian calendars use: dawn at the sun 17.7 degrees below
// the horizon, sunrise and sunset at 0.833, noon at the sun's transit, the
// evening call at 4.5 below, midnight half way from sunset to the next dawn.
// The sun's declination and the equation of time come from the day's Julian
// date, in the city's one UTC offset all year (Iran has kept no daylight
// saving since 1402). Readable source (data/prayertimes.json):
//   {"programType": 0, "place": "...", "latitude": 32.6546, "longitude": 51.668,
//    "timezone": 3.5, "firstDay": "2026-03-21"}
// firstDay is the Gregorian date of the 1 Farvardin whose year the table is
// computed for. The sample build computes 1405 (1 Farvardin = 21 March 2026),
// the year it ships in; from one year to the next the same Jalali day finds
// the sun within a minute of the same place, so the table serves the
// years around it as well.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QJsonObject>
#include <QString>

#include <array>

struct CityPlace {
    QString name;
    double latitude = 0;
    double longitude = 0;
    double timezone = 0;  // hours east of UTC
    QDate firstDay;       // the Gregorian date of 1 Farvardin
};

// The six times of one day in local hours (midnight may pass 24).
std::array<double, 6> computePrayerTimes(const CityPlace& place, const QDate& day);
QByteArray buildPrayerTimesTable(const CityPlace& place);
// Throws std::runtime_error for a source without a place, coordinates, UTC offset or first day.
void generatePrayerTimesTable(const QJsonObject& source, const QString& outDir);
