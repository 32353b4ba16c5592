// The location reader takes the coordinate the platform reports, later, as text.
#include "foundation/GeoLocation.h"
#include "platform/LocationManager.h"
#include "support/Waits.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(GeoLocationTest, KeepsTheNewestCoordinateAsSixDecimalTexts)
{
    LocationProvider::instance().setFixedCoordinate(Coordinate { 32.6546, 51.668 });
    GeoLocation location;
    EXPECT_TRUE(location.getLat().isNull());
    location.startStandardUpdates();
    EXPECT_TRUE(location.getLat().isNull()); // a fix never arrives inside the call
    EXPECT_EQ(location.locationManager()->desiredAccuracy(), LocationManager::Accuracy::Best);
    EXPECT_TRUE(location.locationManager()->distanceFilterNone());
    EXPECT_TRUE(QTest::qWaitFor([&location] { return !location.getLat().isNull(); }, kComesWithinMs));
    EXPECT_EQ(location.getLat(), QStringLiteral("32.654600"));
    EXPECT_EQ(location.getLon(), QStringLiteral("51.668000"));

    // 32.0078125 is exact in binary and a tie at the seventh decimal: "%f"
    // rounds it to even.
    LocationProvider::instance().setFixedCoordinate(Coordinate { 32.0078125, -51.5 });
    location.startStandardUpdates();
    EXPECT_TRUE(QTest::qWaitFor([&location] { return location.getLat() != QStringLiteral("32.654600"); }, kComesWithinMs));
    EXPECT_EQ(location.getLat(), QStringLiteral("32.007812"));
    EXPECT_EQ(location.getLon(), QStringLiteral("-51.500000"));
    LocationProvider::instance().setFixedCoordinate(std::nullopt);
}

TEST(GeoLocationTest, WithoutACoordinateNothingArrives)
{
    LocationProvider::instance().setFixedCoordinate(std::nullopt);
    GeoLocation location;
    location.startStandardUpdates();
    bool passed = false;
    QTimer::singleShot(50, [&passed] { passed = true; });
    ASSERT_TRUE(QTest::qWaitFor([&passed] { return passed; }, kComesWithinMs));
    EXPECT_TRUE(location.getLat().isNull());
    EXPECT_TRUE(location.getLon().isNull());
}

} // namespace
