// The sample build's web-service service (1018), launched as the portal
// launches it and driven with taps and typing against the sample portal
// server: the bill inquiry meets the captcha once and shows the bill (each
// bill the server holds, or says it holds none), the day's events come
// straight after with the same token, and the guide lands in Downloads. The service's addresses name the sample server's port; the
// test serves on a free port and ships the service with that port instead.
#include "PortalFixture.h"

#include "engine/NorvikModuleRuntime.h"
#include "engine/NorvikRequestSender.h"
#include "engine/NorvikPageProvider.h"
#include "foundation/DatabaseHelper.h"
#include "foundation/MobileSettings.h"
#include "foundation/ZeltoUtils.h"
#include "pages/NorvikFormPage.h"
#include "pages/NorvikMenuPage.h"
#include "pages/NorvikMultiContentPage.h"
#include "pages/UITableView.h"
#include "pages/UITableViewCell.h"
#include "pages/UIToolbar.h"
#include "platform/AlertView.h"
#include "platform/LocalNotification.h"
#include "platform/TextField.h"
#include "platform/UIButton.h"
#include "platform/UITextView.h"
#include "platform/UIScrollView.h"
#include "portal/BrindleViewController.h"
#include "portal/CaptchaPageViewController.h"
#include "portal/MobileServiceRunner.h"
#include "server/PortalServer.h"
#include "support/FakeNotificationServer.h"
#include "support/PrivateSessionBus.h"
#include "toolkit/TobrinTextBox.h"
#include "support/Waits.h"

#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QPushButton>
#include <QTest>

namespace {

constexpr int kDeadline = kComesWithinMs;

class SampleWebServiceTest : public PortalFixture {
protected:
    void SetUp() override
    {
        PortalFixture::SetUp();
        ASSERT_TRUE(serverState.isValid());
        server = std::make_unique<PortalServer>(serverState.path(), PortalServer::defaultContentFolder());
        const quint16 port = server->listen(0);
        ASSERT_NE(port, 0);
        const QString address = QStringLiteral("127.0.0.1:%1").arg(port);
        writeSettings([&](QJsonObject& s) {
            s.insert("defURL", QStringLiteral("http://%1/Systems/ServiceList.aspx").arg(address));
        });
        pointSampleServicesAt(address);
        signUpInStore();
        // The sample server's catalogue has news for this launch: its notice
        // goes to a desktop of the test's own, out of the way of the taps.
        QString reason;
        ASSERT_TRUE(bus.start(&reason)) << reason.toStdString();
        ASSERT_TRUE(desktop.registerOn(bus.address()));
        LocalNotification::useBus(bus.address());
        home = launch();
        ASSERT_TRUE(home);
        item = DatabaseHelper().getServiceItem(1018);
        ASSERT_TRUE(item);
    }
    void TearDown() override
    {
        PortalFixture::TearDown();
        server.reset();
    }

    // The service's page in front: the topmost visible one on the host.
    Portlet2* topPage() const
    {
        NorvikPageProvider* provider = NorvikModuleRuntime::pageProvider(item.get());
        if (!provider)
            return nullptr;
        const QObjectList stack = hostView()->children();
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            for (const auto& shown : provider->getShowedListPages()) {
                auto* page = qobject_cast<Portlet2*>(shown.data());
                if (page && page->view() == *it && page->view()->isVisible())
                    return page;
            }
        }
        return nullptr;
    }
    template <class Page>
    Page* showing(const QString& caption)
    {
        Page* page = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            page = dynamic_cast<Page*>(topPage());
            return page && page->title() == yeh(caption);
        }, kDeadline);
        EXPECT_TRUE(shown) << "waiting for " << caption.toStdString() << "; alerts: "
                           << alertMessages().join(" | ").toStdString();
        return shown ? page : nullptr;
    }
    void tapToolbar(int commandId)
    {
        Portlet2* page = topPage();
        ASSERT_TRUE(page && page->toolbar());
        const auto& items = page->toolbar()->items();
        for (int i = 0; i < items.size(); ++i) {
            if (items[i]->tag() == commandId) {
                QTest::mouseClick(page->toolbar()->buttonAt(i), Qt::LeftButton);
                return;
            }
        }
        FAIL() << "no button " << commandId;
    }
    // The bill inquiry from the services menu: the form, a bill id typed, the inquiry asked.
    void askForBill(NorvikMenuPage* menu, NorvikFormPage*& form, const QString& id = QStringLiteral("1111111111"))
    {
        tapMenuRow(menu, 0);
        form = showing<NorvikFormPage>(QStringLiteral("استعلام قبض"));
        ASSERT_TRUE(form);
        auto* billId = qobject_cast<TobrinTextBox*>(form->formElement(QStringLiteral("billId")));
        ASSERT_TRUE(billId);
        billId->lineEdit()->clear();
        QTest::keyClicks(billId->lineEdit(), id);
        tapToolbar(1);
    }
    // The captcha screen that the first call of the launch meets, answered with
    // its code typed in Persian digits.
    void answerCaptcha()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return captchaScreen() != nullptr; }, kDeadline)) << alertMessages().join(" | ").toStdString();
        CaptchaPageViewController* screen = captchaScreen();
        const auto captcha = server->store().captcha(screen->captchaKey());
        ASSERT_TRUE(captcha);
        for (const QChar digit : captcha->answer)
            QTest::sendKeyEvent(QTest::Click, screen->captchaText()->lineEdit(), Qt::Key_unknown,
                QString(QChar(0x06F0 + (digit.unicode() - u'0'))), Qt::NoModifier);
        QTest::mouseClick(screen->verifyButton(), Qt::LeftButton);
    }
    void tapMenuRow(NorvikMenuPage* menu, int row)
    {
        ASSERT_TRUE(menu);
        menu->tv()->scrollToRow(row);
        UITableViewCell* cell = menu->tv()->cellForRowAtIndexPath(row);
        ASSERT_TRUE(cell);
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
    }
    static QString shownText(Portlet2* page)
    {
        QStringList texts;
        for (auto* view : page->scvMain()->findChildren<UITextView*>())
            texts.append(view->text());
        return texts.join(QLatin1Char('\n'));
    }
    CaptchaPageViewController* captchaScreen() const
    {
        PortalViewController* host = BrindleViewController::getInstance();
        const auto screens = host ? host->findChildren<CaptchaPageViewController*>() : QList<CaptchaPageViewController*>();
        return screens.isEmpty() ? nullptr : screens.last();
    }

    QTemporaryDir serverState;
    std::unique_ptr<PortalServer> server;
    PrivateSessionBus bus;
    FakeNotificationServer desktop;
    BrindleViewController* home = nullptr;
    MobileServiceItemPtr item;
};

} // namespace

TEST_F(SampleWebServiceTest, BillEventsAndGuideFromTheServicesPages)
{
    ASSERT_TRUE(MobileServiceRunner::showService(item));
    auto* menu = showing<NorvikMenuPage>(QStringLiteral("خدمات برخط شهروندی"));
    savePng(window.get(), "web-service-menu.png");

    // The bill inquiry: the first call of the launch meets the captcha.
    NorvikFormPage* form = nullptr;
    ASSERT_NO_FATAL_FAILURE(askForBill(menu, form));
    ASSERT_TRUE(QTest::qWaitFor([&] { return captchaScreen() != nullptr; }, kDeadline)) << alertMessages().join(" | ").toStdString();
    savePng(window.get(), "web-service-captcha.png");
    ASSERT_NO_FATAL_FAILURE(answerCaptcha());

    auto* bill = showing<NorvikMultiContentPage>(QStringLiteral("نتیجه استعلام قبض"));
    ASSERT_TRUE(bill);
    const QString billText = shownText(bill);
    EXPECT_TRUE(billText.contains(yeh(QStringLiteral("قبض آب")))) << billText.toStdString();
    EXPECT_TRUE(billText.contains(QStringLiteral("۸۴۵\u066C۰۰۰"))) << billText.toStdString();
    EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
    EXPECT_FALSE(ZeltoUtils::boxesShownOrDue()) << "the call's box closed with its answer, not only hidden for its delay";
    savePng(window.get(), "web-service-bill.png");

    // The day's events go straight through with the token of the launch.
    tapToolbar(9);
    menu = showing<NorvikMenuPage>(QStringLiteral("خدمات برخط شهروندی"));
    tapMenuRow(menu, 1);
    auto* events = showing<NorvikMultiContentPage>(QStringLiteral("برنامه‌های امروز شهر"));
    ASSERT_TRUE(events);
    EXPECT_EQ(captchaScreen(), nullptr);
    EXPECT_TRUE(shownText(events).contains(yeh(QStringLiteral("نورپردازی سی و سه پل")))) << shownText(events).toStdString();
    savePng(window.get(), "web-service-events.png");

    // The guide lands in Downloads.
    tapToolbar(9);
    menu = showing<NorvikMenuPage>(QStringLiteral("خدمات برخط شهروندی"));
    tapMenuRow(menu, 2);
    auto* guide = showing<NorvikMultiContentPage>(QStringLiteral("راهنمای گردشگری"));
    ASSERT_TRUE(guide);
    const QString saved = documents() + QStringLiteral("/Downloads/isfahan-guide.txt");
    EXPECT_TRUE(QFile::exists(saved));
    EXPECT_TRUE(shownText(guide).contains(saved)) << shownText(guide).toStdString();
    savePng(window.get(), "web-service-guide.png");
    EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
}

// Every bill the sample server holds, asked for by its id on the form, shows
// its own kind and amount; an id it does not hold is told in Persian.
TEST_F(SampleWebServiceTest, EveryBillIdFindsItsOwnBill)
{
    struct Bill {
        const char* id;
        const char* kind;
        const char* amount;
    };
    const Bill bills[] = {
        { "1111111111", "قبض آب", "۸۴۵\u066C۰۰۰" },
        { "2222222222", "قبض برق", "۱\u066C۲۶۳\u066C۵۰۰" },
        { "3333333333", "قبض گاز", "۳۹۲\u066C۰۰۰" },
        { "4444444444", "قبض تلفن", "۱۸۷\u066C۰۰۰" },
    };
    ASSERT_TRUE(MobileServiceRunner::showService(item));
    for (const Bill& bill : bills) {
        SCOPED_TRACE(bill.id);
        auto* menu = showing<NorvikMenuPage>(QStringLiteral("خدمات برخط شهروندی"));
        NorvikFormPage* form = nullptr;
        ASSERT_NO_FATAL_FAILURE(askForBill(menu, form, QString::fromUtf8(bill.id)));
        if (&bill == bills) {
            ASSERT_NO_FATAL_FAILURE(answerCaptcha());
        }
        auto* answer = showing<NorvikMultiContentPage>(QStringLiteral("نتیجه استعلام قبض"));
        ASSERT_TRUE(answer);
        const QString text = shownText(answer);
        EXPECT_TRUE(text.contains(yeh(QString::fromUtf8(bill.kind)))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(bill.amount))) << text.toStdString();
        tapToolbar(9);
    }

    auto* menu = showing<NorvikMenuPage>(QStringLiteral("خدمات برخط شهروندی"));
    NorvikFormPage* form = nullptr;
    ASSERT_NO_FATAL_FAILURE(askForBill(menu, form, QStringLiteral("5555555555")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return visibleAlertCount() > 0 && !ZeltoUtils::boxesShownOrDue(); }, kDeadline))
        << "no word on the missing bill";
    EXPECT_EQ(alertMessages(), QStringList { QStringLiteral("قبضی با این شناسه یافت نشد.") });
    savePng(window.get(), "web-service-no-such-bill.png");
}

// A wrong code typed into the captcha screen: the server refuses it, the
// alert says so in Persian (the client's title and button around the
// server's message), and a new picture comes to try again.
TEST_F(SampleWebServiceTest, AWrongCaptchaCodeIsToldInPersianAndBringsANewPicture)
{
    ASSERT_TRUE(MobileServiceRunner::showService(item));
    auto* menu = showing<NorvikMenuPage>(QStringLiteral("خدمات برخط شهروندی"));
    NorvikFormPage* form = nullptr;
    ASSERT_NO_FATAL_FAILURE(askForBill(menu, form));
    ASSERT_TRUE(QTest::qWaitFor([&] { return captchaScreen() != nullptr; }, kDeadline)) << alertMessages().join(" | ").toStdString();
    const QString firstKey = captchaScreen()->captchaKey();
    const auto captcha = server->store().captcha(firstKey);
    ASSERT_TRUE(captcha);
    QString wrong = captcha->answer;
    for (QChar& digit : wrong)
        digit = QChar(u'0' + (digit.unicode() - u'0' + 1) % 10);
    QTest::keyClicks(captchaScreen()->captchaText()->lineEdit(), wrong);
    QTest::mouseClick(captchaScreen()->verifyButton(), Qt::LeftButton);

    ASSERT_TRUE(QTest::qWaitFor([&] { return visibleAlertCount() > 0 && !ZeltoUtils::boxesShownOrDue(); }, kDeadline));
    const auto alerts = AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1) << alertMessages().join(" | ").toStdString();
    AlertView* alert = alerts.first();
    EXPECT_EQ(alert->title(), QStringLiteral("خطا"));
    // The server's own words.
    EXPECT_EQ(alert->message(), QStringLiteral("کد امنیتی وارد شده درست نیست."));
    ASSERT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("تایید"));
    savePng(window.get(), "web-service-wrong-captcha.png");
    QTest::mouseClick(alert->buttonAtIndex(0), Qt::LeftButton);
    EXPECT_EQ(visibleAlertCount(), 0);
    ASSERT_NE(captchaScreen(), nullptr);
    EXPECT_NE(captchaScreen()->captchaKey(), firstKey);
}

// With the portal server down, the bill inquiry says in Persian that the
// server could not be reached, and the guide's page gives a Persian reason:
// no box stays, and none of the network stack's English reaches the screen.
TEST_F(SampleWebServiceTest, AServerThatIsDownIsToldInPersian)
{
    ASSERT_TRUE(MobileServiceRunner::showService(item));
    auto* menu = showing<NorvikMenuPage>(QStringLiteral("خدمات برخط شهروندی"));
    server.reset();

    NorvikFormPage* form = nullptr;
    ASSERT_NO_FATAL_FAILURE(askForBill(menu, form));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alertMessages().contains(NorvikRequestSender::kUnreachableMessage); }, kDeadline))
        << alertMessages().join(" | ").toStdString();
    EXPECT_EQ(visibleAlertCount(), 1) << alertMessages().join(" | ").toStdString();
    EXPECT_FALSE(ZeltoUtils::boxesShownOrDue());
    savePng(window.get(), "web-service-server-down.png");
    AlertView* alert = AlertView::visibleAlerts().value(0);
    ASSERT_TRUE(alert);
    QTest::mouseClick(alert->buttonAtIndex(0), Qt::LeftButton);
    EXPECT_EQ(visibleAlertCount(), 0);
    EXPECT_EQ(topPage(), form) << "the form stays for another try";

    tapToolbar(2);
    menu = showing<NorvikMenuPage>(QStringLiteral("خدمات برخط شهروندی"));
    tapMenuRow(menu, 2);
    auto* guide = showing<NorvikMultiContentPage>(QStringLiteral("راهنمای گردشگری"));
    ASSERT_TRUE(guide);
    const QString reason = shownText(guide);
    EXPECT_TRUE(reason.contains(yeh(QStringLiteral("دریافت راهنما ممکن نشد.")))) << reason.toStdString();
    EXPECT_TRUE(reason.contains(NorvikRequestSender::kUnreachableMessage)) << reason.toStdString();
    EXPECT_FALSE(reason.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << reason.toStdString();
    EXPECT_FALSE(ZeltoUtils::boxesShownOrDue());
    EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
}
