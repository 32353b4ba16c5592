// The captcha screens of the portal's web service, against the sample portal
// server seen through a relay that records every request and can hold an
// answer back: one screen at a time, checking the picture it shows with its
// own key; the calls refused while it stands waiting on it and sent again
// with the token it brings; and no screen outliving the service that asked.
#include "WebServiceFixture.h"

#include "engine/NorvikModuleRuntime.h"
#include "engine/NorvikRequestSender.h"
#include "engine/NorvikWorkflowEngine.h"
#include "foundation/MobileSettings.h"
#include "foundation/ZeltoUtils.h"
#include "pages/PageHolderRegistry.h"
#include "pages/PageHost.h"
#include "pages/Portlet2.h"
#include "platform/TextField.h"
#include "platform/UIButton.h"
#include "platform/UIImageView.h"
#include "portal/CaptchaPageViewController.h"
#include "portal/Corvel0WebRequestManager.h"
#include "portal/MobileServiceRunner.h"
#include "server/PortalWebService.h"
#include "support/Waits.h"

#include <QHostAddress>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

QString between(const QByteArray& text, const QByteArray& open, const QByteArray& close)
{
    const qsizetype start = text.indexOf(open);
    const qsizetype end = start < 0 ? -1 : text.indexOf(close, start + open.size());
    return end < 0 ? QString() : QString::fromUtf8(text.mid(start + open.size(), end - start - open.size()));
}

// The sample portal server behind a relay of the test's own, on the test's
// loop: every request body is recorded, every picture handed out is kept
// with its key, and the answers to one method can be held back until the
// test lets them go.
class Relay {
public:
    explicit Relay(quint16 serverPort)
        : m_serverPort(serverPort)
    {
        m_listener.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_listener, &QTcpServer::newConnection, &m_listener, [this] {
            while (QTcpSocket* client = m_listener.nextPendingConnection()) {
                client->setParent(&m_listener);
                QObject::connect(client, &QTcpSocket::readyRead, &m_listener, [this, client] { read(client); });
            }
        });
    }

    QString url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(m_listener.serverPort()).arg(path); }
    // From now on the answers to `method` are held back.
    void hold(const QByteArray& method) { m_held.append(method); }
    // The answers held back to `method` (to every method when empty) go
    // out, and no more are held.
    void release(const QByteArray& method = {})
    {
        for (qsizetype i = 0; i < m_heldAnswers.size();) {
            const Held held = m_heldAnswers.at(i);
            if (!method.isEmpty() && held.method != method) {
                ++i;
                continue;
            }
            m_heldAnswers.removeAt(i);
            if (held.client)
                held.client->write(held.answer);
        }
        if (method.isEmpty())
            m_held.clear();
        else
            m_held.removeAll(method);
    }
    int heldCount() const { return int(m_heldAnswers.size()); }
    // From now on a call that goes with a typed code is answered with its
    // result and no token, as a portal that needs no token once the code
    // is right answers it.
    void serveCheckedCallsWithoutToken() { m_serveWithoutToken = true; }

    // The requests whose envelope calls `method`.
    int calls(const QByteArray& method) const
    {
        return int(std::count_if(m_bodies.begin(), m_bodies.end(), [&](const QByteArray& body) { return calls(body, method); }));
    }
    // The requests that carry a typed code (rather than a token) as "CaptchaVal".
    int codesChecked() const
    {
        return int(std::count_if(m_bodies.begin(), m_bodies.end(), [](const QByteArray& body) { return carriesACode(body); }));
    }
    // The key of the picture handed out that looks as `shown` does; null when none does.
    QString keyOf(const QImage& shown) const
    {
        for (const auto& [key, picture] : m_pictures) {
            const QImage handedOut = QImage::fromData(QByteArray::fromBase64(picture.toLatin1()), "PNG");
            if (!shown.isNull() && handedOut.convertToFormat(QImage::Format_ARGB32) == shown.convertToFormat(QImage::Format_ARGB32))
                return key;
        }
        return {};
    }

private:
    static bool calls(const QByteArray& body, const QByteArray& method) { return body.contains("<" + method + " xmlns"); }
    // The length a head announces; 0 when it announces none.
    static qsizetype contentLength(const QByteArray& head)
    {
        static const QRegularExpression field(QStringLiteral("(?im)^content-length:\\s*(\\d+)"));
        const auto match = field.match(QString::fromLatin1(head));
        return match.hasMatch() ? match.captured(1).toLongLong() : 0;
    }
    // The whole message at the start of `buffer` (head and body), taken out of it; null while it is not whole.
    static QByteArray takeMessage(QByteArray& buffer)
    {
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return {};
        const qsizetype size = headEnd + 4 + contentLength(buffer.left(headEnd + 4));
        if (buffer.size() < size)
            return {};
        const QByteArray message = buffer.left(size);
        buffer.remove(0, size);
        return message;
    }

    void read(QTcpSocket* client)
    {
        QByteArray& buffer = m_buffers[client];
        buffer += client->readAll();
        for (QByteArray request = takeMessage(buffer); !request.isNull(); request = takeMessage(buffer))
            forward(client, request);
    }
    static bool carriesACode(const QByteArray& body)
    {
        static const QRegularExpression code(QStringLiteral("^[0-9]{%1}$").arg(PortalWebService::kCodeDigits));
        return code.match(between(body, "<CaptchaVal>", "</CaptchaVal>")).hasMatch();
    }
    // The call's result, as the portal answers a call that needs nothing more.
    static QByteArray servedAnswer(const QByteArray& body)
    {
        static const QRegularExpression method(QStringLiteral("<(\\w+) xmlns=\"http://tempuri.org/\""));
        const QString name = method.match(QString::fromUtf8(body)).captured(1);
        const QByteArray envelope = QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
            "<soap:Body><%1Response xmlns=\"http://tempuri.org/\"><%1Result><Summary>%1 served</Summary></%1Result>"
            "</%1Response></soap:Body></soap:Envelope>").arg(name).toUtf8();
        return "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: "
            + QByteArray::number(envelope.size()) + "\r\n\r\n" + envelope;
    }

    void forward(QTcpSocket* client, const QByteArray& request)
    {
        const QByteArray body = request.mid(request.indexOf("\r\n\r\n") + 4);
        m_bodies.append(body);
        if (m_serveWithoutToken && carriesACode(body)) {
            client->write(servedAnswer(body));
            return;
        }
        auto* upstream = new QTcpSocket(&m_listener);
        auto answer = std::make_shared<QByteArray>();
        QObject::connect(upstream, &QTcpSocket::readyRead, upstream, [=, this, client = QPointer<QTcpSocket>(client)] {
            *answer += upstream->readAll();
            const QByteArray whole = takeMessage(*answer);
            if (whole.isNull())
                return;
            upstream->deleteLater();
            if (whole.contains("<GetCaptchaResult>"))
                m_pictures.append({ between(whole, "<CaptchaKey>", "</CaptchaKey>"), between(whole, "<GetCaptchaResult>", "</GetCaptchaResult>") });
            const auto held = std::find_if(m_held.begin(), m_held.end(), [&](const QByteArray& method) { return calls(body, method); });
            if (held != m_held.end())
                m_heldAnswers.append({ *held, client, whole });
            else if (client)
                client->write(whole);
        });
        upstream->connectToHost(QHostAddress::LocalHost, m_serverPort);
        upstream->write(request);
    }

    const quint16 m_serverPort;
    QTcpServer m_listener;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<QByteArray> m_bodies;
    QList<QPair<QString, QString>> m_pictures;
    struct Held {
        QByteArray method;
        QPointer<QTcpSocket> client;
        QByteArray answer;
    };
    QList<QByteArray> m_held;
    QList<Held> m_heldAnswers;
    bool m_serveWithoutToken = false;
};

QString call(const QString& method)
{
    return QStringLiteral("http://tempuri.org/") + method;
}

} // namespace

class CaptchaScreensTest : public WebServiceTest {
protected:
    void SetUp() override
    {
        WebServiceTest::SetUp();
        freshRelay();
    }
    void TearDown() override
    {
        relay.reset();
        WebServiceTest::TearDown();
    }

    // A state of the service, its page on the host, that asks for a bill
    // (into $bill, then "billDone") and for the day's events (into $events,
    // then "eventsDone"); each signal writes its name into $log.
    std::shared_ptr<NorvikWorkflowAction> twoCallState()
    {
        const auto signal = [](const char* name, const char* mark) {
            return QStringLiteral("<a name='%1'><doCommand><setStringValue variable='$log'><p value='$log'/><p value='%2'/>"
                                  "</setStringValue></doCommand></a>").arg(QLatin1String(name), QLatin1String(mark));
        };
        // State 5 shows a page of the service's own.
        NorvikModuleRuntime::createObjects(item.get(),
            QStringLiteral("<workflow><workflowActions><action stateId='0'><vars>"
                           "<v name='$bill' type='string'/><v name='$events' type='string'/>"
                           "<v name='$log' type='string'/><v name='$ds' type='datasource'/></vars><onSignals>")
                + signal("billDone", "[bill]") + signal("eventsDone", "[events]")
                + QStringLiteral("</onSignals></action><showPage stateId='5' pageId='news'/></workflowActions></workflow>"),
            QStringLiteral("<pages><textPage id='news' caption='اخبار'><content><textPart value='اخبار شهر'/></content>"
                           "</textPage></pages>"),
            QStringLiteral(""));
        auto action = NorvikModuleRuntime::workflowEngine(item.get())->runState(0, nullptr);
        EXPECT_TRUE(action);
        if (action)
            setParams(action, { { "BillId", "1111111111" } });
        showPage(item.get());
        return action;
    }
    Args callArgs(const char* method, const char* variable, const char* signal) const
    {
        const bool inCall = MobileSettings::getInstance().programType() == MobileSettings::PROGRAM_BRINDLE1;
        const QString endpoint = relay->url(inCall ? QStringLiteral("/v1/MobileService.asmx") : QStringLiteral("/MobileService.asmx"));
        Args args { { "url", endpoint }, { "SOAPAction", call(QLatin1String(method)) }, { "methodName", method },
            { "resultVariable", variable }, { "resultSignalName", signal }, { "ds", "$ds" } };
        if (inCall) {
            args += Args { { "captchaUrl", endpoint }, { "captchaSoap", call("GetCaptcha") }, { "getCaptchaMethod", "GetCaptcha" },
                { "checkCaptchaMethod", "CheckCaptcha" } };
        }
        return args;
    }
    void askForBill(const std::shared_ptr<NorvikWorkflowAction>& action)
    {
        runIn(action, QStringLiteral("webServiceCall"), callArgs("GetBillInfo", "$bill", "billDone"));
    }
    void askForEvents(const std::shared_ptr<NorvikWorkflowAction>& action)
    {
        runIn(action, QStringLiteral("webServiceCall"), callArgs("GetTodayEvents", "$events", "eventsDone"));
    }

    // Both calls at once; once every answer has come, a captcha screen stands.
    void askForBoth(const std::shared_ptr<NorvikWorkflowAction>& action)
    {
        askForBill(action);
        askForEvents(action);
        ASSERT_TRUE(QTest::qWaitFor([&] { return captchaScreens() > 0 && !ZeltoUtils::boxesShownOrDue(); }, kComesWithinMs))
            << messages().join(u'|').toStdString();
    }

    // The captcha screen deepest on the host: the first one shown.
    CaptchaPageViewController* firstScreen() const
    {
        CaptchaPageViewController* first = nullptr;
        for (auto* screen : host->findChildren<CaptchaPageViewController*>()) {
            if (!first || hostView()->children().indexOf(screen->view()) < hostView()->children().indexOf(first->view()))
                first = screen;
        }
        return first;
    }
    // The digits of the picture the screen shows, as the server drew them.
    QString codeShownOn(CaptchaPageViewController* screen) const
    {
        const auto captcha = server->store().captcha(relay->keyOf(screen->captchaImage()->image()));
        EXPECT_TRUE(captcha) << "the screen shows no picture the server handed out";
        return captcha ? captcha->answer : QString();
    }
    static QString otherThan(const QString& code)
    {
        QString wrong = code;
        for (QChar& digit : wrong)
            digit = QChar(u'0' + (digit.unicode() - u'0' + 1) % 10);
        return wrong;
    }
    // Types the code into that screen, in Persian digits, and presses "تایید".
    static void answerOn(CaptchaPageViewController* screen, const QString& code)
    {
        QLineEdit* field = screen->captchaText()->lineEdit();
        field->setFocus();
        for (const QChar unit : persianDigits(code))
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(unit), Qt::NoModifier);
        QTest::mouseClick(screen->verifyButton(), Qt::LeftButton);
    }
    // Both calls' signals came, in whichever order.
    static bool bothCame(const std::shared_ptr<NorvikWorkflowAction>& action)
    {
        const QString log = textIn(action, "$log");
        return log.contains(QStringLiteral("[bill]")) && log.contains(QStringLiteral("[events]"));
    }
    // Waits until both calls' signals came or an alert said why not; they came, and no alert.
    void expectBothCame(const std::shared_ptr<NorvikWorkflowAction>& action) const
    {
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return (bothCame(action) || !messages().isEmpty()) && settled();
        }, kComesWithinMs));
        EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
        EXPECT_TRUE(bothCame(action)) << textIn(action, "$log").toStdString();
    }
    // No request runs and nothing is due on the loop.
    static bool settled()
    {
        if (ZeltoUtils::boxesShownOrDue())
            return false;
        QCoreApplication::processEvents();
        flushDeletes();
        return !ZeltoUtils::boxesShownOrDue();
    }

    void freshRelay()
    {
        relay = std::make_unique<Relay>(server->port());
        MobileSettings::getInstance().setDefURL(relay->url(QStringLiteral("/Systems/ServiceList.aspx")));
        MobileSettings::getInstance().setLicenseKey(QStringLiteral(""));
    }
    // A clean slate for the next case of a table: no alert, no screen, no token, a relay that has seen nothing.
    void nextCase()
    {
        closeAlertsAndComposers();
        for (auto* shown : host->findChildren<CaptchaPageViewController*>())
            shown->prevPage();
        flushDeletes();
        freshRelay();
    }

    std::unique_ptr<Relay> relay;
};

// Two calls refused at once meet one captcha screen. The digits of the
// picture it shows, typed into it, are checked with that picture's key,
// and the token they bring completes both calls, each into its own
// variable and signal. A wrong code first is told, and a new picture comes
// on that same screen. The server is asked for one picture and one check
// per code typed.
TEST_F(CaptchaScreensTest, TwoCallsRefusedAtOnceShareOneScreen)
{
    struct Case {
        const char* name;
        int programType;
        bool wrongFirst;
    };
    const Case cases[] = {
        { "token per number", MobileSettings::PROGRAM_BRINDLE0, false },
        { "token per number, a wrong code first", MobileSettings::PROGRAM_BRINDLE0, true },
        { "captcha in the call", MobileSettings::PROGRAM_BRINDLE1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MobileSettings::getInstance().setProgramType(c.programType);
        const auto action = twoCallState();
        ASSERT_NO_FATAL_FAILURE(askForBoth(action));
        EXPECT_EQ(captchaScreens(), 1);
        CaptchaPageViewController* screen = firstScreen();
        if (c.wrongFirst) {
            const QImage firstPicture = screen->captchaImage()->image();
            answerOn(screen, otherThan(codeShownOn(screen)));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !messages().isEmpty() && settled(); }, kComesWithinMs));
            EXPECT_EQ(messages(), QStringList { PortalWebService::kWrongCode });
            closeAlertsAndComposers();
            ASSERT_EQ(captchaScreens(), 1);
            screen = firstScreen();
            EXPECT_NE(screen->captchaImage()->image(), firstPicture) << "no new picture";
            EXPECT_TRUE(screen->captchaText()->text().isEmpty());
        }
        answerOn(screen, codeShownOn(screen));
        ASSERT_NO_FATAL_FAILURE(expectBothCame(action));
        EXPECT_TRUE(textIn(action, "$bill").contains(QStringLiteral("<Summary>قبض آب"))) << textIn(action, "$bill").left(300).toStdString();
        EXPECT_TRUE(textIn(action, "$events").contains(QStringLiteral("<Events>"))) << textIn(action, "$events").left(300).toStdString();
        EXPECT_EQ(captchaScreens(), 0);
        const int tries = c.wrongFirst ? 2 : 1;
        EXPECT_EQ(relay->calls("GetCaptcha"), tries);
        EXPECT_EQ(relay->codesChecked(), tries);
        EXPECT_EQ(MobileSettings::getInstance().licenseKey().size(), 32);

        nextCase();
    }
}

// While the screen's "تایید" or "تصویر جدید" request is on its way, the
// screen stands and sends nothing more, and a call refused meanwhile lays
// no second screen and asks for no picture of its own: it waits, and the
// token of the one screen completes it too.
TEST_F(CaptchaScreensTest, ARefusalWhileTheScreensRequestRunsWaitsOnIt)
{
    struct Case {
        const char* name;
        QByteArray held;  // the method whose answer is held while the second call is refused
        bool newPicture;  // "تصویر جدید" (else "تایید" with the right code)
        int pictures;
    };
    const Case cases[] = {
        { "the check on its way", "CheckCaptcha", false, 1 },
        { "a new picture on its way", "GetCaptcha", true, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto action = twoCallState();
        askForBill(action);
        ASSERT_TRUE(QTest::qWaitFor([&] { return captchaScreens() == 1 && settled(); }, kComesWithinMs));
        const QPointer<CaptchaPageViewController> screen = firstScreen();
        relay->hold(c.held);
        if (c.newPicture)
            QTest::mouseClick(screen->againButton(), Qt::LeftButton);
        else
            answerOn(screen, codeShownOn(screen));
        ASSERT_TRUE(QTest::qWaitFor([&] { return relay->heldCount() == 1; }, kComesWithinMs));
        // The screen stands meanwhile, and a second tap on it sends nothing.
        ASSERT_EQ(captchaScreens(), 1);
        QTest::mouseClick(c.newPicture ? screen->againButton() : screen->verifyButton(), Qt::LeftButton);

        // The refusal has come once the call's variable holds an answer.
        askForEvents(action);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !textIn(action, "$events").isEmpty(); }, kComesWithinMs));
        QCoreApplication::processEvents();
        EXPECT_EQ(relay->calls("GetCaptcha"), c.pictures) << "the refused call asked for a picture";
        relay->release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, kComesWithinMs));
        if (c.newPicture) {
            ASSERT_EQ(captchaScreens(), 1);
            ASSERT_EQ(firstScreen(), screen.data()) << "the new picture came on another screen";
            answerOn(screen, codeShownOn(screen));
        }
        ASSERT_NO_FATAL_FAILURE(expectBothCame(action));
        EXPECT_EQ(captchaScreens(), 0);
        EXPECT_EQ(relay->calls("GetCaptcha"), c.pictures);
        EXPECT_EQ(relay->codesChecked(), 1);

        nextCase();
    }
}

// A call refused for want of the token that came while its refusal was on
// the way goes again with that token at once: no second picture.
TEST_F(CaptchaScreensTest, ARefusalThatCrossedTheTokenGoesAgainWithIt)
{
    const auto action = twoCallState();
    askForBill(action);
    ASSERT_TRUE(QTest::qWaitFor([&] { return captchaScreens() == 1 && settled(); }, kComesWithinMs));
    relay->hold("CheckCaptcha");
    answerOn(firstScreen(), codeShownOn(firstScreen()));
    relay->hold("GetTodayEvents");
    askForEvents(action);
    ASSERT_TRUE(QTest::qWaitFor([&] { return relay->heldCount() == 2; }, kComesWithinMs));

    relay->release("CheckCaptcha");
    ASSERT_TRUE(QTest::qWaitFor([&] { return textIn(action, "$log") == QStringLiteral("[bill]"); }, kComesWithinMs));
    relay->release("GetTodayEvents");
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return (textIn(action, "$log") == QStringLiteral("[bill][events]") || !messages().isEmpty() || captchaScreens() > 0) && settled();
    }, kComesWithinMs));
    EXPECT_EQ(textIn(action, "$log"), QStringLiteral("[bill][events]"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    EXPECT_EQ(captchaScreens(), 0);
    EXPECT_EQ(relay->calls("GetCaptcha"), 1);
    EXPECT_EQ(relay->calls("GetTodayEvents"), 2);
}

// Leaving the screen ("بازگشت") or the service that asked (its back command,
// its "moduleFinished", its module let go as the group list does) while the
// screen stands, or while its picture or its check is on its way: no captcha
// screen remains on the host, then or when the answer comes, nothing is said,
// and neither call completes.
TEST_F(CaptchaScreensTest, NoScreenOutlivesTheServiceThatAsked)
{
    enum class When { ScreenStands, PictureOnItsWay, CheckOnItsWay };
    enum class How { ScreensBackButton, BackToPortal, ModuleFinished, ModuleLetGo };
    struct Case {
        const char* name;
        When when;
        How how;
    };
    const Case cases[] = {
        { "the screen's own back button", When::ScreenStands, How::ScreensBackButton },
        { "back to the portal with the screen up", When::ScreenStands, How::BackToPortal },
        { "the service finished with the screen up", When::ScreenStands, How::ModuleFinished },
        { "the module let go with the screen up", When::ScreenStands, How::ModuleLetGo },
        { "back to the portal with the picture on its way", When::PictureOnItsWay, How::BackToPortal },
        { "the module let go with the picture on its way", When::PictureOnItsWay, How::ModuleLetGo },
        { "back to the portal with the check on its way", When::CheckOnItsWay, How::BackToPortal },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto action = twoCallState();
        if (c.when == When::PictureOnItsWay) {
            relay->hold("GetCaptcha");
            askForBill(action);
            askForEvents(action);
            ASSERT_TRUE(QTest::qWaitFor([&] { return relay->heldCount() >= 1 && relay->calls("GetTodayEvents") == 1; }, kComesWithinMs));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !textIn(action, "$events").isEmpty() && !textIn(action, "$bill").isEmpty(); },
                kComesWithinMs));
        } else {
            ASSERT_NO_FATAL_FAILURE(askForBoth(action));
        }
        if (c.when == When::CheckOnItsWay) {
            relay->hold("CheckCaptcha");
            answerOn(firstScreen(), codeShownOn(firstScreen()));
            ASSERT_TRUE(QTest::qWaitFor([&] { return relay->heldCount() == 1; }, kComesWithinMs));
        }

        switch (c.how) {
        case How::ScreensBackButton:
            QTest::mouseClick(firstScreen()->backButton(), Qt::LeftButton);
            break;
        case How::BackToPortal:
            runIn(action, QStringLiteral("backToPortal"), {});
            break;
        case How::ModuleFinished:
            runIn(action, QStringLiteral("moduleFinished"), {});
            break;
        case How::ModuleLetGo:
            MobileServiceRunner::removeModule(item.get());
            break;
        }
        flushDeletes();
        EXPECT_EQ(captchaScreens(), 0);
        relay->release();
        // The boxes no longer stand for the requests of an ended service: each has ended once none is underway.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return relay->heldCount() == 0 && NorvikRequestSender::underway() == 0 && settled();
        }, kComesWithinMs));
        EXPECT_EQ(captchaScreens(), 0) << "a screen came after its service ended";
        EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
        // (A module let go has its scopes emptied.)
        EXPECT_FALSE(textIn(action, "$log").contains(u'[')) << textIn(action, "$log").toStdString();
        EXPECT_EQ(relay->calls("GetCaptcha"), 1);
        EXPECT_EQ(relay->calls("GetTodayEvents"), 1);

        nextCase();
    }
}

// Program type 1: the call that goes with its code is served without a
// token, while a second call waits on its captcha. The waiting call takes
// its own turn as if it had come alone: its own captcha, on a screen of its
// own once the first has gone, and its own result.
TEST_F(CaptchaScreensTest, ACallWaitingOnACheckServedWithoutATokenTakesItsOwnTurn)
{
    MobileSettings::getInstance().setProgramType(MobileSettings::PROGRAM_BRINDLE1);
    relay->serveCheckedCallsWithoutToken();
    const auto action = twoCallState();
    ASSERT_NO_FATAL_FAILURE(askForBoth(action));
    ASSERT_EQ(captchaScreens(), 1);
    answerOn(firstScreen(), codeShownOn(firstScreen()));

    // The first call is served; the second meets a screen of its own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !textIn(action, "$log").isEmpty() && captchaScreens() == 1 && settled(); },
        kComesWithinMs)) << textIn(action, "$log").toStdString() << " " << messages().join(u'|').toStdString();
    EXPECT_EQ(relay->calls("GetCaptcha"), 2);
    answerOn(firstScreen(), codeShownOn(firstScreen()));
    ASSERT_NO_FATAL_FAILURE(expectBothCame(action));
    EXPECT_EQ(captchaScreens(), 0);
    EXPECT_EQ(relay->codesChecked(), 2);
    EXPECT_TRUE(textIn(action, "$bill").contains(QStringLiteral("GetBillInfo served")));
    EXPECT_TRUE(textIn(action, "$events").contains(QStringLiteral("GetTodayEvents served")));
}

// A page the service shows while its captcha screen stands (a timer's, an
// answer's) goes beneath the screen: a call refused afterwards waits on a
// screen the user sees, whose code completes both calls.
TEST_F(CaptchaScreensTest, APageShownWhileTheScreenStandsGoesBeneathIt)
{
    PageHolderRegistry::registerAll();
    PageHost::setHostViewProvider([this] { return hostView(); });
    const auto action = twoCallState();
    askForBill(action);
    ASSERT_TRUE(QTest::qWaitFor([&] { return captchaScreens() == 1 && settled(); }, kComesWithinMs));

    // The service enters a page state of its own, as a splash page's timer does.
    NorvikModuleRuntime::workflowEngine(item.get())->runState(5, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !hostView()->findChildren<Portlet2*>().isEmpty(); }, kComesWithinMs));
    askForEvents(action);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !textIn(action, "$events").isEmpty() && settled(); }, kComesWithinMs));

    ASSERT_EQ(captchaScreens(), 1);
    CaptchaPageViewController* screen = firstScreen();
    const QPoint centre = hostView()->rect().center();
    QWidget* touched = hostView()->childAt(centre);
    EXPECT_TRUE(touched && (touched == screen->view() || screen->view()->isAncestorOf(touched)))
        << "what a finger touches there: " << (touched ? touched->metaObject()->className() : "nothing");
    answerOn(screen, codeShownOn(screen));
    ASSERT_NO_FATAL_FAILURE(expectBothCame(action));
    PageHost::setHostViewProvider(nullptr);
}

// A captcha request of which no request can be made (program type 1 checks
// its code with the call itself, here at an address that is not http) is a
// failed captcha request: its captcha ends, its screen goes, and a call
// refused later meets a screen of its own rather than waiting on a dead one.
TEST_F(CaptchaScreensTest, ACaptchaRequestThatCannotBeSentEndsItsCaptcha)
{
    MobileSettings::getInstance().setProgramType(MobileSettings::PROGRAM_BRINDLE1);
    const auto action = twoCallState();
    Args unsendable = callArgs("GetBillInfo", "$bill", "billDone");
    for (auto& [name, value] : unsendable) {
        if (name == QLatin1String("url"))
            value = QStringLiteral("ftp://127.0.0.1/MobileService.asmx");
    }
    runIn(action, QStringLiteral("webServiceCall"), unsendable);
    ASSERT_TRUE(QTest::qWaitFor([&] { return captchaScreens() == 1 && settled(); }, kComesWithinMs));
    answerOn(firstScreen(), codeShownOn(firstScreen()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages().isEmpty() && settled(); }, kComesWithinMs));
    EXPECT_EQ(messages(), QStringList { NorvikRequestSender::kNoConnectionMessage });
    closeAlertsAndComposers();
    flushDeletes();
    EXPECT_EQ(captchaScreens(), 0) << "the screen stayed after its check could not be sent";

    askForEvents(action);
    ASSERT_TRUE(QTest::qWaitFor([&] { return captchaScreens() == 1 && settled(); }, kComesWithinMs))
        << "the later call waited on the captcha that had ended";
    answerOn(firstScreen(), codeShownOn(firstScreen()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return textIn(action, "$log").contains(QStringLiteral("[events]")) && settled(); },
        kComesWithinMs)) << messages().join(u'|').toStdString();
    EXPECT_FALSE(textIn(action, "$log").contains(QStringLiteral("[bill]")));
}
