// The home screen built from the sample set: the three dates and four prayer
// times of an injected today, the group buttons on their baseline, the
// sign-up gate, the rotation rules, and pictures of both layouts.
#include "PortalFixture.h"

#include "foundation/Clock.h"
#include "foundation/Menu.h"
#include "foundation/MobileSettings.h"
#include "platform/PageHostWindow.h"
#include "platform/UIButton.h"
#include "platform/UIImageView.h"
#include "platform/UIScrollView.h"
#include "platform/UITextView.h"
#include "portal/BrindleAppDelegate.h"
#include "portal/BrindleViewController.h"
#include "portal/ZeltoMembership.h"
#include "toolkit/ProfileMaker.h"
#include "support/Waits.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

class HomeScreenTest : public PortalFixture {
protected:
    void SetUp() override
    {
        PortalFixture::SetUp();
        signUpInStore();
    }
    void TearDown() override
    {
        Clock::reset();
        PortalFixture::TearDown();
    }
};

QStringList labelTexts(const BrindleViewController* home)
{
    return {home->tarikheShamsi()->text(), home->tarikheGhamari()->text(), home->tarikheMiladi()->text(),
        home->azaneSobh()->text(), home->tolueAftab()->text(), home->azaneZohr()->text(), home->azaneMaghreb()->text()};
}

} // namespace

TEST_F(HomeScreenTest, DatesAndPrayerTimesOfToday)
{
    struct Case {
        QDate today;
        QStringList labels;  // Jalali, Hijri, Gregorian, dawn, sunrise, noon, evening
    };
    const Case cases[] = {
        // 1 Farvardin: the table's first record.
        {{2024, 3, 20}, {"1403/01/01", "10 رمضان 1445", "20 مارس 2024", "04:45", "06:06", "12:11", "18:33"}},
        // 30 Esfand of a leap year lies past the 365 records: the last one answers.
        {{2025, 3, 20}, {"1403/12/30", "20 رمضان 1446", "20 مارس 2025", "04:47", "06:08", "12:11", "18:32"}},
        // Inside the observed Hijri months (1389-1394).
        {{2013, 3, 21}, {"1392/01/01", "9 جمادي الاول 1434", "21 مارس 2013", "04:45", "06:06", "12:11", "18:33"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        resetProcessState();
        Clock::setNow(QDateTime(c.today, QTime(9, 30)));
        BrindleViewController* home = launch();
        EXPECT_EQ(labelTexts(home), c.labels);
    }
}

// A home screen left open past midnight shows the new day's dates and
// prayer times.
TEST_F(HomeScreenTest, TheDatesAndPrayerTimesFollowMidnight)
{
    Clock::setNow(QDateTime(QDate(2025, 3, 20), QTime(23, 59, 59, 700)));
    BrindleViewController* home = launch();
    ASSERT_TRUE(home);
    ASSERT_EQ(home->tarikheShamsi()->text(), QStringLiteral("1403/12/30"));

    Clock::setNow(QDateTime(QDate(2025, 3, 21), QTime(0, 0, 1)));
    const QStringList newDay {"1404/01/01", "21 رمضان 1446", "21 مارس 2025", "04:45", "06:06", "12:11", "18:33"};
    EXPECT_TRUE(QTest::qWaitFor([&] { return labelTexts(home) == newDay; }, kComesWithinMs))
        << labelTexts(home).join(" | ").toStdString();
}

// The Gregorian month is written in Persian, whichever month it is.
TEST_F(HomeScreenTest, GregorianMonthsArePersian)
{
    const QStringList names = {"ژانویه", "فوریه", "مارس", "آوریل", "مه", "ژوئن", "جولای", "آگوست", "سپتامبر", "اکتبر",
        "نوامبر", "دسامبر"};
    for (int month = 1; month <= 12; ++month) {
        resetProcessState();
        Clock::setNow(QDateTime(QDate(2026, month, 12), QTime(9, 30)));
        BrindleViewController* home = launch();
        ASSERT_TRUE(home);
        EXPECT_EQ(home->tarikheMiladi()->text(), QStringLiteral("12 %1 2026").arg(names[month - 1]));
    }
}

// The shipped table is the sun's over Isfahan on UTC+3:30 all year: no hour
// more in the first half of the year.
TEST_F(HomeScreenTest, PrayerTimesOfFarvardinAndDeyFollowTheSun)
{
    struct Case {
        QDate today;
        QString jalali;
        QString prayers;  // dawn, sunrise, noon, evening
    };
    const Case cases[] = {
        {{2026, 3, 21}, "1405/01/01", "04:45 06:06 12:11 18:33"},
        {{2026, 12, 22}, "1405/10/01", "05:35 07:02 12:02 17:21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jalali.toStdString());
        resetProcessState();
        Clock::setNow(QDateTime(c.today, QTime(21, 0)));
        BrindleViewController* home = launch();
        EXPECT_EQ(home->tarikheShamsi()->text(), c.jalali);
        EXPECT_EQ(labelTexts(home).mid(3).join(' '), c.prayers);
    }
}

TEST_F(HomeScreenTest, MissingPrayerTableLeavesTheLabelsEmpty)
{
    Clock::setNow(QDateTime(QDate(2024, 3, 20), QTime(9, 30)));
    removeResource("ptt0.bin");
    BrindleViewController* home = launch();
    EXPECT_EQ(home->tarikheShamsi()->text(), QStringLiteral("1403/01/01"));
    EXPECT_EQ(home->azaneSobh()->text(), QString());
    EXPECT_EQ(home->azaneMaghreb()->text(), QString());
}

// A table cut short: the days it still has answer, a later day takes the
// last record, and a table without one whole record leaves the labels empty;
// none of it stops the launch or shows a message.
TEST_F(HomeScreenTest, ShortPrayerTableShowsWhatItHasAndTheLaunchGoesOn)
{
    const auto record = [](int dawnMinute) {
        QByteArray bytes;
        for (int v : {5, dawnMinute, 6, 30, 12, 10, 18, 0, 18, 20, 24, 15})
            bytes.append(char(v));
        return bytes;
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList prayers;  // dawn, sunrise, noon, evening
    };
    const Case cases[] = {
        {"two records", record(1) + record(2), {"05:02", "06:30", "12:10", "18:20"}},
        {"two records and a half", record(1) + record(2) + record(3).left(5), {"05:02", "06:30", "12:10", "18:20"}},
        {"half a record", record(1).left(7), {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetProcessState();
        Clock::setNow(QDateTime(QDate(2024, 10, 22), QTime(9, 30)));  // 1 Aban 1403, day 217
        writeResource("ptt0.bin", c.bytes);
        BrindleViewController* home = launch();
        ASSERT_TRUE(home);
        EXPECT_EQ(labelTexts(home).mid(3), c.prayers);
        EXPECT_EQ(home->tarikheShamsi()->text(), QStringLiteral("1403/08/01"));
        EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
    }
}

TEST_F(HomeScreenTest, GroupButtonsStandOnOneBaseline)
{
    struct Case {
        bool tablet;
        int menuType;
        int width, space, baseline, height;
        QSizeF desk;
    };
    const Case cases[] = {
        {false, Menu::MENU_TYPE_DOWN, 55, 20, 80, 70, {450, 80}},
        {false, Menu::MENU_TYPE_LIBRARY, 55, 20, 70, 70, {450, 80}},
        {true, Menu::MENU_TYPE_DOWN, 123, 45, 180, 156, {1008, 210}},
        {true, Menu::MENU_TYPE_LIBRARY, 123, 45, 170, 156, {1008, 210}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tablet " << c.tablet << " menu " << c.menuType);
        resetProcessState();
        setMenuType(c.menuType);
        BrindleViewController* home = launch(c.tablet);
        const auto& buttons = home->groupItemButtons();
        ASSERT_EQ(buttons.size(), 6);
        EXPECT_EQ(home->scrollViewDesk()->contentSize(), c.desk);
        for (int i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->tag(), i + 1);
            EXPECT_EQ(buttons[i]->frame(), QRectF(c.space + i * (c.width + c.space), c.baseline - c.height, c.width, c.height));
        }
        EXPECT_EQ(buttons[2]->accessibleName(), QStringLiteral("گردشگری"));
    }
}

TEST_F(HomeScreenTest, MissingGroupImageFallsBackToTheUpdateImage)
{
    removeResource("i5.png");
    BrindleViewController* home = launch();
    auto imageOf = [](UIButton* button) { return button->findChild<UIImageView*>()->image(); };
    EXPECT_EQ(imageOf(home->groupItemButtons()[4]), ProfileMaker::bundleImage("iu.png"));
    EXPECT_EQ(imageOf(home->groupItemButtons()[3]), ProfileMaker::bundleImage("i4.png"));
    EXPECT_NE(imageOf(home->groupItemButtons()[3]), imageOf(home->groupItemButtons()[4]));
}

TEST_F(HomeScreenTest, SignUpGateLaysTheMembershipScreenOverTheHome)
{
    struct Case {
        int programType;
        bool signedUp;
        bool gate;
    };
    const Case cases[] = {{0, false, true}, {0, true, false}, {1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "program " << c.programType << " signed up " << c.signedUp);
        resetProcessState();
        QFile::remove(documents() + "/portalDB.sqlite");
        if (c.signedUp)
            signUpInStore();
        writeSettings([&](QJsonObject& s) { s.insert("programType", c.programType); });
        BrindleViewController* home = launch();
        const auto screens = home->findChildren<ZeltoMembership*>();
        ASSERT_EQ(screens.size(), c.gate ? 1 : 0);
        if (c.gate) {
            EXPECT_EQ(screens[0]->view()->parentWidget(), home->view());
            EXPECT_EQ(screens[0]->view()->frame(), home->view()->bounds());
            EXPECT_EQ(screens[0]->nibName(), QStringLiteral("Membership"));
        }
    }
}

TEST_F(HomeScreenTest, LeavingTheSignUpScreenStopsTheGateOfALaterHomeScreen)
{
    QFile::remove(documents() + "/portalDB.sqlite");
    BrindleViewController* home = launch();
    auto* membership = home->findChild<ZeltoMembership*>();
    ASSERT_TRUE(membership);
    membership->prevPage();
    EXPECT_TRUE(ZeltoMembership::isFromMembership());
    BrindleViewController later(home->nibName());
    later.view();
    EXPECT_EQ(later.findChildren<ZeltoMembership*>().size(), 0);
}

TEST_F(HomeScreenTest, RotationFollowsTheRotationModeAndMovesTheEmblem)
{
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        resetProcessState();
        writeSettings([&](QJsonObject& s) { s.insert("rotationMode", mode); });
        BrindleViewController* home = launch();
        EXPECT_TRUE(home->shouldAutorotateToInterfaceOrientation(DeviceOrientation::Portrait));
        EXPECT_FALSE(home->shouldAutorotateToInterfaceOrientation(DeviceOrientation::PortraitUpsideDown));
        EXPECT_EQ(home->shouldAutorotateToInterfaceOrientation(DeviceOrientation::LandscapeLeft), mode == 1);
        EXPECT_EQ(home->armView()->parentWidget(), nullptr) << "asking about landscape hides the emblem";
        home->willRotateToInterfaceOrientation(DeviceOrientation::PortraitUpsideDown);
        EXPECT_EQ(home->armView()->parentWidget(), nullptr);
        home->willRotateToInterfaceOrientation(DeviceOrientation::Portrait);
        EXPECT_EQ(home->armView()->parentWidget(), home->view());
        EXPECT_EQ(home->view()->subviews().indexOf(home->armView()), 1);
    }
}

TEST_F(HomeScreenTest, PicturesOfBothLayouts)
{
    Clock::setNow(QDateTime(QDate(2024, 3, 20), QTime(9, 30)));
    struct Case {
        int menuType;
        bool tablet;
        const char* file;
    };
    const Case cases[] = {
        {Menu::MENU_TYPE_DOWN, false, "home-type-0-phone.png"},
        {Menu::MENU_TYPE_LIBRARY, false, "home-type-1-phone.png"},
        {Menu::MENU_TYPE_DOWN, true, "home-type-0-tablet.png"},
        {Menu::MENU_TYPE_LIBRARY, true, "home-type-1-tablet.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        resetProcessState();
        setMenuType(c.menuType);
        BrindleViewController* home = launch(c.tablet);
        savePng(window.get(), QString::fromLatin1(c.file));
        const QImage picture = window->grab().toImage();
        EXPECT_EQ(picture.size(), c.tablet ? QSize(768, 1024) : QSize(320, 480));
        // Each date, prayer time and group button in sight (the desk scrolls
        // sideways past the fourth button on a phone) is in the picture:
        // taking the view away changes what is drawn where it stands.
        QList<QWidget*> views = {home->tarikheShamsi(), home->tarikheGhamari(), home->tarikheMiladi(),
            home->azaneSobh(), home->tolueAftab(), home->azaneZohr(), home->azaneMaghreb()};
        int buttonsInSight = 0;
        for (UIButton* button : home->groupItemButtons()) {
            if (!button->visibleRegion().isEmpty()) {
                views << button;
                ++buttonsInSight;
            }
        }
        EXPECT_GE(buttonsInSight, 4);
        for (QWidget* view : views) {
            SCOPED_TRACE(view->accessibleName().toStdString() + " " + view->metaObject()->className());
            const QRect area = view->visibleRegion().boundingRect().translated(view->mapTo(window.get(), QPoint(0, 0)));
            ASSERT_FALSE(area.isEmpty());
            ASSERT_TRUE(picture.rect().contains(area));
            view->hide();
            const QImage without = window->grab().toImage();
            view->show();
            EXPECT_NE(picture.copy(area), without.copy(area));
        }
    }
}
