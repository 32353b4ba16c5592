// Quick clicks on what sends a request the user waits on, as a hurried
// resident makes them: a double click (two clicks 120 ms apart) and a triple
// click (100 ms, then 80 ms apart) on every kind of button that sends one, on
// the sample build's screens, against the sample portal server behind a relay
// that holds each request 0.4 s, as a portal across the country answers. Each
// sends its request once and brings one answer, also when the answer comes
// before the next click and the button stays. Quick clicks where no request
// is waited on (the map's double click, a picker's taps) act as ever, and so
// does a tap once the request has ended, answered or cancelled.
#include "PortalFixture.h"

#include "foundation/DatabaseHelper.h"
#include "foundation/MobileSettings.h"
#include "foundation/ZeltoUtils.h"
#include "pages/InfoManager.h"
#include "pages/MainViewController.h"
#include "pages/NorvikFormPage.h"
#include "pages/NorvikMapPage.h"
#include "pages/NorvikMenuPage.h"
#include "pages/RootViewController.h"
#include "pages/UITableView.h"
#include "pages/UITableViewCell.h"
#include "platform/AlertView.h"
#include "platform/LocalNotification.h"
#include "platform/TextField.h"
#include "platform/TiledMapView.h"
#include "platform/UIButton.h"
#include "platform/UITextView.h"
#include "portal/BrindleViewController.h"
#include "portal/CaptchaPageViewController.h"
#include "portal/MobileServiceRunner.h"
#include "portal/NewServices.h"
#include "portal/OldServicesListPage.h"
#include "server/PortalServer.h"
#include "support/FakeNotificationServer.h"
#include "support/HoldingRelay.h"
#include "support/PrivateSessionBus.h"
#include "support/Waits.h"
#include "toolkit/TobrinComboBox.h"
#include "toolkit/TobrinTextBox.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>

#include <algorithm>
#include <optional>

namespace {

constexpr int kHoldMs = 400;
constexpr int kDeadline = kComesWithinMs;

const QByteArray kFeed = "GET /Downloads/events-feed.xml";
const QByteArray kGuide = "GET /Downloads/isfahan-guide.txt";
const QByteArray kBill = "GetBillInfo";
const QByteArray kGetCaptcha = "GetCaptcha";
const QByteArray kCheckCaptcha = "CheckCaptcha";
const QByteArray kParksAttributes = "contentType=0&id=2001";

const QString kPlanner = QStringLiteral("رویدادهای شهر");
const QString kNewProgrammes = QStringLiteral("برنامه‌های تازه");
const QString kOnline = QStringLiteral("خدمات برخط شهروندی");
const QString kBillForm = QStringLiteral("استعلام قبض");

class QuickClicksTest : public PortalFixture {
protected:
    void SetUp() override
    {
        PortalFixture::SetUp();
        InfoManager::resetForTesting();
        ASSERT_TRUE(serverState.isValid());
        server = std::make_unique<PortalServer>(serverState.path(), PortalServer::defaultContentFolder());
        const quint16 port = server->listen(0);
        ASSERT_NE(port, 0);
        relay = std::make_unique<HoldingRelay>(port, kHoldMs);
        writeSettings([&](QJsonObject& s) {
            s.insert("defURL", QStringLiteral("http://%1/Systems/ServiceList.aspx").arg(relay->address()));
        });
        pointSampleServicesAt(relay->address());
        signUpInStore();
        // The catalogue has news for the launch: its notice goes to a desktop
        // of the test's own, out of the way of the clicks.
        QString reason;
        ASSERT_TRUE(bus.start(&reason)) << reason.toStdString();
        ASSERT_TRUE(desktop.registerOn(bus.address()));
        LocalNotification::useBus(bus.address());
        home = launch();
        ASSERT_TRUE(home);
        ASSERT_TRUE(waitForHiddenChecks());
    }
    void TearDown() override
    {
        PortalFixture::TearDown();
        InfoManager::resetForTesting();
        relay.reset();
        server.reset();
    }

    // Clicks at the widget's centre, the first well apart from any click
    // before, then one after each pause. A pause is the hand's: the app's
    // loop runs through it as it would between a user's clicks.
    void clickQuickly(QWidget* widget, const QList<int>& pauses) const
    {
        const std::optional<QPoint> point = uncoveredCentre(widget);
        ASSERT_TRUE(point) << "the button is within reach";
        clickWindowAt(*point, 2 * QGuiApplication::styleHints()->mouseDoubleClickInterval());
        for (const int pause : pauses) {
            QTest::qWait(pause);
            clickWindowAt(*point, pause);
        }
    }

    // True once no box stands or is due, that is once no request the user waits on runs.
    static bool settled()
    {
        return QTest::qWaitFor([] { return !ZeltoUtils::boxesShownOrDue(); }, kDeadline);
    }
    bool comes(const QByteArray& request, int count) const
    {
        return QTest::qWaitFor([&] { return relay->received(request) >= count; }, kDeadline);
    }

    bool openService(int id, const QString& caption)
    {
        const MobileServiceItemPtr item = DatabaseHelper().getServiceItem(id);
        return item && MobileServiceRunner::showService(item) && showing(caption) && settled();
    }
    QWidget* rowOf(int row) const
    {
        auto* menu = dynamic_cast<NorvikMenuPage*>(front());
        if (!menu)
            return nullptr;
        menu->tv()->scrollToRow(row);
        return menu->tv()->cellForRowAtIndexPath(row);
    }

public:
    // The widgets the clicks are made on, each on its screen, as a user gets there.
    QWidget* feedRow()
    {
        return openService(1019, kPlanner) ? rowOf(4) : nullptr;
    }
    QWidget* guideRow()
    {
        return openService(1018, kOnline) ? rowOf(2) : nullptr;
    }
    QWidget* billButton()
    {
        if (!openService(1018, kOnline) || !clickOnScreen(rowOf(0)) || !showing(kBillForm))
            return nullptr;
        auto* form = dynamic_cast<NorvikFormPage*>(front());
        auto* billId = form ? qobject_cast<TobrinTextBox*>(form->formElement(QStringLiteral("billId"))) : nullptr;
        if (!billId)
            return nullptr;
        QTest::keyClicks(billId->lineEdit(), QStringLiteral("1111111111"));
        return toolbarButton(front(), 1);
    }
    QWidget* billButtonWithToken()
    {
        MobileSettings& settings = MobileSettings::getInstance();
        settings.setLicenseKey(server->store().issueToken(settings.mobileNo(), QDateTime::currentSecsSinceEpoch()));
        return billButton();
    }
    QWidget* parksRow()
    {
        NewServices* screen = NewServices::present(false);
        if (!screen || !QTest::qWaitFor([&] { return screen->rows().size() == 2; }, kDeadline) || !settled())
            return nullptr;
        const int row = int(std::find_if(screen->rows().cbegin(), screen->rows().cend(),
                                [](const QString& title) { return persian(title).contains(QStringLiteral("پارک")); })
            - screen->rows().cbegin());
        if (row >= screen->rows().size())
            return nullptr;
        screen->table()->scrollToRow(row);
        return screen->table()->cellForRowAtIndexPath(row);
    }
    // The bill inquiry, sent without a token, meets the captcha screen.
    bool meetCaptcha()
    {
        return clickOnScreen(billButton())
            && QTest::qWaitFor([&] { return captchaScreens() == 1 && !ZeltoUtils::boxesShownOrDue(); }, kDeadline);
    }
    QWidget* verifyButton()
    {
        if (!meetCaptcha())
            return nullptr;
        CaptchaPageViewController* screen = captchaScreen();
        const auto captcha = server->store().captcha(screen->captchaKey());
        const QList<TextField*> fields = screen->view()->findChildren<TextField*>();
        if (!captcha || fields.isEmpty())
            return nullptr;
        QTest::keyClicks(fields.first()->lineEdit(), captcha->answer);
        return captchaButton(CaptchaPageViewController::kVerifyCaption);
    }
    QWidget* againButton()
    {
        return meetCaptcha() ? captchaButton(CaptchaPageViewController::kAgainCaption) : nullptr;
    }

protected:
    QList<CaptchaPageViewController*> captchaScreensShown() const
    {
        QList<CaptchaPageViewController*> shown;
        if (PortalViewController* host = BrindleViewController::getInstance()) {
            for (CaptchaPageViewController* screen : host->findChildren<CaptchaPageViewController*>()) {
                if (screen->view() && screen->view()->isVisible())
                    shown << screen;
            }
        }
        return shown;
    }
    int captchaScreens() const { return int(captchaScreensShown().size()); }
    CaptchaPageViewController* captchaScreen() const
    {
        const QList<CaptchaPageViewController*> shown = captchaScreensShown();
        return shown.isEmpty() ? nullptr : shown.last();
    }
    // The captcha screen's button of that caption, as the user reads it.
    QWidget* captchaButton(const QString& caption) const
    {
        CaptchaPageViewController* screen = captchaScreen();
        if (!screen)
            return nullptr;
        for (UIButton* button : screen->view()->findChildren<UIButton*>()) {
            const QList<UITextView*> labels = button->findChildren<UITextView*>();
            const bool named = button->title() == caption
                || std::any_of(labels.cbegin(), labels.cend(), [&](UITextView* label) { return label->text() == caption; });
            if (named && button->isVisible())
                return button;
        }
        return nullptr;
    }

    int alertsSaying(const QString& message) const
    {
        return int(alertMessages().count(message));
    }

    QTemporaryDir serverState;
    std::unique_ptr<PortalServer> server;
    std::unique_ptr<HoldingRelay> relay;
    PrivateSessionBus bus;
    FakeNotificationServer desktop;
    BrindleViewController* home = nullptr;
};

// What quick clicks on a button that sends a request must bring: each request
// it sends received once, and one answer.
struct Kind {
    const char* name;
    QWidget* (QuickClicksTest::*button)();
    QList<QByteArray> sent;
    // Where the answer shows: the caption of the page in front, an alert's
    // message, or (null) a captcha screen.
    const char* page;
    const char* alert;
};

const Kind kKinds[] = {
    { "TextRequest", &QuickClicksTest::feedRow, { kFeed }, "برنامه‌های تازه", nullptr },
    { "WebServiceWithToken", &QuickClicksTest::billButtonWithToken, { kBill }, "نتیجه استعلام قبض", nullptr },
    { "WebServiceWithCaptcha", &QuickClicksTest::billButton, { kBill, kGetCaptcha }, nullptr, nullptr },
    { "Download", &QuickClicksTest::guideRow, { kGuide }, "راهنمای گردشگری", nullptr },
    { "CatalogueInstall", &QuickClicksTest::parksRow, { kParksAttributes }, nullptr, "دریافت انجام شد" },
    { "CaptchaVerify", &QuickClicksTest::verifyButton, { kCheckCaptcha, kBill }, "نتیجه استعلام قبض", nullptr },
    { "CaptchaAgain", &QuickClicksTest::againButton, { kGetCaptcha }, nullptr, nullptr },
};

struct Clicks {
    const char* name;
    QList<int> pauses;
};

const Clicks kClicks[] = {
    { "Double", { 120 } },
    { "Triple", { 100, 80 } },
};

class QuickClicksOnARequestTest : public QuickClicksTest,
                                  public ::testing::WithParamInterface<std::tuple<int, int>> {
protected:
    const Kind& kind() const { return kKinds[std::get<0>(GetParam())]; }
    const Clicks& clicks() const { return kClicks[std::get<1>(GetParam())]; }
    bool answered() const
    {
        if (kind().alert)
            return alertsSaying(QString::fromUtf8(kind().alert)) > 0;
        if (kind().page)
            return front() && persian(front()->title()) == persian(QString::fromUtf8(kind().page));
        return captchaScreens() > 0;
    }
};

} // namespace

// The requests wait at the relay until the clicks are over, however long a
// busy machine takes to make them: every click comes while the first
// request is on its way, as on a slow network.
TEST_P(QuickClicksOnARequestTest, SendTheirRequestOnceAndBringOneAnswer)
{
    QWidget* button = (this->*kind().button)();
    ASSERT_TRUE(button) << "alerts: " << alertMessages().join(" | ").toStdString();
    ASSERT_TRUE(settled());
    QList<int> before;
    for (const QByteArray& request : kind().sent)
        before << relay->received(request);

    relay->closeGate();
    ASSERT_NO_FATAL_FAILURE(clickQuickly(button, clicks().pauses));
    relay->openGate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered() && !ZeltoUtils::boxesShownOrDue(); }, kDeadline))
        << "alerts: " << alertMessages().join(" | ").toStdString();

    for (int i = 0; i < kind().sent.size(); ++i)
        EXPECT_EQ(relay->received(kind().sent[i]) - before[i], 1) << kind().sent[i].toStdString() << " received";
    EXPECT_EQ(captchaScreens(), kind().page || kind().alert ? 0 : 1) << "captcha screens";
    if (kind().alert)
        EXPECT_EQ(alertsSaying(QString::fromUtf8(kind().alert)), 1);
    else
        EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
    savePng(window.get(), QStringLiteral("quick-clicks-%1-%2.png").arg(QString::fromUtf8(kind().name), QString::fromUtf8(clicks().name)));
}

INSTANTIATE_TEST_SUITE_P(EveryKind, QuickClicksOnARequestTest,
    ::testing::Combine(::testing::Range(0, int(std::size(kKinds))), ::testing::Range(0, int(std::size(kClicks)))),
    [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
        return std::string(kKinds[std::get<0>(info.param)].name) + "_" + kClicks[std::get<1>(info.param)].name;
    });

// Once its request has ended, cancelled with the box's "انصراف" or answered,
// the button is the user's again: a tap sends the request anew.
TEST_F(QuickClicksTest, AButtonSendsAgainOnceItsRequestHasEnded)
{
    QWidget* row = feedRow();
    ASSERT_TRUE(row);
    relay->closeGate();
    ASSERT_TRUE(clickOnScreen(row));
    ASSERT_TRUE(comes(kFeed, 1));
    ASSERT_TRUE(QTest::qWaitFor([] { return ZeltoUtils::progressBox() && ZeltoUtils::progressBox()->isVisible(); }, kDeadline));
    ASSERT_TRUE(clickOnceUncovered(ZeltoUtils::progressBox()->buttonAtIndex(0))) << "the box's cancel is within reach";
    ASSERT_TRUE(settled()) << "the box's cancel ended the request";
    EXPECT_EQ(persian(front()->title()), kPlanner);
    relay->openGate();

    ASSERT_TRUE(clickOnScreen(rowOf(4)));
    ASSERT_TRUE(showing(kNewProgrammes));
    EXPECT_EQ(relay->received(kFeed), 2);
    ASSERT_TRUE(settled());

    ASSERT_TRUE(tapToolbar(front(), 9));
    ASSERT_TRUE(showing(kPlanner));
    ASSERT_TRUE(clickOnScreen(rowOf(4)));
    ASSERT_TRUE(showing(kNewProgrammes));
    EXPECT_EQ(relay->received(kFeed), 3);
    EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
}

// A quick run of clicks on the captcha screen's "تصویر جدید" whose new
// picture comes before the run's next click, as from a portal close by: the
// button stays where it was, yet the run asks for one picture, whatever its
// length. A tap once the run is over asks for another.
TEST_F(QuickClicksTest, AQuickRunOnAButtonAnsweredBeforeItsNextClickSendsOnce)
{
    QWidget* again = againButton();
    ASSERT_TRUE(again) << "alerts: " << alertMessages().join(" | ").toStdString();
    const std::optional<QPoint> point = uncoveredCentre(again);
    ASSERT_TRUE(point);
    const int apart = 2 * QGuiApplication::styleHints()->mouseDoubleClickInterval();
    // Each click's time follows the one before by its pause, however long
    // the machine took to bring the picture in between.
    const auto pictureCame = [this](const QString& key) {
        return QTest::qWaitFor([&] {
            return captchaScreen() && captchaScreen()->captchaKey() != key && !ZeltoUtils::boxesShownOrDue();
        }, kDeadline);
    };
    for (const Clicks& run : kClicks) {
        SCOPED_TRACE(run.name);
        const int before = relay->received(kGetCaptcha);
        const QString key = captchaScreen()->captchaKey();
        clickWindowAt(*point, apart);
        ASSERT_TRUE(pictureCame(key));
        ASSERT_EQ(relay->received(kGetCaptcha), before + 1);
        for (const int pause : run.pauses) {
            clickWindowAt(*point, pause);
            // A click that sends asks for its box at once.
            EXPECT_FALSE(ZeltoUtils::boxesShownOrDue()) << "a later click of the run sent the request again";
            ASSERT_TRUE(settled());
        }
        EXPECT_EQ(relay->received(kGetCaptcha), before + 1);
        EXPECT_EQ(captchaScreens(), 1);
    }
    const int before = relay->received(kGetCaptcha);
    const QString key = captchaScreen()->captchaKey();
    clickWindowAt(*point, apart);
    ASSERT_TRUE(pictureCame(key));
    EXPECT_EQ(relay->received(kGetCaptcha), before + 1);
    EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
}

// A double click on the map, which sends nothing, still zooms it in.
TEST_F(QuickClicksTest, TheMapsDoubleClickStillZooms)
{
    home->gotoServiceListPageNumber(6, "راهنما");
    auto* list = qobject_cast<OldServicesListPage*>(BrindleViewController::getInstance());
    ASSERT_TRUE(list);
    const QList<MobileServiceItemPtr>& services = list->services();
    const auto venue = std::find_if(services.cbegin(), services.cend(),
        [](const MobileServiceItemPtr& item) { return item->description() == QStringLiteral("نقشه میدان نقش جهان"); });
    ASSERT_NE(venue, services.cend());
    QTest::mouseClick(list->rows()[int(venue - services.cbegin())], Qt::LeftButton, {}, QPoint(100, 10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dynamic_cast<NorvikMapPage*>(topPage(list->view())); }, kDeadline));
    TiledMapView* map = dynamic_cast<NorvikMapPage*>(topPage(list->view()))->mapViewController()->mainViewController()->mapView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !map->annotations().isEmpty() && !map->isAnimating(); }, kDeadline));

    // A spot of bare ground, away from the markers around the square.
    const QPoint spot = map->mapTo(window.get(), QPoint(map->width() / 6, map->height() * 5 / 6));
    ASSERT_EQ(window->childAt(spot), map);
    const double zoom = map->zoom();
    clickWindowAt(spot, 2 * QGuiApplication::styleHints()->mouseDoubleClickInterval());
    QTest::qWait(120);
    clickWindowAt(spot, 120);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !map->isAnimating(); }, kDeadline));
    EXPECT_GT(map->zoom(), zoom);
    EXPECT_EQ(dynamic_cast<NorvikMapPage*>(topPage(list->view()))->mapViewController()->mainViewController()->mapView(), map);
}

// Quick taps on a picker, which send nothing, each turn it a row.
TEST_F(QuickClicksTest, QuickTapsOnAPickerEachTurnIt)
{
    ASSERT_TRUE(openService(1019, kPlanner));
    ASSERT_TRUE(clickOnScreen(rowOf(1)));
    ASSERT_TRUE(showing(QStringLiteral("جستجوی رویداد")));
    auto* form = dynamic_cast<NorvikFormPage*>(front());
    ASSERT_TRUE(form);
    auto* kind = qobject_cast<TobrinComboBox*>(form->formElement(QStringLiteral("kind")));
    ASSERT_TRUE(kind);
    ASSERT_EQ(kind->selectedRowInComponent(0), 0);

    // Each tap just below the band brings the next row into it.
    const QPoint below = kind->mapTo(window.get(), QPoint(kind->width() / 2, kind->height() / 2 + int(kind->rowHeight(0))));
    ASSERT_TRUE(window->childAt(below) == kind || kind->isAncestorOf(window->childAt(below)));
    clickWindowAt(below, 2 * QGuiApplication::styleHints()->mouseDoubleClickInterval());
    for (const int pause : { 100, 80 }) {
        QTest::qWait(pause);
        clickWindowAt(below, pause);
    }
    EXPECT_EQ(kind->selectedRowInComponent(0), 3);
}
