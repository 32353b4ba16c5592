#include "PrayerTimesGenerator.h"

#include "BinaryWriter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

constexpr double kDawnAngle = 17.7;
constexpr double kEveningAngle = 4.5;
constexpr double kHorizonAngle = 0.833;

double rad(double d) { return d * std::numbers::pi / 180.0; }
double deg(double r) { return r * 180.0 / std::numbers::pi; }
double fix(double a, double b) { return a - b * std::floor(a / b); }

struct SunPosition {
    double declination;
    double equationOfTime;
};

SunPosition sunPosition(double jd)
{
    const double d = jd - 2451545.0;
    const double g = fix(357.529 + 0.98560028 * d, 360);
    const double q = fix(280.459 + 0.98564736 * d, 360);
    const double l = fix(q + 1.915 * std::sin(rad(g)) + 0.020 * std::sin(rad(2 * g)), 360);
    const double e = 23.439 - 0.00000036 * d;
    const double ra = fix(deg(std::atan2(std::cos(rad(e)) * std::sin(rad(l)), std::cos(rad(l)))) / 15, 24);
    return {deg(std::asin(std::sin(rad(e)) * std::sin(rad(l)))), q / 15 - ra};
}

struct DaySun {
    double jd;
    double latitude;

    double midDay(double t) const { return fix(12 - sunPosition(jd + t).equationOfTime, 24); }

    // The time at which the sun stands `angle` degrees below the horizon,
    // before noon (morning) or after it.
    double angleTime(double angle, double t, bool morning) const
    {
        const double decl = sunPosition(jd + t).declination;
        const double cosT = (-std::sin(rad(angle)) - std::sin(rad(decl)) * std::sin(rad(latitude)))
            / (std::cos(rad(decl)) * std::cos(rad(latitude)));
        const double hours = deg(std::acos(std::clamp(cosT, -1.0, 1.0))) / 15;
        return midDay(t) + (morning ? -hours : hours);
    }
};

} // namespace

std::array<double, 6> computePrayerTimes(const CityPlace& place, const QDate& day)
{
    // The sun at the place's local mean midnight, and the shift from local
    // solar hours to the city's clock.
    const auto sunOf = [&](const QDate& d) {
        return DaySun{double(d.toJulianDay()) - 0.5 - place.longitude / (15 * 24), place.latitude};
    };
    const double shift = place.timezone - place.longitude / 15;
    const DaySun sun = sunOf(day);
    // Each time from its first guess (5, 6, 12, 18, 18 o'clock).
    const double dawn = sun.angleTime(kDawnAngle, 5 / 24.0, true) + shift;
    const double sunrise = sun.angleTime(kHorizonAngle, 6 / 24.0, true) + shift;
    const double noon = sun.midDay(12 / 24.0) + shift;
    const double sunset = sun.angleTime(kHorizonAngle, 18 / 24.0, false) + shift;
    const double evening = sun.angleTime(kEveningAngle, 18 / 24.0, false) + shift;
    const double nextDawn = sunOf(day.addDays(1)).angleTime(kDawnAngle, 5 / 24.0, true) + shift;
    const double midnight = (sunset + nextDawn + 24) / 2;
    return {dawn, sunrise, noon, sunset, evening, midnight};
}

QByteArray buildPrayerTimesTable(const CityPlace& place)
{
    BinaryWriter w;
    for (int i = 0; i < 365; ++i) {
        const std::array<double, 6> times = computePrayerTimes(place, place.firstDay.addDays(i));
        for (int t = 0; t < 6; ++t) {
            // Every time, midnight too, to the nearest minute, as the printed
            // calendars give them.
            const int minutes = int(std::lround(times[t] * 60));
            int hour = minutes / 60;
            // Only midnight may be written as hour 24; the reader takes it as 0.
            if (t < 5)
                hour %= 24;
            w.writeByte(quint8(hour));
            w.writeByte(quint8(minutes % 60));
        }
    }
    w.writeByte(quint8(place.name.size()));
    for (QChar c : place.name) {
        w.writeByte(quint8(c.unicode() >> 8));
        w.writeByte(quint8(c.unicode() & 0xFF));
    }
    return w.bytes();
}

void generatePrayerTimesTable(const QJsonObject& source, const QString& outDir)
{
    CityPlace place;
    place.name = source.value("place").toString();
    place.latitude = source.value("latitude").toDouble(1000);
    place.longitude = source.value("longitude").toDouble(1000);
    place.timezone = source.value("timezone").toDouble(1000);
    place.firstDay = QDate::fromString(source.value("firstDay").toString(), Qt::ISODate);
    if (place.name.isEmpty() || place.name.size() > 255 || std::abs(place.latitude) > 66
        || std::abs(place.longitude) > 180 || std::abs(place.timezone) > 14 || !place.firstDay.isValid())
        throw std::runtime_error(
            "prayertimes.json needs a place (up to 255 units), latitude, longitude, timezone and firstDay");
    const int programType = source.value("programType").toInt();
    writeFileBytes(QStringLiteral("%1/ptt%2.bin").arg(outDir).arg(programType), buildPrayerTimesTable(place));
}
