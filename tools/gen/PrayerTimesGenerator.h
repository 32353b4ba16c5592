// The prayer-time table "ptt<program type>.bin" of a city: 365 days from
// 1 Farvardin, each the six times (dawn call, sunrise, noon call, sunset,
// evening call, midnight) as hour and minute bytes, then the place name as a
// byte count of UTF-16 units, high byte first.
//
// The times are computed with the usual solar-position method (the sun's
// declination and the equation of time from the day's Julian date), with the
// Tehran geophysics angles: dawn at 17.7 degrees below the horizon, the
// evening call at 4.5, sunrise and sunset at 0.833; midnight is half way from
// sunset to the next dawn. Readable source (data/prayertimes.json):
//   {"programType": 0, "place": "...", "latitude": 32.65, "longitude": 51.67,
//    "timezone": 3.5, "daylightSaving": true, "firstDay": "2024-03-20"}
// With daylight saving, the first six months (186 days) are an hour later.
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
    double timezone = 0;
    bool daylightSaving = false;
    QDate firstDay;  // the Gregorian date of 1 Farvardin
};

// The six times of one day in local hours (midnight may pass 24).
std::array<double, 6> computePrayerTimes(const CityPlace& place, const QDate& day, double timezone);
QByteArray buildPrayerTimesTable(const CityPlace& place);
// Throws std::runtime_error for a source without a place, coordinates or first day.
void generatePrayerTimesTable(const QJsonObject& source, const QString& outDir);
