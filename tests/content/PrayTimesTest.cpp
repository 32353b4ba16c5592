// The prayer-time table: full, short and missing files, the hour 24 of
// midnight, the place name, lookups past the last record, and the prayer page.
#include "content/OwghatPage.h"
#include "content/PrayTimes.h"
#include "foundation/Clock.h"
#include "foundation/Date.h"
#include "foundation/MobileSettings.h"
#include "gen/PrayerTimesGenerator.h"
#include "platform/PlatformPaths.h"
#include "platform/UITextView.h"
#include "platform/UIView.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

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
    EXPECT_EQ(full.getTimes(Date(1403, 12, 30))->time1().minute(), 364 % 60) << "past the last record: the last";
    const PrayTimes shortTable(table(100, QString()));
    EXPECT_EQ(shortTable.getTimes(Date(1403, 8, 1))->time1().minute(), 99 % 60);
    EXPECT_FALSE(PrayTimes(QByteArray()).getTimes(Date(1403, 1, 1)));

    QByteArray dawn24 = table(1, QString());
    dawn24[0] = 24;
    EXPECT_EQ(PrayTimes(dawn24).times()[0].time1().hour(), 24) << "only midnight's 24 becomes 0";
}

TEST(PrayTimesTest, GeneratedSampleTableForIsfahan)
{
    CityPlace isfahan{QStringLiteral("اصفهان"), 32.6546, 51.6680, 3.5, true, QDate(2024, 3, 20)};
    const PrayTimes t(buildPrayerTimesTable(isfahan));
    ASSERT_EQ(t.times().size(), 365);
    EXPECT_EQ(t.location(), QStringLiteral("اصفهان"));
    // 1 Farvardin 1403 (daylight saving) and 29 Esfand 1403 (standard time).
    EXPECT_EQ(times(t.times()[0]), QStringLiteral("05:46 07:07 13:11 19:15 19:32 00:31"));
    EXPECT_EQ(times(t.times()[364]), QStringLiteral("04:48 06:08 12:11 18:14 18:32 23:31"));
}

TEST(PrayTimesTest, PrayerPageShowsTodaysSixTimes)
{
    QTemporaryDir dir;
    CityPlace isfahan{QStringLiteral("اصفهان"), 32.6546, 51.6680, 3.5, true, QDate(2024, 3, 20)};
    QFile file(dir.filePath("ptt0.bin"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(buildPrayerTimesTable(isfahan));
    file.close();
    PlatformPaths::instance().setResourcesDir(dir.path());
    MobileSettings::setInstance(MobileSettings::init());
    Clock::setNow(QDateTime(QDate(2024, 3, 20), QTime(8, 0)));

    bool left = false;
    OwghatPage::setBackToPortal([&] { left = true; });
    UIView host;
    auto* page = new OwghatPage(&host);
    page->view()->setParent(&host);
    EXPECT_EQ(page->text()->text(),
        QStringLiteral("تاریخ : 1403/01/01\nاذان صبح: 05:46\nطلوع آفتاب: 07:07\nاذان ظهر: 13:11\n"
                       "غروب آفتاب: 19:15\nاذان مغرب: 19:32\nنيمه شب: 00:31\n"));
    QPointer<OwghatPage> leaving = page;
    page->prevPage();
    EXPECT_EQ(page->view()->parentWidget(), nullptr);
    EXPECT_TRUE(left);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !leaving; }, 5000));

    OwghatPage::setBackToPortal(nullptr);
    Clock::reset();
    MobileSettings::resetInstance();
    PlatformPaths::instance().reset();
}
