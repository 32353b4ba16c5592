// The keys a resident types in a service's field as a box comes at a moment
// of its own: the wait box a second after the tap that sent the request, the
// progress box, and the message that ends the waited work. They have typed
// "ab", tapped the command that sends, and type on. What they type, in the
// first moments or later, with the field holding the keyboard or nobody,
// presses none of the box's buttons: the box stands and the request goes on
// to its answer or its failure, which the message tells. Once the box goes,
// however it goes, the field has the keyboard with its text as it was: the
// next letter is added to it, never typed over it; so does the bill number
// on the sample build's bill form, after an inquiry that went by the
// captcha screen (the sample portal server's first call of a launch).
#include "PortalFixture.h"

#include "engine/NorvikRequestSender.h"
#include "foundation/MobileSettings.h"
#include "foundation/ZeltoUtils.h"
#include "pages/NorvikFormPage.h"
#include "platform/AlertView.h"
#include "platform/TextField.h"
#include "platform/UIButton.h"
#include "portal/BrindleViewController.h"
#include "platform/LocalNotification.h"
#include "portal/CaptchaPageViewController.h"
#include "server/PortalServer.h"
#include "support/FakeNotificationServer.h"
#include "support/LoopbackHttpServer.h"
#include "support/PrivateSessionBus.h"
#include "support/Waits.h"
#include "toolkit/TobrinTextBox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>

#include <functional>

namespace {

constexpr int kDeadline = kComesWithinMs;
constexpr int kGroup = 6;
// The sample build's web-service service and the message its bill form
// shows for a bill number the server does not hold.
constexpr int kOnlineGroup = 1;
const QString kOnlineTitle = QStringLiteral("خدمات برخط شهروندی");
const QString kBillTitle = QStringLiteral("استعلام قبض");
const QString kNoSuchBill = QStringLiteral("قبضی با این شناسه یافت نشد.");
constexpr int kService = 9201;
const QString kTitle = QStringLiteral("پیشنهاد");
const QString kAnswered = QStringLiteral("پاسخ رسید");

// A form with one field; its "فرستادن" sends a request, whose answer the
// service tells in a message.
const QString kPages = QStringLiteral(
    "<pages><form id='ask' caption='%1'><generic><commands returnCommandId='9'>"
    "<command id='1' caption='فرستادن'/><command id='9' caption='بازگشت'/></commands></generic>"
    "<elements><textbox name='note' caption='یادداشت'/></elements></form></pages>");
const QString kWorkflow = QStringLiteral(
    "<workflow><globalVars><v name='$formPage' type='action'/><v name='$answer' type='string'/></globalVars>"
    "<workflowActions><showPage stateId='0' pageId='ask'><doCommand><set variable='$formPage' value='$this'/>"
    "</doCommand><onCommands><command id='1'><doCommand>"
    "<webRequestCall url='%1' resultVariable='$answer' resultSignalName='arrived'/>"
    "</doCommand></command><command id='9'><doCommand>"
    "<systemCommand commandName='backToPortal'/></doCommand></command></onCommands>"
    "<onSignals><signal name='arrived'><doCommand>"
    "<pageCommand page='$formPage' commandName='showMessage'><outputParams><p name='msg' value='%2'/>"
    "</outputParams></pageCommand></doCommand></signal></onSignals></showPage>"
    "</workflowActions></workflow>");

// What comes over the field: the wait box (the progress box turned off in
// the settings), the progress box, or the message the answer brings, which
// takes the box down.
enum class Box { Wait, Progress, Message };

class KeysAsABoxComesTest : public PortalFixture {
protected:
    void SetUp() override
    {
        PortalFixture::SetUp();
        // The answer's head goes out at once, its body when the test lets it.
        auto answer = LoopbackHttpServer::Response::bytes("ok", "text/plain; charset=utf-8");
        answer.holdAfter = 0;
        server.setResponse("/ask.txt", answer);
        writeService(kService, kWorkflow.arg(server.url(QStringLiteral("/ask.txt")), kAnswered), kPages.arg(kTitle));
        signUpInStore();
        doubleClickInterval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        ASSERT_TRUE(portalState.isValid());
        portal = std::make_unique<PortalServer>(portalState.path(), PortalServer::defaultContentFolder());
        const quint16 port = portal->listen(0);
        ASSERT_NE(port, 0);
        portalAddress = QStringLiteral("127.0.0.1:%1").arg(port);
        pointSampleServicesAt(portalAddress);
    }
    void TearDown() override
    {
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(doubleClickInterval);
        PortalFixture::TearDown();
    }

    // On a new launch the resident opens the service, clicks its field and
    // types "ab"; the field, or null when that did not go so.
    QLineEdit* typeAbInTheServicesField(Box box)
    {
        resetProcessState();
        BrindleViewController* home = launch();
        if (!home || !waitForHiddenChecks())
            return nullptr;
        // (Stored once the launch has seeded the store.)
        storeService(kService, kGroup, kTitle, kService);
        if (box == Box::Wait)
            MobileSettings::getInstance().setShowProgressBar(0);
        if (!openGroup(home, kGroup) || !openListRow(kTitle) || !showing(kTitle))
            return nullptr;
        auto* form = dynamic_cast<NorvikFormPage*>(front());
        auto* note = form ? qobject_cast<TextField*>(form->formElement(QStringLiteral("note"))) : nullptr;
        if (!note || !clickOnScreen(note->lineEdit()))
            return nullptr;
        typeOnWindow(QStringLiteral("ab"));
        return note->lineEdit()->text() == QStringLiteral("ab") ? note->lineEdit() : nullptr;
    }

    // On a new launch whose catalogue and web service are the sample portal
    // server's, the resident opens the bill form, clicks its field and types
    // "1111"; the field, or null when that did not go so.
    QLineEdit* typeInTheBillField()
    {
        resetProcessState();
        writeSettings([&](QJsonObject& s) {
            s.insert("defURL", QStringLiteral("http://%1/Systems/ServiceList.aspx").arg(portalAddress));
        });
        // The catalogue has news for the launch: its notice goes to a desktop
        // of the test's own, out of the way of the clicks.
        if (desktopBus.address().isEmpty()) {
            QString reason;
            EXPECT_TRUE(desktopBus.start(&reason)) << reason.toStdString();
            EXPECT_TRUE(desktop.registerOn(desktopBus.address()));
        }
        LocalNotification::useBus(desktopBus.address());
        BrindleViewController* home = launch();
        if (!home || !waitForHiddenChecks())
            return nullptr;
        if (!openGroup(home, kOnlineGroup) || !openListRow(kOnlineTitle) || !showing(kOnlineTitle) || !tapMenuRow(0)
            || !showing(kBillTitle))
            return nullptr;
        auto* form = dynamic_cast<NorvikFormPage*>(front());
        auto* bill = form ? qobject_cast<TobrinTextBox*>(form->formElement(QStringLiteral("billId"))) : nullptr;
        if (!bill || !clickOnScreen(bill->lineEdit()))
            return nullptr;
        typeOnWindow(QStringLiteral("1111"));
        return bill->lineEdit()->text() == QStringLiteral("1111") ? bill->lineEdit() : nullptr;
    }
    CaptchaPageViewController* captchaScreen() const
    {
        PortalViewController* host = BrindleViewController::getInstance();
        const auto screens = host ? host->findChildren<CaptchaPageViewController*>() : QList<CaptchaPageViewController*>();
        return screens.isEmpty() ? nullptr : screens.last();
    }
    // The resident asks for the bill; the call meets the captcha screen, and
    // `answer` has them send its code. The message that the server holds no
    // such bill, once it has come; null when it does not.
    AlertView* inquireByTheCaptcha(const std::function<void(CaptchaPageViewController*, const QString& code)>& answer)
    {
        if (!tapToolbar(front(), 1) || !QTest::qWaitFor([&] { return captchaScreen() != nullptr; }, kDeadline))
            return nullptr;
        CaptchaPageViewController* screen = captchaScreen();
        const auto captcha = portal->store().captcha(screen->captchaKey());
        if (!captcha)
            return nullptr;
        answer(screen, captcha->answer);
        return QTest::qWaitFor([&] { return alertSaying(kNoSuchBill) != nullptr; }, kDeadline) ? alertSaying(kNoSuchBill)
                                                                                                  : nullptr;
    }

    static AlertView* alertSaying(const QString& text)
    {
        for (AlertView* alert : AlertView::visibleAlerts()) {
            if (persian(alert->message()) == text)
                return alert;
        }
        return nullptr;
    }
    static AlertView* message() { return alertSaying(kAnswered); }
    // The box of the row on screen now; null when it is not.
    static AlertView* shownBox(Box box)
    {
        AlertView* shown = box == Box::Wait ? ZeltoUtils::waitBox() : box == Box::Progress ? ZeltoUtils::progressBox() : message();
        return shown && shown->isVisible() ? shown : nullptr;
    }
    // The request is on its way: sent, unanswered, not given up.
    bool underway() const { return server.heldBodyCount() == 1 && NorvikRequestSender::underway() == 1; }

    // The resident taps "فرستادن" and the box comes: the request's box, or,
    // once that has stood, the message that its answer brings.
    AlertView* sendAndBring(Box box)
    {
        if (!tapToolbar(front(), 1))
            return nullptr;
        const Box first = box == Box::Message ? Box::Progress : box;
        if (!QTest::qWaitFor([&] { return underway() && shownBox(first); }, kDeadline))
            return nullptr;
        if (box == Box::Message)
            server.releaseHeldBodies();
        return QTest::qWaitFor([&] { return shownBox(box) != nullptr; }, kDeadline) ? shownBox(box) : nullptr;
    }

    LoopbackHttpServer server;
    int doubleClickInterval = 0;
    QTemporaryDir portalState;
    std::unique_ptr<PortalServer> portal;
    QString portalAddress;
    PrivateSessionBus desktopBus;
    FakeNotificationServer desktop;
};

} // namespace

// Letters, Space, Return and Escape typed as each box comes leave it up and
// the request underway. The boxes stand over a page that takes no key while
// the request runs, so the field keeps "ab"; the message has ended the wait,
// and the keys go on to the field the resident types in.
TEST_F(KeysAsABoxComesTest, KeysTypedAsABoxComesPressNoneOfItsButtons)
{
    const struct {
        const char* name;
        Box box;
        QString fieldAfter;
    } cases[] = {
        { "the wait box", Box::Wait, QStringLiteral("ab") },
        { "the progress box", Box::Progress, QStringLiteral("ab") },
        { "the message that ends the wait", Box::Message, QStringLiteral("abcd ") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit* field = typeAbInTheServicesField(c.box);
        ASSERT_TRUE(field) << "alerts: " << alertMessages().join(" | ").toStdString();
        // However slow this machine, the box has not stood in sight long enough.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(3600 * 1000);
        const QPointer<AlertView> box = sendAndBring(c.box);
        ASSERT_TRUE(box);

        typeOnWindow(QStringLiteral("cd"));
        for (const Qt::Key key : { Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape })
            pressOnWindow(key);
        if (&c == &cases[0])
            savePng(window.get(), "keys-typed-as-the-wait-box-comes.png");
        EXPECT_TRUE(box && box->isVisible()) << "a key closed the box";
        if (c.box != Box::Message) {
            EXPECT_TRUE(underway()) << "a key ended the request";
        }
        EXPECT_EQ(field->text(), c.fieldAfter);
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(doubleClickInterval);
        // The next row's request is the only one on its way.
        server.releaseHeldBodies();
        ASSERT_TRUE(QTest::qWaitFor([] { return NorvikRequestSender::underway() == 0; }, kDeadline));
    }
}

// However the box goes, the field has the keyboard and the next letter is
// added to "ab": when the answer takes the box down, when the resident
// cancels the request with the box's "انصراف" (a click, or Tab and Space),
// and when they close the message (a click, or Tab and Return), also once
// the field let the keyboard go at a Return typed on as the message came.
// The same holds for the bill number after an inquiry that went by the
// captcha screen, its code typed as the screen came or in its field clicked
// and confirmed with Return (which lets the keyboard go), then sent with
// "تایید": the number typed before the inquiry is the one shown, and the
// next digit is added to it.
TEST_F(KeysAsABoxComesTest, OnceTheBoxGoesTheNextLetterIsAddedToTheField)
{
    enum class Ending { Answered, Clicked, TabAndKey, ReturnThenClick };
    const auto boxCycle = [this](Box box, Ending ending) {
        return [this, box, ending]() -> QLineEdit* {
            QLineEdit* field = typeAbInTheServicesField(box);
            EXPECT_TRUE(field) << "alerts: " << alertMessages().join(" | ").toStdString();
            const QPointer<AlertView> shown = field ? sendAndBring(box) : nullptr;
            if (!shown)
                return nullptr;
            switch (ending) {
            case Ending::Answered:
                server.releaseHeldBodies();
                break;
            case Ending::Clicked:
                EXPECT_TRUE(clickOnceUncovered(shown->buttonAtIndex(0)));
                break;
            case Ending::TabAndKey:
                EXPECT_TRUE(QTest::qWaitFor([&] { return !shown || uncoveredCentre(shown->buttonAtIndex(0)); }, kDeadline));
                pressOnWindow(Qt::Key_Tab);
                EXPECT_TRUE(shown->isAncestorOf(QApplication::focusWidget())) << "Tab turned the resident to the box";
                pressOnWindow(box == Box::Message ? Qt::Key_Return : Qt::Key_Space);
                break;
            case Ending::ReturnThenClick:
                pressOnWindow(Qt::Key_Return);
                EXPECT_EQ(QApplication::focusWidget(), nullptr) << "Return in the field let the keyboard go";
                EXPECT_TRUE(clickOnceUncovered(shown->buttonAtIndex(0)));
                break;
            }
            EXPECT_TRUE(QTest::qWaitFor([&] { return !shown || !shown->isVisible(); }, kDeadline));
            EXPECT_TRUE(QTest::qWaitFor([] { return NorvikRequestSender::underway() == 0; }, kDeadline));
            return field;
        };
    };
    const auto captchaCycle = [this](bool clickAndReturn) {
        return [this, clickAndReturn]() -> QLineEdit* {
            QLineEdit* field = typeInTheBillField();
            EXPECT_TRUE(field) << "alerts: " << alertMessages().join(" | ").toStdString();
            const QPointer<AlertView> noSuchBill = field ? inquireByTheCaptcha([&](CaptchaPageViewController* screen, const QString& code) {
                if (clickAndReturn) {
                    EXPECT_TRUE(clickOnScreen(screen->captchaText()->lineEdit()));
                }
                typeOnWindow(code);
                if (clickAndReturn)
                    pressOnWindow(Qt::Key_Return);
                EXPECT_TRUE(clickOnScreen(screen->verifyButton()));
            }) : nullptr;
            EXPECT_TRUE(noSuchBill) << "alerts: " << alertMessages().join(" | ").toStdString();
            if (!noSuchBill || !clickOnceUncovered(noSuchBill->buttonAtIndex(0)))
                return nullptr;
            EXPECT_TRUE(QTest::qWaitFor([&] { return !noSuchBill || !noSuchBill->isVisible(); }, kDeadline));
            return field;
        };
    };
    const struct {
        const char* name;
        std::function<QLineEdit*()> cycle;
        QString fieldBefore;
        char next;
    } cases[] = {
        { "the wait box, answered", boxCycle(Box::Wait, Ending::Answered), QStringLiteral("ab"), 'e' },
        { "the wait box, cancelled by a click", boxCycle(Box::Wait, Ending::Clicked), QStringLiteral("ab"), 'e' },
        { "the progress box, answered", boxCycle(Box::Progress, Ending::Answered), QStringLiteral("ab"), 'e' },
        { "the progress box, cancelled by a click", boxCycle(Box::Progress, Ending::Clicked), QStringLiteral("ab"), 'e' },
        { "the progress box, cancelled by Tab and Space", boxCycle(Box::Progress, Ending::TabAndKey), QStringLiteral("ab"), 'e' },
        { "the message, closed by a click", boxCycle(Box::Message, Ending::Clicked), QStringLiteral("ab"), 'e' },
        { "the message, closed by Tab and Return", boxCycle(Box::Message, Ending::TabAndKey), QStringLiteral("ab"), 'e' },
        { "the message, closed by a click once Return let the field's keyboard go",
            boxCycle(Box::Message, Ending::ReturnThenClick), QStringLiteral("ab"), 'e' },
        { "the bill inquiry by the captcha, its code typed as the screen came", captchaCycle(false),
            QStringLiteral("1111"), '5' },
        { "the bill inquiry by the captcha, its code confirmed with Return", captchaCycle(true),
            QStringLiteral("1111"), '5' },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit* field = c.cycle();
        ASSERT_TRUE(field);
        EXPECT_EQ(QApplication::focusWidget(), field);
        EXPECT_FALSE(field->hasSelectedText());
        typeOnWindow(QString(QLatin1Char(c.next)));
        EXPECT_EQ(field->text(), c.fieldBefore + QLatin1Char(c.next));
    }
}

// Keys typed from the tap that sends until the request's answer or failure
// has come: after the tap, before the box; as the box comes; once it has
// stood in sight (where it takes taps); as the message that ends the wait
// comes, and once that has stood. The field holds the keyboard, or nobody
// does (the field let it go at Return). No key presses the box's "انصراف" or
// the message's button: the request runs to its end, the message tells it
// and stays for the resident to read. The page takes the keys typed while
// the box stands or is due; the field takes those typed once the message
// has ended the wait, up to the Return that lets its keyboard go.
TEST_F(KeysAsABoxComesTest, NoKeyPressesTheBoxUnlessTheResidentTurnedToIt)
{
    enum class Ending { Answer, Failure };
    const struct {
        const char* name;
        bool fieldHasTheKeyboard;
        Ending ending;
        QString fieldAfter;
    } cases[] = {
        { "the field has the keyboard, the answer comes", true, Ending::Answer, QStringLiteral("abx ") },
        { "the field has the keyboard, the request fails", true, Ending::Failure, QStringLiteral("abx ") },
        { "nobody has the keyboard, the answer comes", false, Ending::Answer, QStringLiteral("ab") },
        { "nobody has the keyboard, the request fails", false, Ending::Failure, QStringLiteral("ab") },
    };
    const auto typeOn = [this] {
        typeOnWindow(QStringLiteral("x"));
        for (const Qt::Key key : { Qt::Key_Space, Qt::Key_Escape, Qt::Key_Return })
            pressOnWindow(key);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit* field = typeAbInTheServicesField(Box::Progress);
        ASSERT_TRUE(field) << "alerts: " << alertMessages().join(" | ").toStdString();
        if (!c.fieldHasTheKeyboard) {
            pressOnWindow(Qt::Key_Return);
            ASSERT_EQ(QApplication::focusWidget(), nullptr);
        }
        ASSERT_TRUE(tapToolbar(front(), 1));
        typeOn();
        ASSERT_TRUE(QTest::qWaitFor([&] { return underway() && shownBox(Box::Progress); }, kDeadline));
        const QPointer<AlertView> box = shownBox(Box::Progress);
        typeOn();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !box || uncoveredCentre(box->buttonAtIndex(0)); }, kDeadline));
        typeOn();
        EXPECT_TRUE(box && box->isVisible()) << "a key pressed the box";
        EXPECT_TRUE(underway()) << "a key ended the request";
        EXPECT_EQ(field->text(), QStringLiteral("ab"));

        if (c.ending == Ending::Answer)
            server.releaseHeldBodies();
        else
            server.closeAllConnections();
        const QString said = c.ending == Ending::Answer ? kAnswered : NorvikRequestSender::kUnreachableMessage;
        ASSERT_TRUE(QTest::qWaitFor([&] { return alertSaying(said) != nullptr; }, kDeadline))
            << "alerts: " << alertMessages().join(" | ").toStdString();
        const QPointer<AlertView> told = alertSaying(said);
        typeOn();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !told || uncoveredCentre(told->buttonAtIndex(0)); }, kDeadline));
        typeOn();
        EXPECT_TRUE(told && told->isVisible()) << "a key closed the message";
        EXPECT_TRUE(QTest::qWaitFor([] { return NorvikRequestSender::underway() == 0; }, kDeadline));
        EXPECT_EQ(field->text(), c.fieldAfter);
        if (&c == &cases[2])
            savePng(window.get(), "keys-typed-to-nobody-as-the-answer-comes.png");
    }
}
