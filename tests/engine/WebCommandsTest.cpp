// The three web commands run by real workflow states against a real HTTP
// server: the request each command becomes, what each kind of answer does to
// the result variable, the result signal, the alerts and the boxes, and when
// image and text answers arrive against the commands that follow them.
#include "WebTestFixture.h"

#include "engine/NorvikWebRequestHook.h"
#include "engine/NorvikWebRequestManager.h"
#include "engine/NorvikModuleRuntime.h"
#include "engine/NorvikWorkflowAction.h"
#include "engine/NorvikXMLUtils.h"
#include "engine/ZezoruZoradaWorkflowEngine.h"
#include "foundation/MobileServiceItem.h"
#include "platform/ImageDecoder.h"
#include "support/CompressedCuts.h"
#include "support/RisingCount.h"
#include "support/Waits.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>
#include <QXmlStreamReader>

namespace {

using Server = LoopbackHttpServer;

const QString kNoAccess = QStringLiteral("اخطار|عدم دسترسي به سرويس|بازگشت");
const QString kServerError = QStringLiteral("اخطار|بروز خطای داخلی سرور|بازگشت");
const QString kUnreachable = QStringLiteral("اخطار|") + NorvikRequestSender::kUnreachableMessage + QStringLiteral("|بازگشت");
const QString kProcessingFailure = QStringLiteral("|خطا در پردازش |تایید");

// A state with the variables $answer, $img, $log and $v, whose entry list is
// `commands` and whose signals "done" and "picture" append to $log.
QString stateText(const QString& commands)
{
    return QStringLiteral(
        "<action stateId='0'>"
        "<vars><var name='$answer' type='string'/><var name='$img' type='image'/>"
        "<var name='$log' type='string'/><var name='$v' type='string'/></vars>"
        "<doCommand>%1</doCommand>"
        "<onSignals>"
        "<signal name='done'><doCommand><setStringValue variable='$log'>"
        "<p value='$log'/><p value='[done]'/></setStringValue></doCommand></signal>"
        "<signal name='picture'><doCommand><setStringValue variable='$log'>"
        "<p value='$log'/><p value='[picture]'/></setStringValue></doCommand></signal>"
        "</onSignals></action>")
        .arg(commands);
}

QString appendToLog(const QString& mark)
{
    return QStringLiteral("<setStringValue variable='$log'><p value='$log'/><p value='%1'/></setStringValue>").arg(mark);
}

QString xmlAttribute(const QString& text)
{
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&apos;"));
}

// A photo of noise, as JPEG bytes: a cut one still decodes, grey below the cut.
QByteArray noisyJpeg()
{
    QImage image(160, 120, QImage::Format_RGB32);
    quint32 state = 3;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            state = state * 1103515245u + 12345u;
            image.setPixel(x, y, state >> 8);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

Server::Response redirectTo(const QByteArray& path)
{
    Server::Response moved = Server::Response::text("", 302);
    moved.headers.append({ QByteArray("Location"), path });
    return moved;
}

class WebCommandsTest : public WebTestFixture {
protected:
    void SetUp() override
    {
        WebTestFixture::SetUp();
        NorvikWebRequestHook::install();
    }

    // Enters the state and runs its entry list; `before` fills variables first.
    std::shared_ptr<NorvikWorkflowAction> run(const QString& commands,
        const std::function<void(NorvikWorkflowAction&)>& before = {})
    {
        const XmlNodePtr element = NorvikXMLUtils::parseXMLFromString(stateText(commands));
        EXPECT_TRUE(element);
        state = NorvikWorkflowAction::create(0, element, nullptr, NorvikModuleRuntime::runOf(&item));
        if (before)
            before(*state);
        state->run();
        return state;
    }

    QString variable(const QString& name) const
    {
        return state->getLocalVariableProvidor()->getVariable(name)->getStringValue();
    }

    void setVariable(NorvikWorkflowAction& action, const QString& name, const QString& text)
    {
        action.getLocalVariableProvidor()->getVariable(name)->setStringValue(text);
    }

    QString url(const QString& pathAndQuery) const { return xmlAttribute(server.url(pathAndQuery)); }

    // A webRequestCall of the URL with the method and the parameters (name, value).
    QString webRequest(const QString& pathAndQuery, const QString& method,
        const QList<QPair<QString, QString>>& params = {}, const QString& signal = QStringLiteral("done")) const
    {
        QString text = QStringLiteral("<webRequestCall url='%1' resultVariable='$answer' resultSignalName='%2'%3>")
                           .arg(url(pathAndQuery), signal,
                               method.isNull() ? QString() : QStringLiteral(" method='%1'").arg(method));
        if (!params.isEmpty()) {
            text += QStringLiteral("<outputParams>");
            for (const auto& [name, value] : params)
                text += QStringLiteral("<param name='%1' value='%2'/>").arg(xmlAttribute(name), xmlAttribute(value));
            text += QStringLiteral("</outputParams>");
        }
        return text + QStringLiteral("</webRequestCall>");
    }

    static void showBoxesFirst()
    {
        ZeltoUtils::showProgressBar();
        ASSERT_TRUE(waitForBoxes());
    }

    Server server { Server::Threading::OwnThread };
    MobileServiceItem item;
    std::shared_ptr<NorvikWorkflowAction> state;
};

TEST_F(WebCommandsTest, WebRequestCallsBecomeTheirRequests)
{
    struct Case {
        const char* name;
        QString commands;
        QByteArray method;
        QByteArray target;
        QByteArray body;
    };
    const QString persian = QStringLiteral("سلام دنیا");
    const QByteArray persianEncoded = "%D8%B3%D9%84%D8%A7%D9%85+%D8%AF%D9%86%DB%8C%D8%A7";
    const Case cases[] = {
        { "post in lower case is a GET", webRequest("/w", "post", { { "a", "1" } }), "GET", "/w?a=1", "" },
        { "POST without parameters is a GET", webRequest("/w", "POST"), "GET", "/w", "" },
        { "POST with parameters is a form", webRequest("/w", "POST", { { "a", "1" }, { "b", "" } }), "POST", "/w",
            "a=1&b=" },
        { "no method is a GET", webRequest("/w", QString(), { { "a", "1" }, { "b", "" } }), "GET", "/w?a=1&b=", "" },
        { "a query in the URL", webRequest("/w?k=2", QString(), { { "a", "1" } }), "GET", "/w?k=2&a=1", "" },
        { "values are form-encoded", webRequest("/w", "POST", { { "q", "$v" }, { "x&y", "1=2&3" } }), "POST", "/w",
            "q=" + persianEncoded + "&x%26y=1%3D2%263" },
        { "in a query too", webRequest("/w", QString(), { { "q", "$v" } }), "GET", "/w?q=" + persianEncoded, "" },
        { "apostrophes stay for the body rewrite", webRequest("/w", "POST", { { "v", "it's" } }), "POST", "/w",
            "v=it\"s" },
        { "a query keeps its apostrophe", webRequest("/w", QString(), { { "v", "it's" } }), "GET", "/w?v=it's", "" },
    };
    server.setDefaultResponse(Server::Response::text("ok"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = server.requestCount();
        run(c.commands, [&](NorvikWorkflowAction& action) { setVariable(action, "$v", persian); });
        ASSERT_TRUE(server.waitForRequests(before + 1));
        const Server::Request request = server.lastRequest();
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.target, c.target);
        EXPECT_EQ(request.body, c.body);
        ASSERT_TRUE(QTest::qWaitFor([&] { return variable("$log") == u"[done]"; }, kComesWithinMs));
    }
}

TEST_F(WebCommandsTest, AFileUploadSendsNothing)
{
    server.setDefaultResponse(Server::Response::text("ok"));
    run("<webRequestCall url='" + url("/upload") + "' resultVariable='$answer' resultSignalName='done'>"
        "<fileUpload/></webRequestCall>"
        "<webRequestCall url='" + url("/multipart") + "' method='POST_MULTIPART' resultSignalName='done'/>"
        + webRequest("/after", QString()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return variable("$log") == u"[done]"; }, kComesWithinMs));
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_EQ(server.lastRequest().target, "/after");
}

TEST_F(WebCommandsTest, WebServiceCallSendsASoapEnvelope)
{
    server.setDefaultResponse(Server::Response::text("<r/>", 200, "text/xml; charset=utf-8"));
    run("<webServiceCall url='" + url("/service.asmx") + "' methodName='GetItems' SOAPAction='http://tempuri.org/GetItems'"
        " resultVariable='$answer' resultSignalName='done'><outputParams>"
        "<param name='id' value='5'/><param name='q' value='$v'/><param name='empty'/>"
        "</outputParams></webServiceCall>",
        [&](NorvikWorkflowAction& action) { setVariable(action, "$v", QStringLiteral("a <b> & 'c' \"d\" ی")); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return variable("$log") == u"[done]"; }, kComesWithinMs));

    const QString envelope = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
        "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
        " xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\""
        " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
        "<SOAP-ENV:Body><GetItems xmlns=\"http://tempuri.org/\">"
        "<id>5</id><q>a &lt;b&gt; &amp; \"c\" \"d\" ی</q><empty></empty>"
        "</GetItems></SOAP-ENV:Body></SOAP-ENV:Envelope>");
    const Server::Request request = server.lastRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/service.asmx");
    EXPECT_EQ(QString::fromUtf8(request.body), envelope);
    EXPECT_EQ(request.header("Content-Type"), "text/xml; charset=utf-8");
    EXPECT_EQ(request.header("Content-Length"), QByteArray::number(envelope.toUtf8().size()));
    EXPECT_EQ(request.headerCount("SOAPAction"), 0);
    EXPECT_EQ(variable("$answer"), QStringLiteral("<r/>"));
}

struct AnswerCase {
    const char* name;
    Server::Response response;
    bool refused;
    QString answer;       // the result variable afterwards
    QString log;          // "[done]" when the signal ran
    QStringList alerts;
};

TEST_F(WebCommandsTest, EachKindOfAnswerHasItsEffect)
{
    NorvikRequestSender::setDefaultTimeoutMs(300);
    NorvikRequestSender::setResponseSizeLimit(1000);
    Server::Response silent;
    silent.behaviour = Server::Behaviour::NeverAnswer;
    const QString fault = QStringLiteral("<soap:Fault><faultstring>بد</faultstring></soap:Fault>");
    const AnswerCase cases[] = {
        { "a usable answer", Server::Response::text("پاسخ"), false, QStringLiteral("پاسخ"), "[done]", {} },
        { "a fault with status 500", Server::Response::text(fault.toUtf8(), 500), false, fault, "[done]", {} },
        { "INVALID", Server::Response::text("INVALID"), false, "before", "", { kNoAccess } },
        { "the empty answer", Server::Response::text(""), false, "before", "", { kServerError } },
        { "not UTF-8", Server::Response::bytes("\xff\xfe\xfd", "text/plain"), false, "before", "", { kServerError } },
        { "refused", Server::Response::text("x"), true, "before", "", { kUnreachable } },
        { "a server that never answers", silent, false, "before", "", { kUnreachable } },
        { "past the size limit", Server::Response::text(QByteArray(1001, 'a')), false, "before", "", { kUnreachable } },
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        server.setDefaultResponse(c.response);
        showBoxesFirst();
        const QString target = c.refused ? xmlAttribute(Server::refusingUrl("/a")) : url("/a");
        run("<webRequestCall url='" + target + "' resultVariable='$answer' resultSignalName='done'/>",
            [&](NorvikWorkflowAction& action) { setVariable(action, "$answer", "before"); });
        // Each case ends visibly: the signal ran, an alert came, or the boxes closed.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !variable("$log").isEmpty() || !alertTexts().isEmpty() || !boxesShown(); }, kComesWithinMs));
        EXPECT_EQ(variable("$answer"), c.answer);
        EXPECT_EQ(variable("$log"), c.log);
        EXPECT_EQ(alertTexts(), c.alerts);
        // Whatever came, the request's boxes are closed and stay so.
        EXPECT_FALSE(ZeltoUtils::boxesShownOrDue());
        dismissAlerts();
    }
}

// The boxes' cancel button ends a call whose server hangs: the answer that
// comes once the server is back is dropped, nothing is stored, no signal
// runs, and nothing is said. The same with the wait box in the progress
// box's place.
TEST_F(WebCommandsTest, CancelEndsTheCallAndDropsItsAnswer)
{
    Server::Response held = Server::Response::text("<r>late</r>", 200, "text/xml; charset=utf-8");
    held.holdAfter = 0;
    server.setResponse("/hung.asmx", held);
    for (const bool progressBox : { true, false }) {
        SCOPED_TRACE(progressBox ? "progress box" : "wait box");
        MobileSettings::getInstance().setShowProgressBar(progressBox ? 1 : 0);
        const int before = server.requestCount();
        const auto cancelled = run("<webServiceCall url='" + url("/hung.asmx") + "' methodName='Get'"
            " resultVariable='$answer' resultSignalName='done'/>",
            [&](NorvikWorkflowAction& action) { setVariable(action, "$answer", "before"); });
        ASSERT_TRUE(server.waitForRequests(before + 1));
        ASSERT_TRUE(waitForBoxes());
        AlertView* box = progressBox ? ZeltoUtils::progressBox() : ZeltoUtils::waitBox();
        ASSERT_TRUE(isShown(box));
        QTest::mouseClick(box->buttonAtIndex(0), Qt::LeftButton);
        EXPECT_FALSE(ZeltoUtils::boxesShownOrDue());

        // The server comes back: the answer it sends now never arrives.
        server.releaseHeldBodies();
        const auto text = [&](const char* name) { return cancelled->getLocalVariableProvidor()->getVariable(name)->getStringValue(); };
        EXPECT_FALSE(QTest::qWaitFor([&] { return !text("$log").isEmpty(); }, 1500));
        EXPECT_EQ(text("$answer"), QStringLiteral("before"));
        EXPECT_EQ(text("$log"), QString());
        EXPECT_TRUE(alertTexts().isEmpty());
    }
}

// A value's characters that XML 1.0 cannot carry are dropped from the
// envelope, which the server can then read, and the others arrive as they
// were, carriage returns included; a method or parameter name that is not an
// XML name fails the command with the processing message and sends nothing.
TEST_F(WebCommandsTest, TheSoapEnvelopeIsAlwaysWellFormed)
{
    server.setDefaultResponse(Server::Response::text("<r/>", 200, "text/xml; charset=utf-8"));
    struct Case {
        const char* name;
        QString value;
        QString sent;
    };
    const Case cases[] = {
        { "controls", QStringLiteral("a\u0001b\u0008c\u000Bd\u000Ce\u001Ff\u0000g"), QStringLiteral("abcdefg") },
        { "tab and line ends stay", QStringLiteral("a\tb\nc"), QStringLiteral("a\tb\nc") },
        { "carriage returns arrive as sent", QStringLiteral("a\r\nb\rc\r"), QStringLiteral("a\r\nb\rc\r") },
        { "non-characters", QStringLiteral("x") + QChar(0xFFFE) + QChar(0xFFFF) + QStringLiteral("y"), QStringLiteral("xy") },
        { "lone surrogates", QChar(0xD800) + QStringLiteral("ش") + QChar(0xDC00), QStringLiteral("ش") },
        { "a surrogate pair stays", QString::fromUcs4(U"\U0001F600 ی"), QString::fromUcs4(U"\U0001F600 ی") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = server.requestCount();
        run("<webServiceCall url='" + url("/s.asmx") + "' methodName='Get' resultVariable='$answer' resultSignalName='done'>"
            "<outputParams><param name='q' value='$v'/></outputParams></webServiceCall>",
            [&](NorvikWorkflowAction& action) { setVariable(action, "$v", c.value); });
        ASSERT_TRUE(server.waitForRequests(before + 1));
        QXmlStreamReader reader(server.lastRequest().body);
        QString sent;
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"q")
                sent = reader.readElementText();
        }
        EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
        EXPECT_EQ(sent, c.sent);
        ASSERT_TRUE(QTest::qWaitFor([&] { return variable("$log") == u"[done]"; }, kComesWithinMs));
    }

    const QString badNames[] = { QStringLiteral("1st"), QStringLiteral("a b"), QStringLiteral("a<b"), QStringLiteral("x:y"),
        QStringLiteral(""), QStringLiteral("-a"), QStringLiteral("Get Items") };
    const int before = server.requestCount();
    const auto call = [&](const QString& method, const QString& parameter) {
        return "<webServiceCall url='" + url("/s.asmx") + "'" + method + " resultVariable='$answer' resultSignalName='done'>"
            "<outputParams><param name='" + xmlAttribute(parameter) + "' value='1'/></outputParams></webServiceCall>";
    };
    for (const QString& name : badNames) {
        SCOPED_TRACE(name.toStdString());
        const QString commands[] = {
            call(QStringLiteral(" methodName='Get'"), name),
            call(" methodName='" + xmlAttribute(name) + "'", QStringLiteral("q")),
        };
        for (const QString& command : commands) {
            run(command + appendToLog("[after]"));
            EXPECT_EQ(alertTexts(), QStringList { kProcessingFailure });
            EXPECT_EQ(variable("$log"), QString()) << "the list ends at the failed command";
            dismissAlerts();
        }
    }
    // A call without a method name has none to send.
    run(call(QString(), QStringLiteral("q")) + appendToLog("[after]"));
    EXPECT_EQ(alertTexts(), QStringList { kProcessingFailure });
    dismissAlerts();
    QCoreApplication::processEvents();
    EXPECT_EQ(server.requestCount(), before);
    EXPECT_TRUE(NorvikWebRequestManager::isXmlName(QStringLiteral("نام_۱")));
}

TEST_F(WebCommandsTest, InvalidAndEmptyAnswersCloseTheWaitBox)
{
    useWaitBoxOnly();
    for (const QByteArray& body : { QByteArray("invalid"), QByteArray() }) {
        SCOPED_TRACE(body.toStdString());
        server.setDefaultResponse(Server::Response::text(body));
        showBoxesFirst();
        run(webRequest("/a", QString()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !alertTexts().isEmpty(); }, kComesWithinMs));
        EXPECT_FALSE(boxesShown());
        dismissAlerts();
    }
}

TEST_F(WebCommandsTest, AnImageAnswerComesBeforeTheNextCommandAndATextAnswerAfterTheList)
{
    server.setResponse("/img", Server::Response::bytes(pngBytes(4, 3), "image/png"));
    server.setResponse("/text", Server::Response::text("words"));
    run(appendToLog("[start]") + webRequest("/text", QString())
        + "<webRequestImageCall url='" + url("/img") + "' resultVariable='$img' resultSignalName='picture'/>"
        + appendToLog("[after]"),
        [&](NorvikWorkflowAction& action) { setVariable(action, "$img", "as set"); });
    EXPECT_EQ(variable("$log"), QStringLiteral("[start][picture][after]"));
    EXPECT_EQ(state->getLocalVariableProvidor()->getVariable("$img")->getImageValue().size(), QSize(4, 3));
    EXPECT_EQ(variable("$img"), QStringLiteral("as set")) << "only the picture is set, not the text";
    ASSERT_TRUE(QTest::qWaitFor([&] { return variable("$log").endsWith(u"[done]"); }, kComesWithinMs));
    EXPECT_EQ(variable("$log"), QStringLiteral("[start][picture][after][done]"));
    EXPECT_EQ(variable("$answer"), QStringLiteral("words"));
}

TEST_F(WebCommandsTest, AFailedImageFetchSetsNothingAndRaisesNoSignal)
{
    server.setDefaultResponse(Server::Response::text("missing", 404));
    showBoxesFirst();
    run("<webRequestImageCall url='" + url("/nothing") + "' method='POST' resultVariable='$img' resultSignalName='picture'>"
        "<outputParams><param name='size' value='big'/></outputParams></webRequestImageCall>" + appendToLog("[after]"),
        [&](NorvikWorkflowAction& action) { setVariable(action, "$img", "untouched"); });
    EXPECT_EQ(variable("$log"), QStringLiteral("[after]"));
    EXPECT_EQ(variable("$img"), QStringLiteral("untouched"));
    EXPECT_EQ(server.lastRequest().target, "/nothing?size=big");  // a fetch, whatever the method
    EXPECT_FALSE(boxesShown());
}

// A compressed answer cut short is a failed connection, as a cut plain one
// is, whether the server gzips when the request allows it or whatever it
// asks, and so is a plain one labelled "none", after a redirect too: the
// user hears that the server could not be reached, the result variable keeps
// its value and no signal runs. A cut picture is no picture: nothing is set
// and no signal runs.
TEST_F(WebCommandsTest, ACutCompressedAnswerIsAFailedConnection)
{
    const Server::Response text = Server::Response::text(CompressedCut::letters(20000));
    const Server::Response photo = Server::Response::bytes(noisyJpeg(), "image/jpeg");
    server.setResponse("/moved", redirectTo("/cut"));
    server.setResponse("/moved-photo", redirectTo("/photo"));
    for (const CompressedCut& cut : CompressedCut::all()) {
        server.setResponse("/cut", cut.cut(text));
        server.setResponse("/photo", cut.cut(photo));
        for (const QString& start : { QStringLiteral("/cut"), QStringLiteral("/moved") }) {
            SCOPED_TRACE(cut.name() + ", text asked at " + start.toStdString());
            run(webRequest(start, QString()), [&](NorvikWorkflowAction& action) { setVariable(action, "$answer", "before"); });
            ASSERT_TRUE(QTest::qWaitFor([&] { return !alertTexts().isEmpty() || !variable("$log").isEmpty(); }, kComesWithinMs));
            EXPECT_EQ(alertTexts(), QStringList { kUnreachable });
            EXPECT_EQ(variable("$answer"), QStringLiteral("before"));
            EXPECT_EQ(variable("$log"), QString());
            EXPECT_FALSE(ZeltoUtils::boxesShownOrDue());
            dismissAlerts();
        }
        for (const QString& start : { QStringLiteral("/photo"), QStringLiteral("/moved-photo") }) {
            SCOPED_TRACE(cut.name() + ", picture asked at " + start.toStdString());
            run("<webRequestImageCall url='" + url(start) + "' resultVariable='$img' resultSignalName='picture'/>"
                + appendToLog("[after]"));
            EXPECT_EQ(variable("$log"), QStringLiteral("[after]"));
            EXPECT_TRUE(state->getLocalVariableProvidor()->getVariable("$img")->getImageValue().isNull());
        }
    }
}

// Whole compressed answers arrive readable, with their length or chunked,
// from a server that gzips whatever the request asks as from one that gzips
// only when allowed: the text as it was written, the picture as it was
// drawn. Every request asks for the answer uncompressed.
TEST_F(WebCommandsTest, AWholeCompressedAnswerArrivesReadable)
{
    const QByteArray letters = CompressedCut::letters(20000);
    const QByteArray jpeg = noisyJpeg();
    for (const Server::Behaviour framing : { Server::Behaviour::Answer, Server::Behaviour::AnswerChunked }) {
        for (const Server::Compression compression : { Server::Compression::Always, Server::Compression::WhenAllowed }) {
            SCOPED_TRACE(std::string(framing == Server::Behaviour::Answer ? "with its length" : "chunked")
                + (compression == Server::Compression::Always ? ", gzipped whatever was asked" : ", gzipped when allowed"));
            Server::Response text = Server::Response::text(letters);
            Server::Response photo = Server::Response::bytes(jpeg, "image/jpeg");
            for (Server::Response* response : { &text, &photo }) {
                response->behaviour = framing;
                response->compression = compression;
            }
            server.setResponse("/text", text);
            server.setResponse("/photo", photo);
            server.clearRequests();
            run(webRequest("/text", QString()) + "<webRequestImageCall url='" + url("/photo")
                + "' resultVariable='$img' resultSignalName='picture'/>");
            ASSERT_TRUE(QTest::qWaitFor([&] { return variable("$log") == u"[picture][done]"; }, kComesWithinMs))
                << variable("$log").toStdString() << " " << alertTexts().join(u'|').toStdString();
            EXPECT_TRUE(variable("$answer") == QString::fromLatin1(letters));
            const QImage picture = state->getLocalVariableProvidor()->getVariable("$img")->getImageValue();
            EXPECT_EQ(picture.size(), QSize(160, 120));
            EXPECT_EQ(picture.pixelColor(0, 0), ImageDecoder::fromData(jpeg).pixelColor(0, 0));
            for (const Server::Request& request : server.requests())
                EXPECT_EQ(request.header("Accept-Encoding"), "identity") << request.target.toStdString();
        }
    }
}

// A whole text answer and a whole picture are read as the server meant them
// or fail as a failed connection (WholeAnswer): where the label names no
// coding (in any case, or beside gzip in a list) the text arrives as it was
// written and the picture as it was drawn; where it names a compression the
// app does not decode, where the coded stream stops short of its end though
// the body came whole, and after an informational head (103 Early Hints),
// the user hears that the server could not be reached, the variable keeps
// its value, and the picture is no picture.
TEST_F(WebCommandsTest, EachContentEncodingLabelIsReadOrAFailedConnection)
{
    const QByteArray letters = CompressedCut::letters(20000);
    const QByteArray jpeg = noisyJpeg();
    for (const WholeAnswer& whole : WholeAnswer::all()) {
        SCOPED_TRACE(whole.name());
        server.setResponse("/text", whole.sent(Server::Response::text(letters)));
        server.setResponse("/photo", whole.sent(Server::Response::bytes(jpeg, "image/jpeg")));
        run(webRequest("/text", QString()) + "<webRequestImageCall url='" + url("/photo")
                + "' resultVariable='$img' resultSignalName='picture'/>",
            [&](NorvikWorkflowAction& action) { setVariable(action, "$answer", "before"); });
        const QImage picture = state->getLocalVariableProvidor()->getVariable("$img")->getImageValue();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !alertTexts().isEmpty() || variable("$log").endsWith(u"[done]"); }, kComesWithinMs));
        if (whole.readable) {
            EXPECT_EQ(variable("$log"), QStringLiteral("[picture][done]")) << alertTexts().join(u'|').toStdString();
            EXPECT_TRUE(variable("$answer") == QString::fromLatin1(letters));
            EXPECT_TRUE(picture == ImageDecoder::fromData(jpeg));
        } else {
            EXPECT_EQ(alertTexts(), QStringList { kUnreachable });
            EXPECT_EQ(variable("$answer"), QStringLiteral("before"));
            EXPECT_EQ(variable("$log"), QString());
            EXPECT_TRUE(picture.isNull());
            dismissAlerts();
        }
    }
}

// A gzip answer that inflates like a bomb is refused as Qt's own decoder
// refused it, though it stays far under the answer's size limit: 16 MiB of
// one letter, past the check's threshold at a ratio of about a thousand, is
// a failed connection.
TEST_F(WebCommandsTest, AnAnswerThatInflatesLikeABombIsAFailedConnection)
{
    Server::Response bomb = Server::Response::text(QByteArray(16 * 1024 * 1024, 'a'));
    bomb.compression = Server::Compression::Always;
    server.setResponse("/bomb", bomb);
    ASSERT_LT(bomb.body.size(), NorvikRequestSender::responseSizeLimit());
    run(webRequest("/bomb", QString()), [&](NorvikWorkflowAction& action) { setVariable(action, "$answer", "before"); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alertTexts().isEmpty() || !variable("$log").isEmpty(); }, kComesWithinMs));
    EXPECT_EQ(alertTexts(), QStringList { kUnreachable });
    EXPECT_EQ(variable("$answer"), QStringLiteral("before"));
    EXPECT_EQ(variable("$log"), QString());
}

TEST_F(WebCommandsTest, AnAnswerWithoutItsVariableStillRaisesTheSignal)
{
    server.setDefaultResponse(Server::Response::text("kept nowhere"));
    run("<webRequestCall url='" + url("/a") + "' resultVariable='$missing' resultSignalName='done'/>"
        + "<webRequestCall url='" + url("/b") + "' resultSignalName='done'/>");
    ASSERT_TRUE(QTest::qWaitFor([&] { return variable("$log") == u"[done][done]"; }, kComesWithinMs));
    EXPECT_TRUE(variable("$answer").isNull());
}

TEST_F(WebCommandsTest, AServiceChainsGetPostAndSoapCalls)
{
    server.setHandler([](const Server::Request& request) {
        if (request.path() == "/lookup")
            return Server::Response::text("42");
        if (request.path() == "/order")
            return Server::Response::text("ticket-" + request.body.mid(request.body.indexOf('=') + 1));
        return Server::Response::text("<Result>confirmed</Result>", 200, "text/xml; charset=utf-8");
    });
    const QString workflow = QStringLiteral(
        "<workflow><globalVars/><workflowActions>"
        "<action stateId='0'>"
        "<vars><var name='$id' type='string'/><var name='$ticket' type='string'/><var name='$result' type='string'/></vars>"
        "<doCommand><webRequestCall url='%1' resultVariable='$id' resultSignalName='found'>"
        "<outputParams><param name='city' value='تهران'/></outputParams></webRequestCall></doCommand>"
        "<onSignals>"
        "<signal name='found'><doCommand><webRequestCall url='%2' method='POST' resultVariable='$ticket'"
        " resultSignalName='ordered'><outputParams><param name='id' value='$id'/></outputParams></webRequestCall>"
        "</doCommand></signal>"
        "<signal name='ordered'><doCommand><webServiceCall url='%3' methodName='Confirm' resultVariable='$result'"
        " resultSignalName='confirmed'><outputParams><param name='ticket' value='$ticket'/></outputParams>"
        "</webServiceCall></doCommand></signal>"
        "</onSignals></action></workflowActions></workflow>")
        .arg(url("/lookup"), url("/order"), url("/confirm.asmx"));
    auto engine = ZezoruZoradaWorkflowEngine::createInstance(workflow, &item);
    state = engine->runState(0, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !variable("$result").isNull(); }, kComesWithinMs));
    EXPECT_EQ(variable("$id"), QStringLiteral("42"));
    EXPECT_EQ(variable("$ticket"), QStringLiteral("ticket-42"));
    EXPECT_EQ(variable("$result"), QStringLiteral("<Result>confirmed</Result>"));

    const QList<Server::Request> requests = server.requests();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0].method + ' ' + requests[0].target, "GET /lookup?city=%D8%AA%D9%87%D8%B1%D8%A7%D9%86");
    EXPECT_EQ(requests[1].method + ' ' + requests[1].body, "POST id=42");
    EXPECT_EQ(requests[2].method, "POST");
    EXPECT_TRUE(requests[2].body.contains("<Confirm xmlns=\"http://tempuri.org/\"><ticket>ticket-42</ticket></Confirm>"));
}

// A service that sends four web requests one after another, each from the
// signal of the answer before, against a server that answers each half a
// second after it came: on program type 0 the box is up a second after the
// first was sent, though none lasts a second, and it stands to the last
// answer. (The server answers on the test's loop, as the box's delay runs.)
TEST_F(WebCommandsTest, RequestsSentOneFromAnothersAnswerShareOneBox)
{
    MobileSettings::getInstance().setProgramType(MobileSettings::PROGRAM_BRINDLE0);
    Server near;
    const auto boxUp = [] { return isShown(ZeltoUtils::progressBox()); };
    // Whether the box stood as each request came.
    QList<bool> upAtRequest;
    near.setHandler([&](const Server::Request&) {
        upAtRequest << boxUp();
        Server::Response answer = Server::Response::text("ok");
        answer.delayMs = 500;
        return answer;
    });
    QString handlers;
    const QStringList names = { "one", "two", "three" };
    for (int step = 0; step < names.size(); ++step) {
        handlers += QStringLiteral("<signal name='%1'><doCommand><webRequestCall url='%2' resultVariable='$answer'"
                                  " resultSignalName='%3'/></doCommand></signal>")
                       .arg(names[step], xmlAttribute(near.url(QStringLiteral("/%1").arg(step + 2))),
                           step + 1 < names.size() ? names[step + 1] : QStringLiteral("done"));
    }
    const QString workflow = QStringLiteral(
        "<workflow><globalVars/><workflowActions><action stateId='0'>"
        "<vars><var name='$answer' type='string'/><var name='$log' type='string'/></vars>"
        "<doCommand><webRequestCall url='%1' resultVariable='$answer' resultSignalName='one'/></doCommand>"
        "<onSignals>%2<signal name='done'><doCommand><setStringValue variable='$log'><p value='[done]'/>"
        "</setStringValue></doCommand></signal></onSignals></action></workflowActions></workflow>")
        .arg(xmlAttribute(near.url("/1")), handlers);
    // How often the box comes up, looked at on every pass of the loop.
    RisingCount ups([&] { return boxUp(); });

    auto engine = ZezoruZoradaWorkflowEngine::createInstance(workflow, &item);
    state = engine->runState(0, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return variable("$log") == QStringLiteral("[done]"); }, kComesWithinMs));
    ups.stop();
    EXPECT_FALSE(boxUp());
    // The fourth request is sent once the third is answered, on a timer of
    // the loop that ends after the box's delay; the loop fires its timers in
    // the order they end, so the box is up by then, however busy the machine.
    ASSERT_EQ(upAtRequest.size(), 4);
    EXPECT_TRUE(upAtRequest[3]) << "the box was not up 1.5 s into the requests";
    EXPECT_EQ(ups.count(), 1) << "the box came up once and stood to the last answer";
    EXPECT_TRUE(alertTexts().isEmpty()) << alertTexts().join(" / ").toStdString();
}

TEST(WebRequestManagerEncodingTest, FormEncodingAndXmlEscaping)
{
    EXPECT_EQ(NorvikWebRequestManager::formEncode(QStringLiteral("a b+c&d=e/f?g#h%i'j~k-l.m_n")),
        QStringLiteral("a+b%2Bc%26d%3De%2Ff%3Fg%23h%25i'j~k-l.m_n"));
    EXPECT_EQ(NorvikWebRequestManager::formEncode(QStringLiteral("ب")), QStringLiteral("%D8%A8"));
    EXPECT_EQ(NorvikWebRequestManager::xmlEscape(QStringLiteral("<a href='x'>&amp;</a>")),
        QStringLiteral("&lt;a href='x'&gt;&amp;amp;&lt;/a&gt;"));
}

} // namespace
