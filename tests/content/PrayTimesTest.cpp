// The prayer-time table: full, short and missing files, the hour 24 of
// midnight, the place name, lookups past the last record, the shipped table
// against the sun, and the prayer page.
#include "content/OwghatPage.h"
#include "content/PrayTimes.h"
#include "foundation/Clock.h"
#include "foundation/Date.h"
#include "foundation/DateUtils.h"
#include "foundation/MobileSettings.h"
#include "foundation/Theme.h"
#include "platform/DeviceInfo.h"
#include "platform/PlatformPaths.h"
#include "platform/UIImageView.h"
#include "platform/UITextView.h"
#include "platform/UIView.h"
#include "support/Waits.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace {

QByteArray day(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(char(v));
    return bytes;
}

QByteArray table(int days, const QString& place)
{
    QByteArray bytes;
    for (int i = 0; i < days; ++i)
        bytes += day({5, i % 60, 6, 30, 12, 10, 18, 0, 18, 20, 24, 15});
    if (place.isNull())
        return bytes;
    bytes.append(char(place.size()));
    for (QChar c : place) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return bytes;
}

QString times(const PrayTime& t)
{
    return QStringList{t.time1().description(), t.time2().description(), t.time3().description(),
        t.time4().description(), t.time5().description(), t.time6().description()}
        .join(' ');
}

} // namespace

TEST(PrayTimesTest, ReadsWholeShortAndMissingTables)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        int records;
        QString location;
    };
    const Case cases[] = {
        {"whole", table(365, QStringLiteral("اصفهان")), 365, QStringLiteral("اصفهان")},
        {"no place name", table(365, QString()), 365, QString()},
        {"short", table(100, QString()), 100, QString()},
        {"half a record", table(2, QString()) + day({1, 2, 3}), 2, QString()},
        {"missing", QByteArray(), 0, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PrayTimes t(c.bytes);
        EXPECT_EQ(t.times().size(), c.records);
        EXPECT_EQ(t.location(), c.location);
        EXPECT_EQ(t.location().isNull(), c.location.isNull());
    }
}

TEST(PrayTimesTest, LooksUpByJalaliDayOfYear)
{
    const PrayTimes full(table(365, QStringLiteral("x")));
    // Midnight's hour 24 reads as 0; the other hours as written.
    EXPECT_EQ(times(*full.getTimes(Date(1403, 1, 1))), QStringLiteral("05:00 06:30 12:10 18:00 18:20 00:15"));
    EXPECT_EQ(full.getTimes(Date(1403, 7, 1))->time1().minute(), 186 % 60);  // day 187
    EXPECT_EQ(full.getTimes(Date(1404, 12, 29))->time1().minute(), 364 % 60) << "29 Esfand: the last record";
    EXPECT_EQ(full.getTimes(Date(1403, 12, 29))->time1().minute(), 364 % 60) << "29 Esfand of a leap year too";
    EXPECT_EQ(full.getTimes(Date(1404, 12, 28))->time1().minute(), 363 % 60);
    EXPECT_EQ(full.getTimes(Date(1403, 12, 30))->time1().minute(), 364 % 60) << "past the last record: the last";
    const PrayTimes shortTable(table(100, QString()));
    EXPECT_EQ(shortTable.getTimes(Date(1403, 8, 1))->time1().minute(), 99 % 60);
    EXPECT_FALSE(PrayTimes(QByteArray()).getTimes(Date(1403, 1, 1)));

    QByteArray dawn24 = table(1, QString());
    dawn24[0] = 24;
    EXPECT_EQ(PrayTimes(dawn24).times()[0].time1().hour(), 24) << "only midnight's 24 becomes 0";
}

namespace {

// The sun by the NOAA solar calculator's formulas (after Meeus), a reckoning
// of its own beside the generator's almanac: declination in degrees and the
// equation of time in minutes at a Julian day.
struct Sun {
    double declination;
    double equationOfTime;
};

double rad(double d) { return d * std::numbers::pi / 180; }
double deg(double r) { return r * 180 / std::numbers::pi; }

Sun sunAt(double julianDay)
{
    const double c = (julianDay - 2451545) / 36525;
    const double meanLongitude = std::fmod(280.46646 + c * (36000.76983 + c * 0.0003032), 360);
    const double anomaly = 357.52911 + c * (35999.05029 - 0.0001537 * c);
    const double eccentricity = 0.016708634 - c * (0.000042037 + 0.0000001267 * c);
    const double centre = std::sin(rad(anomaly)) * (1.914602 - c * (0.004817 + 0.000014 * c))
        + std::sin(rad(2 * anomaly)) * (0.019993 - 0.000101 * c) + std::sin(rad(3 * anomaly)) * 0.000289;
    const double node = 125.04 - 1934.136 * c;
    const double apparentLongitude = meanLongitude + centre - 0.00569 - 0.00478 * std::sin(rad(node));
    const double meanObliquity = 23 + (26 + (21.448 - c * (46.815 + c * (0.00059 - c * 0.001813))) / 60) / 60;
    const double obliquity = meanObliquity + 0.00256 * std::cos(rad(node));
    const double y = std::pow(std::tan(rad(obliquity / 2)), 2);
    const double l = rad(meanLongitude);
    const double m = rad(anomaly);
    const double e = eccentricity;
    const double equationOfTime = 4
        * deg(y * std::sin(2 * l) - 2 * e * std::sin(m) + 4 * e * y * std::sin(m) * std::cos(2 * l)
            - 0.5 * y * y * std::sin(4 * l) - 1.25 * e * e * std::sin(2 * m));
    return {deg(std::asin(std::sin(rad(obliquity)) * std::sin(rad(apparentLongitude)))), equationOfTime};
}

// Isfahan on Iran Standard Time, UTC+3:30 all year.
constexpr double kLatitude = 32.6546;
constexpr double kLongitude = 51.6680;
constexpr double kZoneMinutes = 210;

enum class Side { Morning, Noon, Evening };

// Minutes after the day's local midnight at which the sun's centre stands
// `depression` degrees below the horizon (at transit for Noon), the sun taken
// again at each answer until it settles.
double sunEvent(const QDate& day, double depression, Side side)
{
    const double midnightUtc = double(day.toJulianDay()) - 0.5;
    double utc = 720;
    for (int i = 0; i < 5; ++i) {
        const Sun sun = sunAt(midnightUtc + utc / 1440);
        double hourAngle = 0;
        if (side != Side::Noon) {
            const double lat = rad(kLatitude);
            const double decl = rad(sun.declination);
            const double cosine = (std::sin(rad(-depression)) - std::sin(lat) * std::sin(decl))
                / (std::cos(lat) * std::cos(decl));
            hourAngle = deg(std::acos(cosine)) * (side == Side::Morning ? 1 : -1);
        }
        utc = 720 - 4 * (kLongitude + hourAngle) - sun.equationOfTime;
    }
    return utc + kZoneMinutes;
}

// The six times of a Gregorian day in minutes after its local midnight.
std::array<double, 6> sunTimes(const QDate& day)
{
    const double sunset = sunEvent(day, 0.833, Side::Evening);
    const double nextDawn = sunEvent(day.addDays(1), 17.7, Side::Morning) + 1440;
    return {sunEvent(day, 17.7, Side::Morning), sunEvent(day, 0.833, Side::Morning), sunEvent(day, 0, Side::Noon),
        sunset, sunEvent(day, 4.5, Side::Evening), (sunset + nextDawn) / 2};
}

QByteArray shippedTable()
{
    QFile file(QStringLiteral(BRINDLE_SAMPLE_DIR "/ptt0.bin"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The sample build ships the table of 1405 in Isfahan: every time of every
// day within 2 minutes of the sun, and rounded to the nearest minute, so that
// over the year no time runs early or late on average.
TEST(PrayTimesTest, ShippedTableFollowsTheSunAllYear)
{
    const PrayTimes table(shippedTable());
    ASSERT_EQ(table.times().size(), PrayTimes::kDays);
    EXPECT_EQ(table.location(), QStringLiteral("اصفهان"));
    std::array<double, 6> bias{};
    for (int i = 0; i < PrayTimes::kDays; ++i) {
        const Date jalali = DateUtils::forwardDays(Date(1405, 1, 1), i);
        const Date g = DateUtils::jalali2Gregorian(jalali);
        SCOPED_TRACE(jalali.description().toStdString());
        const PrayTime record = *table.getTimes(jalali);
        const ZeltoTime* shown[] = {&record.time1(), &record.time2(), &record.time3(), &record.time4(),
            &record.time5(), &record.time6()};
        const std::array<double, 6> sun = sunTimes(QDate(g.year(), g.month(), g.day()));
        for (int t = 0; t < 6; ++t) {
            // Midnight falls on either side of 00:00.
            const bool nextDay = t == 5 && shown[t]->hour() < 12;
            const int minutes = shown[t]->hour() * 60 + shown[t]->minute() + (nextDay ? 1440 : 0);
            EXPECT_NEAR(minutes, sun[t], 2) << "time" << t + 1;
            bias[t] += (minutes - sun[t]) / PrayTimes::kDays;
        }
    }
    for (int t = 0; t < 6; ++t)
        EXPECT_NEAR(bias[t], 0, 0.25) << "time" << t + 1 << " is not rounded to the nearest minute";
}

// The page on a phone and on a tablet: today's six times in BYekan (22 points,
// 27 on a tablet), the caption and the toolbar in the theme's colours, and on
// a tablet the doubled header with the times from 126 points down.
TEST(PrayTimesTest, PrayerPageShowsTodaysSixTimes)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("ptt0.bin"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(shippedTable());
    file.close();
    PlatformPaths::instance().setResourcesDir(dir.path());
    MobileSettings::setInstance(MobileSettings::init());
    Theme theme;
    theme.set_TitleColor(0xFF123456);
    theme.set_MenuBackColorHi(0xFF654321);
    MobileSettings::getInstance().setDefaultTheme(theme);

    // The file's last record, read from its bytes: 29 Esfand.
    const QByteArray bytes = shippedTable();
    ASSERT_GE(bytes.size(), PrayTimes::kDays * 12);
    QString lastRecord;
    const char* labels[] = {"اذان صبح: ", "طلوع آفتاب: ", "اذان ظهر: ", "غروب آفتاب: ", "اذان مغرب: ", "نيمه شب: "};
    for (int t = 0; t < 6; ++t) {
        const int hour = uchar(bytes[364 * 12 + 2 * t]) % 24;
        const int minute = uchar(bytes[364 * 12 + 2 * t + 1]);
        lastRecord += QString::fromUtf8(labels[t])
            + QStringLiteral("%1:%2\n").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
    }

    struct Case {
        DeviceIdiom idiom;
        int fontSize;
        double headerHeight, captionTop, captionHeight, textTop;
    };
    const Case cases[] = {
        {DeviceIdiom::Phone, 22, 50, 10, 40, 60},
        {DeviceIdiom::Tablet, 27, 100, 20, 80, 126},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idiom == DeviceIdiom::Phone ? "phone" : "tablet");
        DeviceInfo::instance().setIdiom(c.idiom);
        // 29 Esfand 1405, the table's last record.
        Clock::setNow(QDateTime(QDate(2027, 3, 20), QTime(8, 0)));
        bool left = false;
        OwghatPage::setBackToPortal([&] { left = true; });
        UIView host;
        auto* page = new OwghatPage(&host);
        page->view()->setParent(&host);
        EXPECT_EQ(page->text()->text(), QStringLiteral("تاریخ: 1405/12/29\n") + lastRecord);
        EXPECT_EQ(page->text()->textFont().family(), QStringLiteral("BYekan"));
        EXPECT_EQ(page->text()->textFont().pixelSize(), c.fontSize);
        EXPECT_EQ(page->captionLabel()->textColor(), QColor(0x12, 0x34, 0x56));
        EXPECT_EQ(page->tbrMain()->backgroundColor(), QColor(0x65, 0x43, 0x21));
        EXPECT_EQ(page->headerImage()->frameHeight(), c.headerHeight);
        EXPECT_EQ(page->captionLabel()->frame().y(), c.captionTop);
        EXPECT_EQ(page->captionLabel()->frameHeight(), c.captionHeight);
        EXPECT_EQ(page->text()->frame().y(), c.textTop);
        EXPECT_EQ(page->text()->frame().bottom(), page->tbrMain()->frame().y() - (c.idiom == DeviceIdiom::Phone ? 10 : 0));
        QPointer<OwghatPage> leaving = page;
        page->prevPage();
        EXPECT_EQ(page->view()->parentWidget(), nullptr);
        EXPECT_TRUE(left);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !leaving; }, kComesWithinMs));
    }

    OwghatPage::setBackToPortal(nullptr);
    DeviceInfo::instance().reset();
    Clock::reset();
    MobileSettings::resetInstance();
    PlatformPaths::instance().reset();
}
