// The SMS sign-up screen: the instructions, the composer it offers, the
// pasted reply, and signing up against a real store in a temporary
// Documents folder.
#include "PortalCommandFixture.h"

#include "foundation/MobileSettings.h"
#include "platform/AlertView.h"
#include "platform/DeviceInfo.h"
#include "platform/MessageComposeViewController.h"
#include "platform/ScrollingTextView.h"
#include "platform/TextField.h"
#include "platform/UIButton.h"
#include "platform/UITextView.h"
#include "portal/ZeltoMembership.h"
#include "support/Waits.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

const QString kSignedUp = QStringLiteral("فعال‌سازی با موفقیت انجام شد");

} // namespace

class MembershipTest : public PortalCommandTest {
protected:
    void SetUp() override
    {
        PortalCommandTest::SetUp();
        MobileSettings& settings = MobileSettings::getInstance();
        settings.setSmsMessage(QStringLiteral("عضویت"));
        settings.setSmsNumber(QStringLiteral("30007650001234"));
        screen = new ZeltoMembership(QStringLiteral("Membership"), host);
        screen->view()->setFrame(hostView()->bounds());
        hostView()->addSubview(screen->view());
    }
    void tap(UIButton* button) { button->sendActions(UIButton::Event::TouchUpInside); }
    void confirm(const QString& reply)
    {
        screen->text()->setText(reply);
        tap(screen->confirmButton());
    }
    bool onScreen() const { return screen && screen->view()->parentWidget() == hostView(); }
    int settingsRows(const char* number) const
    {
        return folder.countRows(QStringLiteral("SELECT count(*) FROM settings WHERE mobileNo = '%1' AND activate = 1")
                                    .arg(QString::fromUtf8(number))
                                    .toUtf8()
                                    .constData());
    }

    QPointer<ZeltoMembership> screen;
};

TEST_F(MembershipTest, InstructionsRunRightToLeftLineByLine)
{
    const QString text = screen->message()->text();
    const QStringList lines = text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 7);
    EXPECT_TRUE(lines[0].isEmpty());
    for (int n = 1; n < lines.size(); ++n)
        EXPECT_TRUE(lines[n].startsWith(QChar(0x202B))) << n;
    EXPECT_EQ(lines[1].mid(1), QStringLiteral("مراحل فعال‌سازی:"));
    EXPECT_EQ(lines[6].mid(1), QStringLiteral("- انتخاب گزینه فعال‌سازی"));
}

TEST_F(MembershipTest, SendOffersTheSignUpMessageAndRecordsNothing)
{
    for (const auto& [idiom, body] : { std::pair { DeviceIdiom::Phone, QStringLiteral("عضویت:iPhone") },
             std::pair { DeviceIdiom::Tablet, QStringLiteral("عضویت:iPad") } }) {
        DeviceInfo::instance().setIdiom(idiom);
        using Answer = QPushButton* (MessageComposeViewController::*)() const;
        for (const Answer answer : { Answer(&MessageComposeViewController::sentButton),
                 Answer(&MessageComposeViewController::cancelButton) }) {
            tap(screen->sendButton());
            const auto shown = MessageComposeViewController::visibleComposers();
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown[0]->body(), body);
            EXPECT_EQ(shown[0]->recipients(), QStringList { "30007650001234" });
            QTest::mouseClick((shown[0]->*answer)(), Qt::LeftButton);
            flushDeletes();
            EXPECT_TRUE(MessageComposeViewController::visibleComposers().isEmpty());
            EXPECT_FALSE(MobileSettings::getInstance().activate());
            EXPECT_TRUE(onScreen());
        }
    }
    MessageComposeViewController::setCanSendText(false);
    tap(screen->sendButton());
    EXPECT_TRUE(MessageComposeViewController::visibleComposers().isEmpty());
}

TEST_F(MembershipTest, TheMobileNumberIsTheReplysLastCommaSeparatedPartInWesternDigits)
{
    const QPair<QString, QString> replies[] = {
        { "code,12345,09121234567", "09121234567" },
        { "09121234567", "09121234567" },
        { "کد,۱۲,  ۰۹۱۲۱۲۳۴۵۶۷ ", "09121234567" },
        { "٠٩١٢١٢٣٤٥٦٧", "09121234567" },
        { "ok, 0912 123 ", "" },
        { "ok,", "" },
        { "ok, 0912123456", "" },
        { "ok, 091212345678", "" },
        { "ok, 19121234567", "" },
        { "09121234567,ok", "" },
    };
    for (const auto& [reply, number] : replies)
        EXPECT_EQ(ZeltoMembership::mobileNumberFromReply(reply), number) << reply.toStdString();
}

// The reply is typed into the field and confirmed by a click, as the user does.
TEST_F(MembershipTest, AReplyWithoutAMobileNumberSaysSoAndStoresNothing)
{
    // Each character a key press, Persian digits included.
    const auto type = [this](const QString& text) {
        screen->text()->lineEdit()->clear();
        for (const QChar unit : text)
            QTest::sendKeyEvent(QTest::Click, screen->text()->lineEdit(), Qt::Key_unknown, QString(unit), Qt::NoModifier);
    };
    for (const char* reply : { "ok,", "ok, 0912 123 4567", "code,۰۹۱۲abc۴۵۶۷" }) {
        type(QString::fromUtf8(reply));
        QTest::mouseClick(screen->confirmButton(), Qt::LeftButton);
        const auto alerts = AlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), 1) << reply;
        EXPECT_EQ(alerts[0]->message(),
            QStringLiteral("در پاسخ واردشده شماره تلفن همراه پیدا نشد. لطفا متن کامل پیامک پاسخ را وارد نمایید."));
        alerts[0]->dismissWithClickedButtonIndex(0, false);
        EXPECT_TRUE(onScreen()) << reply;
        EXPECT_FALSE(MobileSettings::getInstance().activate()) << reply;
        EXPECT_EQ(folder.countRows("SELECT count(*) FROM settings"), 0) << reply;
    }
    type(QStringLiteral("کد,۱۲, ۰۹۱۲۱۲۳۴۵۶۷ "));
    QTest::mouseClick(screen->confirmButton(), Qt::LeftButton);
    EXPECT_EQ(settingsRows("09121234567"), 1);
    EXPECT_EQ(MobileSettings::getInstance().mobileNo(), QStringLiteral("09121234567"));
    EXPECT_FALSE(onScreen());
}

TEST_F(MembershipTest, AnEmptyReplyOnlyWarns)
{
    confirm(QString());
    const auto alerts = AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0]->title(), QStringLiteral("هشدار"));
    EXPECT_EQ(alerts[0]->message(), QStringLiteral("لطفا ابتدا گزینه فعال‌سازی را انتخاب نمایید"));
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), QStringLiteral("تایید"));
    EXPECT_TRUE(onScreen());
    EXPECT_FALSE(ZeltoMembership::isFromMembership());
    EXPECT_EQ(folder.countRows("SELECT count(*) FROM settings"), 0);
}

TEST_F(MembershipTest, SigningUpStoresTheNumberAndTakesTheScreenOff)
{
    confirm(QStringLiteral("code,12345,09121234567"));
    EXPECT_EQ(settingsRows("09121234567"), 1);
    EXPECT_TRUE(MobileSettings::getInstance().activate());
    EXPECT_EQ(MobileSettings::getInstance().mobileNo(), QStringLiteral("09121234567"));
    EXPECT_TRUE(ZeltoMembership::isFromMembership());
    EXPECT_FALSE(onScreen());
    EXPECT_EQ(messages(), QStringList { kSignedUp });
    // The success message closes by itself.
    EXPECT_TRUE(QTest::qWaitFor([] { return AlertView::visibleAlerts().isEmpty(); }, kComesWithinMs));
    flushDeletes();
    EXPECT_TRUE(screen.isNull());

    // The next launch reads the stored row.
    MobileSettings::resetInstance();
    EXPECT_TRUE(MobileSettings::getInstance().activate());
    EXPECT_EQ(MobileSettings::getInstance().mobileNo(), QStringLiteral("09121234567"));
}

TEST_F(MembershipTest, AFailedStoreShowsOnlyItsFailureAndLeavesTheUserSignedOut)
{
    ASSERT_TRUE(folder.execOnWorkingStore("DROP TABLE settings"));
    confirm(QStringLiteral("09121234567"));
    EXPECT_EQ(messages(), QStringList { QStringLiteral("فعال‌سازی انجام نشد؛ لطفا دوباره تلاش نمایید.") });
    EXPECT_FALSE(MobileSettings::getInstance().activate());
    EXPECT_TRUE(MobileSettings::getInstance().mobileNo().isEmpty());
    EXPECT_FALSE(ZeltoMembership::isFromMembership());
    EXPECT_TRUE(onScreen());
}

TEST_F(MembershipTest, LeavingKeepsTheUserSignedOutAndStopsTheLaunchGate)
{
    tap(screen->backButton());
    EXPECT_TRUE(ZeltoMembership::isFromMembership());
    EXPECT_FALSE(MobileSettings::getInstance().activate());
    EXPECT_FALSE(onScreen());
    EXPECT_EQ(folder.countRows("SELECT count(*) FROM settings"), 0);
    flushDeletes();
    EXPECT_TRUE(screen.isNull());
}

TEST_F(MembershipTest, RotationFollowsTheSettingButNeverUpsideDown)
{
    for (const int mode : { 0, 1 }) {
        MobileSettings::getInstance().setRotationMode(mode);
        EXPECT_EQ(screen->shouldAutorotateToInterfaceOrientation(DeviceOrientation::Portrait), mode != 0);
        EXPECT_EQ(screen->shouldAutorotateToInterfaceOrientation(DeviceOrientation::LandscapeLeft), mode != 0);
        EXPECT_FALSE(screen->shouldAutorotateToInterfaceOrientation(DeviceOrientation::PortraitUpsideDown));
    }
}
