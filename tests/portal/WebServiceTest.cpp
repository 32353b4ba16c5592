// The portal's web-service clients against loopback servers: the envelope on
// the wire, the answer markers in the order they are tested, the captcha
// handshake of both clients with the sample portal server (the screen driven
// with clicks and typing), a wrong code, and the rule that the number and the
// token go only to the portal's own addresses.
#include "WebServiceFixture.h"

#include "engine/NorvikRequestSender.h"
#include "foundation/MobileSettings.h"
#include "foundation/ZeltoUtils.h"
#include "platform/AlertView.h"
#include "platform/TextField.h"
#include "platform/UIButton.h"
#include "platform/UIImageView.h"
#include "portal/CaptchaPageViewController.h"
#include "portal/Corvel0WebRequestManager.h"
#include "portal/NewServices.h"
#include "server/PortalWebService.h"
#include "support/CompressedCuts.h"
#include "support/LoopbackHttpServer.h"
#include "support/Waits.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

using Server = LoopbackHttpServer;

const QString kTokenNeeded = QStringLiteral("<ErrorMessage>نیاز به ارسال توکن می باشد.</ErrorMessage>");

QString call(const QString& method)
{
    return QStringLiteral("http://tempuri.org/") + method;
}

// The bill call to the web service of `portal`, its answer into $answer.
PortalCommandTest::Args billCallTo(const Server& portal)
{
    return { { "url", portal.url(QStringLiteral("/Svc.asmx")) }, { "SOAPAction", call("GetBillInfo") },
        { "methodName", "GetBillInfo" }, { "resultVariable", "$answer" }, { "resultSignalName", "done" } };
}

// A bill of 20,000 letters in an answer of the web service.
QByteArray longBill()
{
    return "<r><ErrorMessage /><Bill>" + CompressedCut::letters(20000) + "</Bill></r>";
}

// The messages of the alerts on screen other than the wait and progress boxes.
QStringList alertsBesideTheBoxes()
{
    QStringList messages;
    for (auto* alert : AlertView::visibleAlerts()) {
        if (alert != ZeltoUtils::waitBox() && alert != ZeltoUtils::progressBox())
            messages.append(alert->message());
    }
    return messages;
}

} // namespace

// The call's envelope, byte for byte: the ds pair escaped, then the number
// and the (still empty) token, posted as UTF-8 XML without a SOAPAction
// header; the apostrophe of a value reaches the server as a double quote.
TEST_F(WebServiceTest, EnvelopeCarriesTheDsPairsThenTheNumberAndTheToken)
{
    Server portal;
    portal.setDefaultResponse(Server::Response::text("<r><ErrorMessage /></r>"));
    MobileSettings::getInstance().setDefURL(portal.url(QStringLiteral("/Systems/ServiceList.aspx")));
    const auto action = state({ { "BillId", "12<3&4'5" } });
    runIn(action, QStringLiteral("webServiceCall"),
        { { "url", portal.url(QStringLiteral("/Svc.asmx")) }, { "SOAPAction", call("GetBillInfo") },
            { "methodName", "GetBillInfo" }, { "resultVariable", "$answer" }, { "resultSignalName", "done" },
            { "ds", "$ds" } });
    ASSERT_TRUE(QTest::qWaitFor([&] { return textIn(action, "$log") == QStringLiteral("[done]"); }, kComesWithinMs));

    const Server::Request sent = portal.lastRequest();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path(), "/Svc.asmx");
    EXPECT_EQ(sent.header("Content-Type"), "text/xml; charset=utf-8");
    EXPECT_EQ(sent.headerCount("SOAPAction"), 0);
    const QByteArray expected = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><SOAP-ENV:Envelope"
        " xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
        " xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\""
        " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
        " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><SOAP-ENV:Body>"
        "<GetBillInfo xmlns=\"http://tempuri.org/\"><BillId>12&lt;3&amp;4\"5</BillId>"
        "<MobileNo>09131234567</MobileNo><licenceKey></licenceKey></GetBillInfo>"
        "</SOAP-ENV:Body></SOAP-ENV:Envelope>").toUtf8();
    EXPECT_EQ(sent.body, expected);
    EXPECT_EQ(textIn(action, "$answer"), QStringLiteral("<r><ErrorMessage /></r>"));
}

// Each answer to a call, tested in the clients' order: what is stored, what
// is shown, whether the signal comes, and whether a captcha is asked for.
TEST_F(WebServiceTest, AnswerMarkersInTheirOrder)
{
    const QString picture = QString::fromLatin1(QByteArray("not a picture").toBase64());
    struct Case {
        const char* name;
        QString answer;
        QString stored;      // "$answer" afterwards
        QString log;         // "[done]" when the signal came
        QStringList alerts;  // title + "/" + message + "/" + button
        bool asksCaptcha;
        int screens;
    };
    const QString yehAnswer = QStringLiteral("<r><ErrorMessage>پیام یک</ErrorMessage></r>");
    const Case cases[] = {
        { "invalid", "invalid", "before", "", { "خطا/عدم دسترسي به سرويس/تایید" }, false, 0 },
        { "empty", "", "before", "", { "خطا/بروز خطاي داخلي سرور/تایید" }, false, 0 },
        // The captcha answer that follows is stored over the refusal.
        { "token needed", "<r>" + kTokenNeeded + "</r>",
            "<r><GetCaptchaResult>" + picture + "</GetCaptchaResult><CaptchaKey>k2</CaptchaKey></r>", "", {}, true, 1 },
        { "success before captcha", "<r><ErrorMessage /><GetCaptchaResult>" + picture + "</GetCaptchaResult></r>",
            "<r><ErrorMessage /><GetCaptchaResult>" + picture + "</GetCaptchaResult></r>", "[done]", {}, false, 0 },
        { "server message", yehAnswer, QStringLiteral("<r><ErrorMessage>پيام يک</ErrorMessage></r>"), "",
            { QStringLiteral("خطا/پیام یک/تایید") }, false, 0 },
        { "captcha", "<r><GetCaptchaResult>" + picture + "</GetCaptchaResult><CaptchaKey>k1</CaptchaKey></r>",
            "<r><GetCaptchaResult>" + picture + "</GetCaptchaResult><CaptchaKey>k1</CaptchaKey></r>", "", {}, false, 1 },
        { "invalid and a line break", "invalid\n", "invalid\n", "",
            { "خطا/بروز خطا در عمليات. لطفا بعدا تلاش نماييد./تایید" }, false, 0 },
        // A token or a check answer that no check asked for is not believed.
        { "token without a check", "<CheckCaptchaResponse><CheckCaptchaResult>T</CheckCaptchaResult></CheckCaptchaResponse>",
            "before", "", { "خطا/بروز خطا در عمليات. لطفا بعدا تلاش نماييد./تایید" }, false, 0 },
        { "check without a token", "<CheckCaptchaResponse />", "<CheckCaptchaResponse />", "",
            { "خطا/کد امنيتي اشتباه است. لطفا مجددا تلاش نماييد./تایید" }, false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Server portal;
        portal.setResponse("/Svc.asmx", Server::Response::text(c.answer.toUtf8()));
        portal.setResponse("/MobileService.asmx",
            Server::Response::text(("<r><GetCaptchaResult>" + picture + "</GetCaptchaResult><CaptchaKey>k2</CaptchaKey></r>").toUtf8()));
        MobileSettings::getInstance().setDefURL(portal.url(QStringLiteral("/Systems/ServiceList.aspx")));
        MobileSettings::getInstance().setLicenseKey(QStringLiteral(""));
        const auto action = state();
        runIn(action, QStringLiteral("webServiceCall"),
            { { "url", portal.url(QStringLiteral("/Svc.asmx")) }, { "SOAPAction", call("M") }, { "methodName", "M" },
                { "resultVariable", "$answer" }, { "resultSignalName", "done" } });
        ASSERT_TRUE(portal.waitForRequests(c.asksCaptcha ? 2 : 1));
        // Every case ends visibly: an alert, the signal, or a captcha screen.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !messages().isEmpty() || !textIn(action, "$log").isEmpty()
                || (c.screens > 0 && captchaScreens() >= c.screens); }, kComesWithinMs));
        EXPECT_EQ(textIn(action, "$answer"), c.stored);
        EXPECT_EQ(textIn(action, "$log"), c.log);
        QStringList alerts;
        for (auto* alert : AlertView::visibleAlerts())
            alerts << alert->title() + "/" + alert->message() + "/" + alert->buttonTitleAtIndex(0);
        EXPECT_EQ(alerts, c.alerts);
        EXPECT_EQ(captchaScreens(), c.screens);
        EXPECT_EQ(portal.requestCount(), c.asksCaptcha ? 2 : 1);
        if (c.asksCaptcha) {
            const Server::Request captcha = portal.requests().last();
            EXPECT_EQ(captcha.path(), "/MobileService.asmx");
            EXPECT_TRUE(captcha.body.contains("<GetCaptcha xmlns=\"http://tempuri.org/\"><MobileNo>09131234567</MobileNo>"
                                              "<width>222</width><height>111</height></GetCaptcha>"));
        }
        EXPECT_EQ(MobileSettings::getInstance().licenseKey(), QStringLiteral(""));
        for (auto* screen : host->findChildren<CaptchaPageViewController*>())
            screen->prevPage();
        closeAlertsAndComposers();
    }
}

// Token needed -> GetCaptcha -> the captcha screen -> the code typed in
// Persian digits goes out in Western digits -> the token -> the call sent
// again -> the signal. The token stays for the next call of the process.
TEST_F(WebServiceTest, FirstCallMeetsTheCaptchaOnceAndGetsTheBill)
{
    const auto action = state({ { "BillId", "1111111111" } });
    const Args args { { "url", server->url(QStringLiteral("/MobileService.asmx")) }, { "SOAPAction", call("GetBillInfo") },
        { "methodName", "GetBillInfo" }, { "resultVariable", "$answer" }, { "resultSignalName", "done" }, { "ds", "$ds" } };
    runIn(action, QStringLiteral("webServiceCall"), args);

    CaptchaPageViewController* screen = waitForCaptchaScreen();
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->captchaImage()->image().isNull());
    EXPECT_EQ(screen->captchaImage()->image().size(), QSize(222, 111));
    EXPECT_EQ(screen->captchaText()->keyboardType(), TextField::KeyboardTypeNumberPad);
    EXPECT_TRUE(textIn(action, "$answer").contains(QStringLiteral("<GetCaptchaResult>")));
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/web-service-pages");
    QDir().mkpath(folder);
    hostView()->resize(320, 480);
    screen->view()->grab().save(folder + QStringLiteral("/captcha-screen.png"));

    const QString code = currentCode();
    ASSERT_EQ(code.size(), PortalWebService::kCodeDigits);
    answerCaptcha(persianDigits(code));
    ASSERT_TRUE(QTest::qWaitFor([&] { return textIn(action, "$log") == QStringLiteral("[done]"); }, kComesWithinMs));
    flushDeletes();
    EXPECT_EQ(captchaScreens(), 0) << "the token takes the screen away";
    const QString token = MobileSettings::getInstance().licenseKey();
    EXPECT_EQ(token.size(), 32);
    EXPECT_TRUE(textIn(action, "$answer").contains(QStringLiteral("<Summary>قبض آب")));
    EXPECT_FALSE(textIn(action, "$answer").contains(token));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();

    // The next call of the process carries the token and needs no captcha.
    runIn(action, QStringLiteral("webServiceCall"), args);
    ASSERT_TRUE(QTest::qWaitFor([&] { return textIn(action, "$log") == QStringLiteral("[done][done]"); }, kComesWithinMs));
    EXPECT_EQ(captchaScreens(), 0);
}

// A wrong code shows the server's message and a new picture at once; the
// right code on the new picture lets the call through.
TEST_F(WebServiceTest, WrongCodeShowsTheServersMessageAndANewPicture)
{
    const auto action = state();
    runIn(action, QStringLiteral("webServiceCall"),
        { { "url", server->url(QStringLiteral("/MobileService.asmx")) }, { "SOAPAction", call("GetTodayEvents") },
            { "methodName", "GetTodayEvents" }, { "resultVariable", "$answer" }, { "resultSignalName", "done" } });
    const QPointer<CaptchaPageViewController> screen = waitForCaptchaScreen();
    ASSERT_TRUE(screen);
    const QString firstKey = screen->captchaKey();
    const QString wrong = currentCode() == QStringLiteral("00000") ? QStringLiteral("11111") : QStringLiteral("00000");
    answerCaptcha(wrong);
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages() == QStringList { PortalWebService::kWrongCode }; }, kComesWithinMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen && screen->captchaKey() != firstKey; }, kComesWithinMs));
    EXPECT_TRUE(screen->captchaText()->text().isEmpty());
    EXPECT_TRUE(textIn(action, "$log").isEmpty());
    closeAlertsAndComposers();
    flushDeletes();
    EXPECT_EQ(captchaScreens(), 1) << "the new picture is not on the one screen";

    // Another picture asked for by hand takes the place of the one shown.
    const QString secondKey = screen->captchaKey();
    QTest::mouseClick(screen->againButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen && screen->captchaKey() != secondKey; }, kComesWithinMs));
    flushDeletes();
    EXPECT_EQ(captchaScreens(), 1);

    answerCaptcha(currentCode());
    ASSERT_TRUE(QTest::qWaitFor([&] { return textIn(action, "$log") == QStringLiteral("[done]"); }, kComesWithinMs));
    EXPECT_TRUE(textIn(action, "$answer").contains(QStringLiteral("<Events>")));
}

// Program type 1: a captcha comes first, the code goes with the call itself,
// the check answer's token replaces the code and the call goes again. No
// mobile number is sent.
TEST_F(WebServiceTest, CaptchaInCallFlow)
{
    MobileSettings::getInstance().setProgramType(MobileSettings::PROGRAM_BRINDLE1);
    const auto action = state({ { "BillId", "2222222222" } });
    const QString endpoint = server->url(QStringLiteral("/v1/MobileService.asmx"));
    runIn(action, QStringLiteral("webServiceCall"),
        { { "url", endpoint }, { "SOAPAction", call("GetBillInfo") }, { "methodName", "GetBillInfo" },
            { "resultVariable", "$answer" }, { "resultSignalName", "done" }, { "ds", "$ds" }, { "captchaUrl", endpoint },
            { "captchaSoap", call("GetCaptcha") }, { "getCaptchaMethod", "GetCaptcha" },
            { "checkCaptchaMethod", "CheckCaptcha" } });
    const QPointer<CaptchaPageViewController> screen = waitForCaptchaScreen();
    ASSERT_TRUE(screen && screen->client());
    EXPECT_EQ(screen->client()->parameters(), (QStringList { "BillId", "2222222222", "licenceKey", "" }));

    // A wrong code brings a new picture; the next code goes with the call
    // in the wrong one's place.
    const QString wrong = currentCode() == QStringLiteral("00000") ? QStringLiteral("11111") : QStringLiteral("00000");
    const QString firstKey = screen->captchaKey();
    answerCaptcha(wrong);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen && screen->captchaKey() != firstKey; }, kComesWithinMs));
    closeAlertsAndComposers();
    const QString code = currentCode();
    answerCaptcha(code);
    ASSERT_TRUE(screen && screen->client());
    EXPECT_EQ(screen->client()->parameters(),
        (QStringList { "BillId", "2222222222", "licenceKey", "", "CaptchaKey", screen->captchaKey(), "CaptchaVal", code }));

    ASSERT_TRUE(QTest::qWaitFor([&] { return textIn(action, "$log") == QStringLiteral("[done]"); }, kComesWithinMs));
    EXPECT_TRUE(textIn(action, "$answer").contains(QStringLiteral("<Summary>قبض برق")));
    EXPECT_EQ(MobileSettings::getInstance().licenseKey().size(), 32);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
}

// The program type picks the client: 0 and 3 send the call itself first,
// where type 1's client would ask for a captcha first.
TEST_F(WebServiceTest, TheProgramTypePicksTheClient)
{
    Server portal;
    portal.setDefaultResponse(Server::Response::text("<r><ErrorMessage /></r>"));
    MobileSettings::getInstance().setDefURL(portal.url(QStringLiteral("/Systems/ServiceList.aspx")));
    const struct {
        int programType;
        QByteArray firstPath;
    } cases[] = { { 0, "/Svc.asmx" }, { 3, "/Svc.asmx" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.programType);
        MobileSettings::getInstance().setProgramType(c.programType);
        portal.clearRequests();
        const auto action = state();
        runIn(action, QStringLiteral("webServiceCall"),
            { { "url", portal.url(QStringLiteral("/Svc.asmx")) }, { "SOAPAction", call("GetBillInfo") },
                { "methodName", "GetBillInfo" }, { "resultVariable", "$answer" }, { "resultSignalName", "done" },
                { "captchaUrl", portal.url(QStringLiteral("/Captcha.asmx")) }, { "captchaSoap", call("GetCaptcha") },
                { "getCaptchaMethod", "GetCaptcha" }, { "checkCaptchaMethod", "CheckCaptcha" } });
        ASSERT_TRUE(portal.waitForRequests(1));
        EXPECT_EQ(portal.requests().first().path(), c.firstPath);
        ASSERT_TRUE(QTest::qWaitFor([&] { return textIn(action, "$log") == QStringLiteral("[done]"); }, kComesWithinMs));
        closeAlertsAndComposers();
        flushDeletes();
    }
}

TEST_F(WebServiceTest, PortalAddressesAreTheCatalogueOrigin)
{
    MobileSettings::getInstance().setDefURL(QStringLiteral("http://Portal.Example:8734/Systems/ServiceList.aspx"));
    EXPECT_EQ(Corvel0WebRequestManager::defaultEndpoint(), QStringLiteral("http://portal.example:8734/MobileService.asmx"));
    const std::pair<const char*, bool> cases[] = {
        { "http://portal.example:8734/MobileService.asmx", true },
        { "http://PORTAL.example:8734/Other/Path.asmx?x=1", true },
        { "https://portal.example:8734/MobileService.asmx", false },
        { "http://portal.example/MobileService.asmx", false },
        { "http://portal.example:8735/MobileService.asmx", false },
        { "http://evil.example:8734/MobileService.asmx", false },
        { "http://portal.example.evil.example:8734/", false },
        { "ftp://portal.example:8734/", false },
        { "", false },
    };
    for (const auto& [url, portal] : cases)
        EXPECT_EQ(Corvel0WebRequestManager::isPortalAddress(QString::fromLatin1(url)), portal) << url;
}

// A service that names another host gets its call without the number and the
// token, also when it is sent again after a handshake with the portal.
TEST_F(WebServiceTest, NumberAndTokenGoOnlyToThePortal)
{
    Server other;
    int calls = 0;
    other.setHandler([&](const Server::Request&) {
        return Server::Response::text(++calls == 1 ? ("<r>" + kTokenNeeded + "</r>").toUtf8() : QByteArray("<r><ErrorMessage /></r>"));
    });
    const auto action = state({ { "q", "1" } });
    runIn(action, QStringLiteral("webServiceCall"),
        { { "url", other.url(QStringLiteral("/Svc.asmx")) }, { "SOAPAction", call("M") }, { "methodName", "M" },
            { "resultVariable", "$answer" }, { "resultSignalName", "done" }, { "ds", "$ds" } });
    ASSERT_TRUE(waitForCaptchaScreen());
    answerCaptcha(currentCode());
    ASSERT_TRUE(QTest::qWaitFor([&] { return textIn(action, "$log") == QStringLiteral("[done]"); }, kComesWithinMs));
    const QString token = MobileSettings::getInstance().licenseKey();
    ASSERT_FALSE(token.isEmpty());
    ASSERT_EQ(other.requestCount(), 2);
    for (const Server::Request& sent : other.requests()) {
        EXPECT_TRUE(sent.body.contains("<M xmlns=\"http://tempuri.org/\"><q>1</q></M>")) << sent.body.toStdString();
        EXPECT_FALSE(sent.body.contains("MobileNo"));
        EXPECT_FALSE(sent.body.contains("licenceKey"));
        EXPECT_FALSE(sent.body.contains(token.toUtf8()));
    }
}

// A captcha request that is itself refused for want of a token is not asked
// again: the user is told, and no screen comes.
TEST_F(WebServiceTest, ACaptchaRequestAnsweredTokenNeededEndsWithAMessage)
{
    Server portal;
    portal.setDefaultResponse(Server::Response::text(("<r>" + kTokenNeeded + "</r>").toUtf8()));
    MobileSettings::getInstance().setDefURL(portal.url(QStringLiteral("/Systems/ServiceList.aspx")));
    const auto action = state();
    runIn(action, QStringLiteral("webServiceCall"),
        { { "url", portal.url(QStringLiteral("/Svc.asmx")) }, { "SOAPAction", call("M") }, { "methodName", "M" },
            { "resultVariable", "$answer" }, { "resultSignalName", "done" } });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages().isEmpty(); }, kComesWithinMs));
    EXPECT_EQ(alertTitles(), QStringList { QStringLiteral("خطا") });
    EXPECT_EQ(messages(), QStringList { Corvel0WebRequestManager::kUnknownMessage });
    ASSERT_EQ(portal.requestCount(), 2);
    EXPECT_EQ(portal.requests().last().path(), "/MobileService.asmx");
    EXPECT_EQ(captchaScreens(), 0);
    EXPECT_TRUE(textIn(action, "$log").isEmpty());
    EXPECT_FALSE(ZeltoUtils::boxesShownOrDue());
}

// Program type 1: what the call answers once the code went with it. An
// answer without any marker is the call's result; a check answer without a
// token is a wrong code and brings a new picture; one with an empty token is
// an unknown failure.
TEST_F(WebServiceTest, CaptchaInCallAnswersWithoutAMarkerOrAToken)
{
    MobileSettings::getInstance().setProgramType(MobileSettings::PROGRAM_BRINDLE1);
    const QString picture = QString::fromLatin1(QByteArray("not a picture").toBase64());
    const QString captcha = "<r><GetCaptchaResult>" + picture + "</GetCaptchaResult><CaptchaKey>k</CaptchaKey></r>";
    const QString wrongCode = "<ns1:CheckCaptchaResponseResponse><ok/></ns1:CheckCaptchaResponseResponse>";
    struct Case {
        const char* name;
        QString answer;
        QString stored;
        QString log;
        QStringList alerts;  // messages
        int captchaRequests;
    };
    const Case cases[] = {
        { "no marker", "<r>plain result</r>", "<r>plain result</r>", "[done]", {}, 1 },
        // The new picture's answer is the last one stored.
        { "a check answer without a token", wrongCode, captcha, "", { Corvel0WebRequestManager::kWrongCodeMessage }, 2 },
        // An answer that carries a token element is never stored.
        { "a check answer with an empty token",
            "<ns1:CheckCaptchaResponseResponse><CheckCaptchaResult></CheckCaptchaResult></ns1:CheckCaptchaResponseResponse>",
            captcha, "", { Corvel0WebRequestManager::kUnknownMessage }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Server portal;
        int captchas = 0;
        portal.setHandler([&](const Server::Request& request) {
            if (request.path() == "/captcha.asmx") {
                ++captchas;
                return Server::Response::text(captcha.toUtf8());
            }
            return Server::Response::text(c.answer.toUtf8());
        });
        const auto action = state();
        runIn(action, QStringLiteral("webServiceCall"),
            { { "url", portal.url(QStringLiteral("/Svc.asmx")) }, { "SOAPAction", call("M") }, { "methodName", "M" },
                { "resultVariable", "$answer" }, { "resultSignalName", "done" },
                { "captchaUrl", portal.url(QStringLiteral("/captcha.asmx")) }, { "captchaSoap", call("GetCaptcha") },
                { "getCaptchaMethod", "GetCaptcha" }, { "checkCaptchaMethod", "CheckCaptcha" } });
        answerCaptcha(QStringLiteral("12345"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !textIn(action, "$log").isEmpty() || !alertsBesideTheBoxes().isEmpty(); }, kComesWithinMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return captchas == c.captchaRequests && !ZeltoUtils::boxesShownOrDue(); }, kComesWithinMs));
        EXPECT_EQ(textIn(action, "$log"), c.log);
        EXPECT_EQ(alertsBesideTheBoxes(), c.alerts);
        EXPECT_EQ(textIn(action, "$answer"), c.stored);
        EXPECT_EQ(MobileSettings::getInstance().licenseKey(), QStringLiteral(""));
        closeAlertsAndComposers();
        for (auto* screen : host->findChildren<CaptchaPageViewController*>())
            screen->prevPage();
        flushDeletes();
    }
}

// The captcha screen's back button: the screen goes, nothing more is sent,
// nothing is said, no box stays, and the client is let go.
TEST_F(WebServiceTest, TheCaptchaScreensBackButtonLeavesTheCall)
{
    const auto action = state();
    runIn(action, QStringLiteral("webServiceCall"),
        { { "url", server->url(QStringLiteral("/MobileService.asmx")) }, { "SOAPAction", call("GetTodayEvents") },
            { "methodName", "GetTodayEvents" }, { "resultVariable", "$answer" }, { "resultSignalName", "done" } });
    CaptchaPageViewController* screen = waitForCaptchaScreen();
    ASSERT_TRUE(screen && screen->client());
    const std::weak_ptr<Corvel0WebRequestManager> client = screen->client()->weak_from_this();
    QTest::mouseClick(screen->backButton(), Qt::LeftButton);
    flushDeletes();
    EXPECT_EQ(captchaScreens(), 0);
    EXPECT_TRUE(client.expired());
    EXPECT_FALSE(ZeltoUtils::boxesShownOrDue());
    QCoreApplication::processEvents();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(textIn(action, "$log").isEmpty());
    EXPECT_TRUE(MobileSettings::getInstance().licenseKey().isEmpty());
}

// A code typed in Arabic-Indic digits is the same code.
TEST_F(WebServiceTest, ArabicIndicDigitsAreTheCode)
{
    const auto action = state();
    runIn(action, QStringLiteral("webServiceCall"),
        { { "url", server->url(QStringLiteral("/MobileService.asmx")) }, { "SOAPAction", call("GetTodayEvents") },
            { "methodName", "GetTodayEvents" }, { "resultVariable", "$answer" }, { "resultSignalName", "done" } });
    ASSERT_TRUE(waitForCaptchaScreen());
    QString code = currentCode();
    for (QChar& unit : code)
        unit = QChar(0x0660 + (unit.unicode() - u'0'));
    answerCaptcha(code);
    ASSERT_TRUE(QTest::qWaitFor([&] { return textIn(action, "$log") == QStringLiteral("[done]"); }, kComesWithinMs))
        << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(textIn(action, "$answer").contains(QStringLiteral("<Events>")));
}

// A server that cannot be reached is named to the user in Persian, and the
// box goes; the call's signal does not come.
TEST_F(WebServiceTest, AServerThatCannotBeReachedIsToldInPersian)
{
    const auto action = state();
    runIn(action, QStringLiteral("webServiceCall"),
        { { "url", Server::refusingUrl(QStringLiteral("/MobileService.asmx")) }, { "SOAPAction", call("M") },
            { "methodName", "M" }, { "resultVariable", "$answer" }, { "resultSignalName", "done" } });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages().isEmpty(); }, kComesWithinMs));
    EXPECT_EQ(messages(), QStringList { NorvikRequestSender::kUnreachableMessage });
    EXPECT_FALSE(ZeltoUtils::boxesShownOrDue());
    EXPECT_TRUE(textIn(action, "$log").isEmpty());
    EXPECT_EQ(textIn(action, "$answer"), QStringLiteral("before"));
}

// A compressed answer cut short is a failed connection, as a cut plain one
// is, however it is framed and cut, from a server that gzips when the
// request allows it or whatever it asks, and so is a plain one labelled
// "none": the user hears in Persian that the server could not be reached,
// the box goes, and the call's variable and signal stay untouched. A whole
// compressed answer is read as it was written.
TEST_F(WebServiceTest, ACutCompressedAnswerIsAFailedConnection)
{
    const QByteArray bill = longBill();
    const auto callThe = [&](Server& portal, const std::shared_ptr<NorvikWorkflowAction>& action) {
        runIn(action, QStringLiteral("webServiceCall"), billCallTo(portal));
        return QTest::qWaitFor([&] { return !messages().isEmpty() || !textIn(action, "$log").isEmpty(); }, kComesWithinMs);
    };
    for (const CompressedCut& cut : CompressedCut::all()) {
        SCOPED_TRACE(cut.name());
        Server portal(Server::Threading::OwnThread);
        portal.setDefaultResponse(cut.cut(Server::Response::text(bill, 200, "text/xml; charset=utf-8")));
        const auto action = state();
        ASSERT_TRUE(callThe(portal, action));
        EXPECT_EQ(messages(), QStringList { NorvikRequestSender::kUnreachableMessage });
        EXPECT_FALSE(ZeltoUtils::boxesShownOrDue());
        EXPECT_TRUE(textIn(action, "$log").isEmpty());
        EXPECT_EQ(textIn(action, "$answer"), QStringLiteral("before"));
        closeAlertsAndComposers();
    }
    for (const Server::Behaviour framing : { Server::Behaviour::Answer, Server::Behaviour::AnswerChunked }) {
        SCOPED_TRACE(framing == Server::Behaviour::Answer ? "whole, with its length" : "whole, chunked");
        Server portal(Server::Threading::OwnThread);
        Server::Response whole = Server::Response::text(bill, 200, "text/xml; charset=utf-8");
        whole.behaviour = framing;
        whole.compression = Server::Compression::Always;
        portal.setDefaultResponse(whole);
        const auto action = state();
        ASSERT_TRUE(callThe(portal, action));
        EXPECT_EQ(textIn(action, "$log"), QStringLiteral("[done]"));
        EXPECT_TRUE(textIn(action, "$answer") == QString::fromLatin1(bill));
        EXPECT_EQ(portal.lastRequest().header("Accept-Encoding"), "identity");
        closeAlertsAndComposers();
    }
}

// A whole answer to the call is read as the server meant it or is a failed
// connection (WholeAnswer): where the label names no coding (in any case, or
// beside gzip in a list) the answer arrives as it was written; where it names
// a compression the app does not decode, where the coded stream stops short
// of its end though the body came whole, and after an informational head
// (103 Early Hints), the user hears in Persian that the server could not be
// reached and the call's variable and signal stay untouched.
TEST_F(WebServiceTest, EachContentEncodingLabelIsReadOrAFailedConnection)
{
    const QByteArray bill = longBill();
    for (const WholeAnswer& whole : WholeAnswer::all()) {
        SCOPED_TRACE(whole.name());
        Server portal(Server::Threading::OwnThread);
        portal.setDefaultResponse(whole.sent(Server::Response::text(bill, 200, "text/xml; charset=utf-8")));
        const auto action = state();
        runIn(action, QStringLiteral("webServiceCall"), billCallTo(portal));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !messages().isEmpty() || !textIn(action, "$log").isEmpty(); }, kComesWithinMs));
        if (whole.readable) {
            EXPECT_EQ(textIn(action, "$log"), QStringLiteral("[done]")) << messages().join(u'|').toStdString();
            EXPECT_TRUE(textIn(action, "$answer") == QString::fromLatin1(bill));
            EXPECT_TRUE(messages().isEmpty());
        } else {
            EXPECT_EQ(messages(), QStringList { NorvikRequestSender::kUnreachableMessage });
            EXPECT_TRUE(textIn(action, "$log").isEmpty());
            EXPECT_EQ(textIn(action, "$answer"), QStringLiteral("before"));
        }
        EXPECT_FALSE(ZeltoUtils::boxesShownOrDue());
        closeAlertsAndComposers();
    }
}

// "انصراف" on the box of a call whose server hangs ends the call: when the
// server comes back, its answer is dropped.
TEST_F(WebServiceTest, CancelEndsTheCallAndDropsItsAnswer)
{
    Server portal;
    Server::Response held = Server::Response::text("<r><ErrorMessage /></r>");
    held.holdAfter = 0;
    portal.setDefaultResponse(held);
    const auto action = state();
    runIn(action, QStringLiteral("webServiceCall"),
        { { "url", portal.url(QStringLiteral("/Svc.asmx")) }, { "SOAPAction", call("M") }, { "methodName", "M" },
            { "resultVariable", "$answer" }, { "resultSignalName", "done" } });
    ASSERT_TRUE(portal.waitForRequests(1));
    ASSERT_TRUE(QTest::qWaitFor([] { return ZeltoUtils::progressBox() && ZeltoUtils::progressBox()->isVisible(); }, kComesWithinMs));
    QTest::mouseClick(ZeltoUtils::progressBox()->buttonAtIndex(0), Qt::LeftButton);
    EXPECT_FALSE(ZeltoUtils::boxesShownOrDue());

    // The server comes back: the answer it sends now never arrives.
    portal.releaseHeldBodies();
    EXPECT_FALSE(QTest::qWaitFor([&] { return !textIn(action, "$log").isEmpty(); }, 1500));
    EXPECT_EQ(textIn(action, "$answer"), QStringLiteral("before"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
}

// The captcha screen's check shows the box, and stands behind it with the
// other requests the user waits on: the launch's catalogue check failing
// meanwhile leaves the box up, and the box goes with the check's answer.
TEST_F(WebServiceTest, TheCaptchaChecksBoxStandsUntilItsAnswer)
{
    const QString picture = QString::fromLatin1(QByteArray("not a picture").toBase64());
    int calls = 0;
    Server portal;
    portal.setHandler([&](const Server::Request& request) {
        if (request.path() == "/Systems/ServiceList.aspx")
            return Server::Response { 200, "OK", {}, {}, Server::Behaviour::CloseWithoutAnswer };
        if (request.path() == "/Svc.asmx")
            return Server::Response::text(++calls == 1 ? ("<r>" + kTokenNeeded + "</r>").toUtf8() : QByteArray("<r><ErrorMessage /></r>"));
        if (request.body.contains("<CheckCaptcha ")) {
            Server::Response held = Server::Response::text(
                "<CheckCaptchaResponse><CheckCaptchaResult>T</CheckCaptchaResult></CheckCaptchaResponse>");
            held.holdAfter = 0;
            return held;
        }
        return Server::Response::text(("<r><GetCaptchaResult>" + picture + "</GetCaptchaResult><CaptchaKey>k</CaptchaKey></r>").toUtf8());
    });
    MobileSettings::getInstance().setDefURL(portal.url(QStringLiteral("/Systems/ServiceList.aspx")));
    const auto action = state();
    runIn(action, QStringLiteral("webServiceCall"),
        { { "url", portal.url(QStringLiteral("/Svc.asmx")) }, { "SOAPAction", call("M") }, { "methodName", "M" },
            { "resultVariable", "$answer" }, { "resultSignalName", "done" } });
    answerCaptcha(QStringLiteral("12345"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return portal.heldBodyCount() == 1; }, kComesWithinMs));
    ASSERT_TRUE(QTest::qWaitFor([] { return ZeltoUtils::progressBox() && ZeltoUtils::progressBox()->isVisible(); }, kComesWithinMs));

    QObject home;
    QPointer<NewServices> check = NewServices::startSilentCheck(&home);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return check.isNull();
    }, kComesWithinMs));
    EXPECT_TRUE(ZeltoUtils::progressBox()->isVisible()) << "a silent failure closed the check's box";

    portal.releaseHeldBodies();
    ASSERT_TRUE(QTest::qWaitFor([&] { return textIn(action, "$log") == QStringLiteral("[done]"); }, kComesWithinMs))
        << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(ZeltoUtils::boxesShownOrDue());
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
}

// A parameter value with characters XML cannot carry reaches the server as
// a readable envelope without them; a parameter name that is not an XML
// name fails the command with the processing message and sends nothing.
TEST_F(WebServiceTest, TheEnvelopeIsAlwaysWellFormed)
{
    const auto action = state({ { "BillId", QStringLiteral("11\u000111") + QChar(0xFFFF) + QChar(0xDC00) + QStringLiteral("111111") } });
    runIn(action, QStringLiteral("webServiceCall"),
        { { "url", server->url(QStringLiteral("/MobileService.asmx")) }, { "SOAPAction", call("GetBillInfo") },
            { "methodName", "GetBillInfo" }, { "resultVariable", "$answer" }, { "resultSignalName", "done" }, { "ds", "$ds" } });
    ASSERT_TRUE(waitForCaptchaScreen());
    answerCaptcha(currentCode());
    ASSERT_TRUE(QTest::qWaitFor([&] { return textIn(action, "$log") == QStringLiteral("[done]"); }, kComesWithinMs))
        << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(textIn(action, "$answer").contains(QStringLiteral("<Summary>قبض آب"))) << textIn(action, "$answer").toStdString();

    Server portal;
    const auto bad = state({ { "Bill Id", "1" } });
    runIn(bad, QStringLiteral("webServiceCall"),
        { { "url", portal.url(QStringLiteral("/Svc.asmx")) }, { "SOAPAction", call("M") }, { "methodName", "M" },
            { "resultVariable", "$answer" }, { "resultSignalName", "done" }, { "ds", "$ds" } });
    EXPECT_EQ(failureMessages(), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(portal.requestCount(), 0);
}

// A request of the captcha's that the server fails is never the call's
// result, whichever client asked and whatever page comes with the error: the
// call ends there, told as the server's error (its own message when the
// answer carries one) or as a failed connection, sets nothing, raises no
// signal, shows no screen and leaves no box. Program type 1 asks for its
// picture first, so its call is never sent; type 0's call was refused for
// want of a token, and what it stored then stays where its captcha's picture
// failed; where its check failed, what the picture stored stays.
TEST_F(WebServiceTest, ACaptchaRequestThatFailsIsNeverTheCallsResult)
{
    const QString refusal = "<r>" + kTokenNeeded + "</r>";
    // As the client stores it, its yeh made Arabic.
    const QString storedRefusal = QString(refusal).replace(QChar(0x06CC), QChar(0x064A));
    const auto failing = [](int status, const QByteArray& body) { return Server::Response::text(body, status, "text/html"); };
    Server::Response cut = Server::Response::text(QByteArray(4000, 'x'));
    cut.cutAfter = 100;
    Server::Response early = Server::Response::text("<r><GetCaptchaResult>cA==</GetCaptchaResult><CaptchaKey>k</CaptchaKey></r>");
    early.interimHeads = { "103 Early Hints" };
    early.answerAfterInterimMs = 50;
    const struct {
        const char* name;
        Server::Response captchaAnswer;
        QString message;
    } answers[] = {
        { "503 with an HTML page", failing(503, "<html><body>Service Unavailable</body></html>"),
            Corvel0WebRequestManager::kServerErrorMessage },
        { "500 with the server's message",
            failing(500, QStringLiteral("<r><ErrorMessage>سرویس در دسترس نیست</ErrorMessage></r>").toUtf8()),
            QStringLiteral("سرویس در دسترس نیست") },
        { "404 without a body", failing(404, ""), Corvel0WebRequestManager::kServerErrorMessage },
        { "302 without a place to go", failing(302, "<r><ErrorMessage /></r>"), Corvel0WebRequestManager::kServerErrorMessage },
        { "cut short", cut, NorvikRequestSender::kUnreachableMessage },
        { "closed without an answer", [] {
             Server::Response closed;
             closed.behaviour = Server::Behaviour::CloseWithoutAnswer;
             return closed;
         }(), NorvikRequestSender::kUnreachableMessage },
        { "an informational head first", early, NorvikRequestSender::kUnreachableMessage },
    };
    // Type 1 asks for its picture before its call; type 0 sends its call
    // first, and its captcha's picture, or, once the code is typed, its check,
    // meets the failure.
    enum class Failing { Type1Picture, Type0Picture, Type0Check };
    for (const Failing failing : { Failing::Type1Picture, Failing::Type0Picture, Failing::Type0Check }) {
        for (const auto& a : answers) {
            const bool type1 = failing == Failing::Type1Picture;
            const bool check = failing == Failing::Type0Check;
            SCOPED_TRACE(std::string(a.name) + (type1 ? ", type 1's picture" : check ? ", type 0's check" : ", type 0's picture"));
            Server portal(Server::Threading::OwnThread);
            const QByteArray picture = "<r><GetCaptchaResult>cA==</GetCaptchaResult><CaptchaKey>k</CaptchaKey></r>";
            const Server::Response captchaAnswer = a.captchaAnswer;
            portal.setHandler([&refusal, picture, captchaAnswer, check](const Server::Request& request) {
                if (request.path() == "/Svc.asmx")
                    return Server::Response::text(refusal.toUtf8());
                if (check && !request.body.contains("<CheckCaptcha "))
                    return Server::Response::text(picture);
                return captchaAnswer;
            });
            MobileSettings::getInstance().setDefURL(portal.url(QStringLiteral("/Systems/ServiceList.aspx")));
            MobileSettings::getInstance().setProgramType(type1 ? MobileSettings::PROGRAM_BRINDLE1 : MobileSettings::PROGRAM_BRINDLE0);
            const auto action = state();
            runIn(action, QStringLiteral("webServiceCall"),
                { { "url", portal.url(QStringLiteral("/Svc.asmx")) }, { "SOAPAction", call("M") }, { "methodName", "M" },
                    { "resultVariable", "$answer" }, { "resultSignalName", "done" },
                    { "captchaUrl", portal.url(QStringLiteral("/MobileService.asmx")) },
                    { "captchaSoap", call("GetCaptcha") }, { "getCaptchaMethod", "GetCaptcha" },
                    { "checkCaptchaMethod", "CheckCaptcha" } });
            if (check)
                answerCaptcha(QStringLiteral("12345"));
            ASSERT_TRUE(QTest::qWaitFor([&] {
                return NorvikRequestSender::underway() == 0 && (!messages().isEmpty() || !textIn(action, "$log").isEmpty());
            }, kComesWithinMs));
            QCoreApplication::processEvents();
            EXPECT_EQ(messages(), QStringList { a.message });
            EXPECT_EQ(textIn(action, "$log"), QStringLiteral(""));
            // A failed check sets nothing: the variable keeps what the picture before it stored.
            EXPECT_EQ(textIn(action, "$answer"), type1 ? QStringLiteral("before") : check ? QString::fromLatin1(picture) : storedRefusal);
            EXPECT_EQ(captchaScreens(), 0);
            EXPECT_FALSE(ZeltoUtils::boxesShownOrDue());
            QList<QByteArray> paths;
            for (const Server::Request& request : portal.requests())
                paths << request.path();
            QList<QByteArray> expected { "/MobileService.asmx" };
            if (!type1)
                expected.prepend("/Svc.asmx");
            if (check)
                expected.append("/MobileService.asmx");
            EXPECT_EQ(paths, expected);
            closeAlertsAndComposers();
            flushDeletes();
        }
    }
}
