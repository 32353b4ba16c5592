// Every request takes its own answer. Requests at once to one server, of
// every kind the app makes (a text with a GET or a POST, a SOAP call, the
// catalogue's list, the portal's call and a download), each asking a path of
// its own that answers with a body of its own, while one or two of them meet
// an informational head (103, 102) whose answer follows in the same write,
// 50 ms or 300 ms later, with the main loop free or busy as the others are
// made: each request that met no head gets its own answer, each that met one
// fails and says so, and no download's file holds another's bytes. And a
// request that carries a body, whose connection closes once the body has
// been read, reaches the server once and fails, told.
//
// A host's line waits on no work nobody waits for: requests of a service the
// resident left (or whose receiver went) that the server holds keep no place
// of those the app waits for, and a request waiting behind requests that
// are held fails, told, at its own time-out, while one behind requests that
// keep coming goes out as one ends.
#include "WebServiceFixture.h"

#include "engine/NorvikModuleRuntime.h"
#include "engine/NorvikRequestSender.h"
#include "engine/NorvikWebRequestHook.h"
#include "engine/NorvikWorkflowAction.h"
#include "foundation/MobileSettings.h"
#include "foundation/ZeltoUtils.h"
#include "platform/TextField.h"
#include "platform/UIButton.h"
#include "portal/CaptchaPageViewController.h"
#include "portal/DownloadManager.h"
#include "engine/RequestStacks.h"
#include "support/LoopbackHttpServer.h"
#include "support/ProcessThreads.h"
#include "support/RecordingReceiver.h"
#include "support/ShownMessages.h"
#include "support/Waits.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Server = LoopbackHttpServer;

// The name the kernel lists a network stack's thread by.
constexpr const char* kNetworkThread = "QNetworkAccessM";

enum class Kind { TextGet, TextPost, Soap, CatalogueList, PortalCall, Download };
constexpr Kind kKinds[] = { Kind::TextGet, Kind::TextPost, Kind::Soap, Kind::CatalogueList, Kind::PortalCall, Kind::Download };

const char* nameOf(Kind kind)
{
    switch (kind) {
    case Kind::TextGet: return "a text with a GET";
    case Kind::TextPost: return "a text with a POST";
    case Kind::Soap: return "a SOAP call";
    case Kind::CatalogueList: return "the catalogue's list";
    case Kind::PortalCall: return "the portal's call";
    case Kind::Download: return "a download";
    }
    return "?";
}

// The sender's kinds and the portal's call tell a failed connection in an alert.
bool toldInAnAlert(Kind kind)
{
    return kind != Kind::CatalogueList && kind != Kind::Download;
}

QByteArray ownBody(int number)
{
    return "the answer to request " + QByteArray::number(number);
}

// The portal's call counts an answer with an empty error element as its result.
QByteArray portalAnswer(int number)
{
    return "<r><ErrorMessage />" + ownBody(number) + "</r>";
}

// A state with $r0 ... $r<count - 1> (each "before") and $log, to which the
// signals "ok", "no" (a download's) and "done" (the portal call's) append.
QString workflowWithResults(int count)
{
    QString vars;
    for (int i = 0; i < count; ++i)
        vars += QStringLiteral("<v name='$r%1' type='string'/>").arg(i);
    QString handlers;
    for (const char* name : { "ok", "no", "done" }) {
        handlers += QStringLiteral("<a name='%1'><doCommand><setStringValue variable='$log'><p value='$log'/>"
                                  "<p value='[%1]'/></setStringValue></doCommand></a>").arg(QLatin1String(name));
    }
    return QStringLiteral("<workflow><workflowActions><action stateId='0'><vars>%1<v name='$log' type='string'/></vars>"
                          "<onSignals>%2</onSignals></action></workflowActions></workflow>").arg(vars, handlers);
}

class OwnAnswerTest : public WebServiceTest {
protected:
    // One request of a row, and what became of it.
    struct Request {
        Kind kind;
        int number;
        QByteArray interimHead;  // empty: it meets none
        RecordingReceiver receiver;
        bool failed = false;
    };

    // The engine's web commands go out as the app's do.
    void SetUp() override
    {
        WebServiceTest::SetUp();
        NorvikWebRequestHook::install();
    }
    void TearDown() override
    {
        NorvikWebCommandHook::install(nullptr);
        QDir(folder.documents() + QStringLiteral("/Downloads")).removeRecursively();
        WebServiceTest::TearDown();
    }

    QString result(int number) const { return textIn(action, QStringLiteral("$r%1").arg(number)); }
    QString log() const { return textIn(action, QStringLiteral("$log")); }
    QString fileName(int number) const { return QStringLiteral("row%1-file%2.bin").arg(row).arg(number); }
    QString filePath(int number) const
    {
        return folder.documents() + QStringLiteral("/Downloads/") + fileName(number);
    }

    void makeState(int count)
    {
        action = start(workflowWithResults(count));
        ASSERT_TRUE(action);
        for (int i = 0; i < count; ++i)
            action->getLocalVariableProvidor()->getVariable(QStringLiteral("$r%1").arg(i))->setStringValue(QStringLiteral("before"));
    }

    // Makes and sends the request as the app does.
    void send(Request& request, const Server& server)
    {
        const QString url = server.url(QStringLiteral("/r%1").arg(request.number));
        const QString result = QStringLiteral("$r%1").arg(request.number);
        NorvikRequestSender* sender = nullptr;
        switch (request.kind) {
        case Kind::TextGet:
            sender = NorvikRequestSender::init(url, QString(), &request.receiver, NorvikRequestSender::GET, {}, false);
            break;
        case Kind::TextPost:
            sender = NorvikRequestSender::init(url, QStringLiteral("n=%1").arg(request.number), &request.receiver,
                NorvikRequestSender::POST, {}, false);
            break;
        case Kind::Soap:
            sender = NorvikRequestSender::init(url, QStringLiteral("<?xml version='1.0'?><Envelope n='%1'/>").arg(request.number),
                &request.receiver, NorvikRequestSender::WEBSERVICE, QStringLiteral("urn:call"), false);
            break;
        case Kind::CatalogueList:
            sender = NorvikRequestSender::initCatalogueList(url, &request.receiver);
            break;
        case Kind::PortalCall:
            runIn(action, QStringLiteral("webServiceCall"),
                { { "url", url }, { "SOAPAction", "urn:call" }, { "methodName", "Call" }, { "resultVariable", result },
                    { "resultSignalName", "done" } });
            return;
        case Kind::Download:
            runIn(action, QStringLiteral("downloadWebAddress"),
                { { "url", url }, { "fileName", fileName(request.number) }, { "callDownloadedSignal", "ok" },
                    { "callNoDownloadedSignal", "no" }, { "resultPath", result } });
            return;
        }
        QObject::connect(sender, &NorvikRequestSender::failed, [&request] { request.failed = true; });
        sender->start();
    }

    // Every request has ended: no sender is under way, and every download has raised its signal.
    bool allEnded(const std::vector<std::unique_ptr<Request>>& requests) const
    {
        qsizetype downloads = 0;
        for (const auto& request : requests)
            downloads += request->kind == Kind::Download ? 1 : 0;
        return NorvikRequestSender::underway() == 0 && log().count(QStringLiteral("[ok]")) + log().count(QStringLiteral("[no]")) == downloads;
    }

    // What must hold of a request once all have ended.
    void expectItsOwn(const Request& request) const
    {
        SCOPED_TRACE(std::string("request ") + std::to_string(request.number) + ", " + nameOf(request.kind)
            + (request.interimHead.isEmpty() ? "" : ", meeting " + request.interimHead.toStdString()));
        const bool met = !request.interimHead.isEmpty();
        const std::string own = ownBody(request.number).toStdString();
        switch (request.kind) {
        case Kind::TextGet:
        case Kind::TextPost:
        case Kind::Soap:
            EXPECT_EQ(request.receiver.answers.join(QLatin1Char('|')).toStdString(), met ? "" : own);
            EXPECT_EQ(request.failed, met);
            break;
        case Kind::CatalogueList:
            EXPECT_EQ(request.receiver.dataAnswers.join('|').toStdString(), met ? "" : own);
            EXPECT_EQ(request.failed, met);
            break;
        case Kind::PortalCall:
            EXPECT_EQ(result(request.number).toStdString(), met ? "before" : portalAnswer(request.number).toStdString());
            break;
        case Kind::Download: {
            EXPECT_EQ(result(request.number).toStdString(),
                (met ? DownloadManager::kUnreadableMessage : filePath(request.number)).toStdString());
            QFile file(filePath(request.number));
            if (met) {
                EXPECT_FALSE(file.exists());
            } else {
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                EXPECT_EQ(file.readAll().toStdString(), own);
            }
            break;
        }
        }
    }

    // A text request of the portal's client, answered to requestReceiver.
    void sendText(const Server& server, const QString& path, const QString& data, int mode)
    {
        NorvikRequestSender::init(server.url(path), data, &requestReceiver, mode, QStringLiteral("urn:call"), false)->start();
    }
    void runCommand(const QString& command) { runList(command, action->getLocalVariableProvidor(), action); }
    // The portal's call, its result in $r0 and its signal "done".
    void callPortal(const Server& server, int programType)
    {
        MobileSettings::getInstance().setProgramType(programType);
        runIn(action, QStringLiteral("webServiceCall"),
            { { "url", server.url(QStringLiteral("/Svc.asmx")) }, { "SOAPAction", "http://tempuri.org/M" },
                { "methodName", "M" }, { "resultVariable", "$r0" }, { "resultSignalName", "done" },
                { "captchaUrl", server.url(QStringLiteral("/captcha.asmx")) },
                { "captchaSoap", "http://tempuri.org/GetCaptcha" }, { "getCaptchaMethod", "GetCaptcha" },
                { "checkCaptchaMethod", "CheckCaptcha" } });
    }

    // Free: the loop runs as the requests are made. Busy: the first go out,
    // then, while the loop is busy, their heads come and the others are
    // made, and the answers after the heads come before the loop is free
    // again. Busy from the start: all are made, and the loop is busy while
    // they go out and are answered (a picture fetched after them in the same
    // command list).
    enum class Loop { Free, Busy, BusyFromTheStart };
    struct AtOnce {
        int count;
        int meeting;        // how many meet an informational head
        int answerAfterMs;  // how long after its head the answer comes
        Loop loop;
        int group;          // shifts the kinds, so that each meets a head in turn
    };

    // Makes `row.count` requests at once to a server that allows a client six
    // connections, and checks what became of each, how many connections the
    // server saw at once, and how many network threads the burst added.
    void sendAtOnce(const AtOnce& row)
    {
        ++this->row;
        SCOPED_TRACE(std::to_string(row.count) + " requests, " + std::to_string(row.meeting) + " meeting a head, the answer "
            + std::to_string(row.answerAfterMs) + " ms after it, the loop "
            + (row.loop == Loop::Free ? "free" : row.loop == Loop::Busy ? "busy" : "busy from the start"));
        std::vector<std::unique_ptr<Request>> requests;
        for (int i = 0; i < row.count; ++i) {
            auto request = std::make_unique<Request>();
            request->kind = kKinds[(i + row.group) % std::size(kKinds)];
            request->number = i;
            if (i < row.meeting)
                request->interimHead = (i + row.group / int(std::size(kKinds))) % 2 == 0 ? "103 Early Hints" : "102 Processing";
            requests.push_back(std::move(request));
        }
        Server server(Server::Threading::OwnThread);
        server.setConnectionLimit(6);
        QList<QByteArray> heads;
        QList<Kind> kinds;
        for (const auto& request : requests) {
            heads << request->interimHead;
            kinds << request->kind;
        }
        const int answerAfterMs = row.answerAfterMs;
        server.setHandler([heads, kinds, answerAfterMs](const Server::Request& asked) {
            const int number = asked.path().mid(2).toInt();
            Server::Response response = kinds.value(number) == Kind::PortalCall
                ? Server::Response::text(portalAnswer(number))
                : Server::Response::bytes(ownBody(number), "application/octet-stream");
            if (!heads.value(number).isEmpty()) {
                response.interimHeads = { heads.value(number) };
                response.answerAfterInterimMs = answerAfterMs;
            }
            return response;
        });
        makeState(row.count);

        const int threadsBefore = threadsNamed(kNetworkThread);
        // Counted all the while, by a thread of its own.
        const ThreadPeak threads(kNetworkThread);
        if (row.loop != Loop::Busy) {
            for (const auto& request : requests)
                send(*request, server);
            if (row.loop == Loop::BusyFromTheStart)
                QThread::msleep(answerAfterMs + 100);
        } else {
            const int first = std::max(row.meeting, (row.count + 1) / 2);
            for (int i = 0; i < first; ++i)
                send(*requests[i], server);
            ASSERT_TRUE(server.waitForRequests(std::min(first, 6)));
            QThread::msleep(30);
            for (int i = first; i < row.count; ++i)
                send(*requests[i], server);
            QThread::msleep(answerAfterMs + 100);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return allEnded(requests); }, kComesWithinMs));
        for (const auto& request : requests)
            expectItsOwn(*request);
        int told = 0;
        for (const auto& request : requests)
            told += !request->interimHead.isEmpty() && toldInAnAlert(request->kind) ? 1 : 0;
        EXPECT_EQ(shownMessages(), QStringList(told, NorvikRequestSender::kUnreachableMessage));
        EXPECT_FALSE(ZeltoUtils::boxesShownOrDue());
        EXPECT_LE(server.mostConnectionsAtOnce(), 6);
        // At no moment more than six threads to the host: a stack holds its
        // place until its thread has ended.
        EXPECT_LE(threads.most(), threadsBefore + 6);
        // Once the burst is over, only the stacks kept for later hold a thread.
        EXPECT_TRUE(QTest::qWaitFor([] { return threadsNamed(kNetworkThread) <= RequestStacks::kStacksKept; }, kComesWithinMs))
            << threadsNamed(kNetworkThread) << " network threads";
        closeAlertsAndComposers();
    }

    // The ways a service posts, each to "/hung<n>", answered "done" or not at all.
    enum class Posting { TextPost, Soap, WebCommand, EngineSoap, PortalCall };
    // Whether the service leaves, or the request's receiver goes.
    static bool leftWithItsService(Posting posting) { return posting != Posting::TextPost && posting != Posting::Soap; }
    void post(Posting posting, const Server& server, int number, std::unique_ptr<RecordingReceiver>& receiver)
    {
        const QString url = server.url(QStringLiteral("/hung%1").arg(number));
        switch (posting) {
        case Posting::TextPost:
        case Posting::Soap:
            receiver = std::make_unique<RecordingReceiver>();
            if (posting == Posting::TextPost)
                NorvikRequestSender::init(url, QStringLiteral("a=1"), receiver.get(), NorvikRequestSender::POST, {}, false)->start();
            else
                NorvikRequestSender::init(url, QStringLiteral("<?xml version='1.0'?><Envelope/>"), receiver.get(),
                    NorvikRequestSender::WEBSERVICE, QStringLiteral("urn:call"), false)->start();
            return;
        case Posting::WebCommand:
            runCommand(QStringLiteral("<webRequestCall url='%1' method='POST' resultVariable='$r0' resultSignalName='done'>"
                                      "<outputParams><param name='a' value='1'/></outputParams></webRequestCall>").arg(url));
            return;
        case Posting::EngineSoap:
            runCommand(QStringLiteral("<webServiceCall url='%1' methodName='Get' SOAPAction='http://tempuri.org/Get'"
                                      " resultVariable='$r0' resultSignalName='done'/>").arg(url));
            return;
        case Posting::PortalCall:
            MobileSettings::getInstance().setProgramType(MobileSettings::PROGRAM_BRINDLE0);
            runIn(action, QStringLiteral("webServiceCall"),
                { { "url", url }, { "SOAPAction", "http://tempuri.org/M" }, { "methodName", "M" }, { "resultVariable", "$r0" },
                    { "resultSignalName", "done" } });
            return;
        }
    }
    // A download of the service into the row's file <n>, its result in $r<n>, raising "ok" or "no".
    void download(const Server& server, const QString& path, int number)
    {
        runIn(action, QStringLiteral("downloadWebAddress"),
            { { "url", server.url(path) }, { "fileName", fileName(number) }, { "callDownloadedSignal", "ok" },
                { "callNoDownloadedSignal", "no" }, { "resultPath", QStringLiteral("$r%1").arg(number) } });
    }
    // Every request to the server that is a path of this prefix.
    static int askedFor(const Server& server, const QByteArray& prefix)
    {
        int count = 0;
        for (const Server::Request& request : server.requests())
            count += request.path().startsWith(prefix) ? 1 : 0;
        return count;
    }

    std::shared_ptr<NorvikWorkflowAction> action;
    RecordingReceiver requestReceiver;
    int row = 0;
};

TEST_F(OwnAnswerTest, EveryRequestAtOnceGetsItsOwnAnswerOrFailsTold)
{
    int group = 0;
    for (const int count : { 1, 2, 6, 7, 8, 16 }) {
        for (const int meeting : { 1, 2 }) {
            if (meeting > count)
                continue;
            for (const int answerAfterMs : { 0, 50, 300 }) {
                // Each group of rows shifts the kinds by one, so that every kind
                // meets each head with the loop free and busy.
                ++group;
                for (const Loop loop : { Loop::Free, Loop::Busy, Loop::BusyFromTheStart }) {
                    sendAtOnce({ count, meeting, answerAfterMs, loop, group });
                    if (HasFatalFailure())
                        return;
                }
            }
        }
    }
}

// However many requests are made at once, a host has at most six of them in
// flight, each on a connection of its own, and the rest wait their turn in
// the app: a server that allows a client six connections serves every one,
// and a burst adds no more than six network threads, whatever its size.
TEST_F(OwnAnswerTest, ABurstKeepsToTheConnectionsAServerAllowsAndEveryRequestGetsItsOwnAnswer)
{
    int group = 0;
    for (const int count : { 8, 16, 64, 200 }) {
        for (const int meeting : { 1, 2 }) {
            ++group;
            for (const Loop loop : { Loop::Free, Loop::BusyFromTheStart }) {
                sendAtOnce({ count, meeting, 50, loop, group });
                if (HasFatalFailure())
                    return;
            }
        }
    }
}

// A request that carries a body is sent once: where the server reads it and
// closes the connection without a word, the request fails, told as a failed
// connection, and the server has had it once, whichever part of the app
// posted it. (Left to itself, Qt 6.4 sends such a request three more times.)
TEST_F(OwnAnswerTest, ARequestWithABodyIsSentOnceThoughItsConnectionClosesUnanswered)
{
    const QString picture = QString::fromLatin1(QByteArray("not a picture").toBase64());
    const QString captcha = "<r><GetCaptchaResult>" + picture + "</GetCaptchaResult><CaptchaKey>k</CaptchaKey></r>";
    const QByteArray tokenNeeded = QStringLiteral("<r><ErrorMessage>نیاز به ارسال توکن می باشد.</ErrorMessage></r>").toUtf8();
    Server::Response closes;
    closes.behaviour = Server::Behaviour::CloseWithoutAnswer;
    const auto closeAll = [closes](const Server::Request&) { return closes; };
    const struct {
        const char* name;
        std::function<Server::Response(const Server::Request&)> answer;
        std::function<void(const Server&)> send;
        // The request whose connection closes: its path, and a mark its body holds.
        QByteArray closedPath;
        QByteArray closedBodyMark;
        // The result variable afterwards: a captcha's answer is stored before the request that closes.
        QString stored;
    } cases[] = {
        { "a text with a POST", closeAll,
            [&](const Server& server) { sendText(server, QStringLiteral("/post"), QStringLiteral("a=1"), NorvikRequestSender::POST); },
            "/post", "", "before" },
        { "a SOAP call", closeAll,
            [&](const Server& server) {
                sendText(server, QStringLiteral("/soap"), QStringLiteral("<?xml version='1.0'?><Envelope/>"),
                    NorvikRequestSender::WEBSERVICE);
            },
            "/soap", "", "before" },
        { "the engine's webRequestCall with a POST", closeAll,
            [&](const Server& server) {
                runCommand(QStringLiteral("<webRequestCall url='%1' method='POST' resultVariable='$r0' resultSignalName='done'>"
                                          "<outputParams><param name='a' value='1'/></outputParams></webRequestCall>")
                               .arg(server.url(QStringLiteral("/form"))));
            },
            "/form", "", "before" },
        { "the engine's webServiceCall", closeAll,
            [&](const Server& server) {
                runCommand(QStringLiteral("<webServiceCall url='%1' methodName='Get' SOAPAction='http://tempuri.org/Get'"
                                          " resultVariable='$r0' resultSignalName='done'/>")
                               .arg(server.url(QStringLiteral("/service.asmx"))));
            },
            "/service.asmx", "", "before" },
        { "the portal's call, program type 0", closeAll,
            [&](const Server& server) { callPortal(server, MobileSettings::PROGRAM_BRINDLE0); }, "/Svc.asmx", "", "before" },
        { "the captcha's check, program type 0",
            [&](const Server::Request& request) {
                if (request.path() == "/Svc.asmx")
                    return Server::Response::text(tokenNeeded);
                return request.body.contains("<GetCaptcha ") ? Server::Response::text(captcha.toUtf8()) : closes;
            },
            [&](const Server& server) {
                callPortal(server, MobileSettings::PROGRAM_BRINDLE0);
                answerCaptcha(QStringLiteral("12345"));
            },
            "/MobileService.asmx", "<CheckCaptcha ", captcha },
        { "the captcha's picture, program type 1", closeAll,
            [&](const Server& server) { callPortal(server, MobileSettings::PROGRAM_BRINDLE1); }, "/captcha.asmx", "", "before" },
        { "the portal's call with its code, program type 1",
            [&](const Server::Request& request) {
                return request.path() == "/captcha.asmx" ? Server::Response::text(captcha.toUtf8()) : closes;
            },
            [&](const Server& server) {
                callPortal(server, MobileSettings::PROGRAM_BRINDLE1);
                answerCaptcha(QStringLiteral("12345"));
            },
            "/Svc.asmx", "", captcha },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Server server(Server::Threading::OwnThread);
        server.setHandler(c.answer);
        MobileSettings::getInstance().setDefURL(server.url(QStringLiteral("/Systems/ServiceList.aspx")));
        makeState(1);
        c.send(server);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shownMessages().isEmpty(); }, kComesWithinMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return NorvikRequestSender::underway() == 0; }, kComesWithinMs));
        EXPECT_EQ(shownMessages(), QStringList { NorvikRequestSender::kUnreachableMessage });
        int received = 0;
        for (const Server::Request& request : server.requests())
            received += request.path() == c.closedPath && request.body.contains(c.closedBodyMark) ? 1 : 0;
        EXPECT_EQ(received, 1);
        EXPECT_EQ(requestReceiver.calls(), 0);
        EXPECT_EQ(log(), QStringLiteral(""));
        EXPECT_EQ(result(0), c.stored);
        EXPECT_FALSE(ZeltoUtils::boxesShownOrDue());
        closeAlertsAndComposers();
        for (auto* screen : host->findChildren<CaptchaPageViewController*>())
            screen->prevPage();
        flushDeletes();
    }
}

// A request that carries a body is answered though the server closes the
// connections that stood idle for a second, and is slow to do it: for a
// moment after it has stopped reading such a connection the client still
// takes it for open. Sent by every part of the app that posts, 20 ms before
// that second, at it and 20 ms after it, each reaches the server once and is
// answered.
TEST_F(OwnAnswerTest, ARequestWithABodyIsAnsweredAsTheServerClosesAnIdleConnection)
{
    constexpr int kIdleCloseMs = 1000;
    constexpr int kCloseLagMs = 100;
    const QString picture = QString::fromLatin1(QByteArray("not a picture").toBase64());
    const QByteArray captcha = ("<r><GetCaptchaResult>" + picture + "</GetCaptchaResult><CaptchaKey>k</CaptchaKey></r>").toUtf8();
    const QByteArray tokenNeeded = QStringLiteral("<r><ErrorMessage>نیاز به ارسال توکن می باشد.</ErrorMessage></r>").toUtf8();
    const QByteArray posted = "<r><ErrorMessage />posted</r>";
    const QByteArray token = "<CheckCaptchaResponse><CheckCaptchaResult>T</CheckCaptchaResult></CheckCaptchaResponse>";

    // When the last answer before the wait reached the app.
    QElapsedTimer lastAnswer;
    struct TimingReceiver : RecordingReceiver {
        QElapsedTimer* answered = nullptr;
        void gotResponse(const QString& answer) override
        {
            answered->start();
            RecordingReceiver::gotResponse(answer);
        }
    } warmReceiver;
    warmReceiver.answered = &lastAnswer;
    // A GET that leaves a kept-alive connection to the server behind.
    const auto warmUp = [&](const Server& server) {
        warmReceiver.answers.clear();
        NorvikRequestSender::init(server.url(QStringLiteral("/warm")), QString(), &warmReceiver, NorvikRequestSender::GET, {},
            false)->start();
        return QTest::qWaitFor([&] { return warmReceiver.calls() == 1; }, kComesWithinMs);
    };
    // Shows the captcha screen and types its code; the screen came with the last answer.
    const auto typeCaptcha = [&](const Server& server, int programType) {
        callPortal(server, programType);
        CaptchaPageViewController* screen = waitForCaptchaScreen();
        lastAnswer.start();
        if (!screen)
            return false;
        screen->captchaText()->lineEdit()->setFocus();
        for (const QChar digit : QStringLiteral("12345"))
            QTest::sendKeyEvent(QTest::Click, screen->captchaText()->lineEdit(), Qt::Key_unknown, QString(digit), Qt::NoModifier);
        return true;
    };
    const auto verify = [&] {
        QTest::mouseClick(host->findChildren<CaptchaPageViewController*>().last()->verifyButton(), Qt::LeftButton);
    };
    const auto answeredWith = [this](const QString& stored) { return log() == u"[done]" && result(0) == stored; };
    // The calls a row's portal has had.
    std::atomic<int> portalCalls = 0;

    const struct {
        const char* name;
        std::function<Server::Response(const Server::Request&)> answer;
        // Makes the requests before the wait, up to the last answer before it.
        std::function<bool(const Server&)> before;
        // Sends the request that carries a body, the first after the wait.
        std::function<void(const Server&)> post;
        // Where it goes, and how many requests reach that path in all.
        QByteArray postedPath;
        int asked;
        std::function<bool()> answered;
    } cases[] = {
        { "a text with a POST", nullptr, warmUp,
            [&](const Server& server) { sendText(server, QStringLiteral("/post"), QStringLiteral("a=1"), NorvikRequestSender::POST); },
            "/post", 1,
            [&] { return requestReceiver.answers == QStringList { QString::fromLatin1(posted) }; } },
        { "a SOAP call", nullptr, warmUp,
            [&](const Server& server) {
                sendText(server, QStringLiteral("/soap"), QStringLiteral("<?xml version='1.0'?><Envelope/>"),
                    NorvikRequestSender::WEBSERVICE);
            },
            "/soap", 1,
            [&] { return requestReceiver.answers == QStringList { QString::fromLatin1(posted) }; } },
        { "the engine's webRequestCall with a POST", nullptr, warmUp,
            [&](const Server& server) {
                runCommand(QStringLiteral("<webRequestCall url='%1' method='POST' resultVariable='$r0' resultSignalName='done'>"
                                          "<outputParams><param name='a' value='1'/></outputParams></webRequestCall>")
                               .arg(server.url(QStringLiteral("/form"))));
            },
            "/form", 1, [&] { return answeredWith(QString::fromLatin1(posted)); } },
        { "the engine's webServiceCall", nullptr, warmUp,
            [&](const Server& server) {
                runCommand(QStringLiteral("<webServiceCall url='%1' methodName='Get' SOAPAction='http://tempuri.org/Get'"
                                          " resultVariable='$r0' resultSignalName='done'/>")
                               .arg(server.url(QStringLiteral("/service.asmx"))));
            },
            "/service.asmx", 1, [&] { return answeredWith(QString::fromLatin1(posted)); } },
        { "the portal's call, program type 0", nullptr, warmUp,
            [&](const Server& server) { callPortal(server, MobileSettings::PROGRAM_BRINDLE0); }, "/Svc.asmx", 1,
            [&] { return answeredWith(QString::fromLatin1(posted)); } },
        { "the captcha's check, program type 0",
            [&](const Server::Request& request) {
                if (request.path() == "/Svc.asmx")
                    return Server::Response::text(++portalCalls == 1 ? tokenNeeded : posted);
                return Server::Response::text(request.body.contains("<CheckCaptcha ") ? token : captcha);
            },
            [&](const Server& server) { return typeCaptcha(server, MobileSettings::PROGRAM_BRINDLE0); },
            [&](const Server&) { verify(); }, "/MobileService.asmx", 2, [&] { return answeredWith(QString::fromLatin1(posted)); } },
        { "the captcha's picture, program type 1", nullptr, warmUp,
            [&](const Server& server) { callPortal(server, MobileSettings::PROGRAM_BRINDLE1); }, "/captcha.asmx", 1,
            [&] { return captchaScreens() == 1; } },
        { "the portal's call with its code, program type 1", nullptr,
            [&](const Server& server) { return typeCaptcha(server, MobileSettings::PROGRAM_BRINDLE1); },
            [&](const Server&) { verify(); }, "/Svc.asmx", 1, [&] { return answeredWith(QString::fromLatin1(posted)); } },
    };
    for (const auto& c : cases) {
        for (const int offsetMs : { -20, 0, 20 }) {
            SCOPED_TRACE(std::string(c.name) + ", sent " + std::to_string(kIdleCloseMs + offsetMs) + " ms after the last answer");
            Server server(Server::Threading::OwnThread);
            server.setIdleClose(kIdleCloseMs, kCloseLagMs);
            server.setHandler(c.answer ? c.answer : [&](const Server::Request& request) {
                if (request.path() == "/captcha.asmx")
                    return Server::Response::text(captcha);
                return Server::Response::text(request.path() == "/warm" ? QByteArray("warm") : posted);
            });
            MobileSettings::getInstance().setDefURL(server.url(QStringLiteral("/Systems/ServiceList.aspx")));
            makeState(1);
            requestReceiver.answers.clear();
            portalCalls = 0;
            MobileSettings::getInstance().setLicenseKey(QString());
            ASSERT_TRUE(c.before(server));
            const int sendAtMs = kIdleCloseMs + offsetMs;
            QTest::qWait(std::max<qint64>(0, sendAtMs - lastAnswer.elapsed() - 15));
            while (lastAnswer.elapsed() < sendAtMs)
                QCoreApplication::processEvents();
            c.post(server);
            ASSERT_TRUE(QTest::qWaitFor([&] { return c.answered() || !shownMessages().isEmpty(); }, kComesWithinMs));
            EXPECT_TRUE(c.answered());
            EXPECT_EQ(shownMessages(), QStringList());
            int received = 0;
            for (const Server::Request& request : server.requests())
                received += request.path() == c.postedPath ? 1 : 0;
            EXPECT_EQ(received, c.asked);
            closeAlertsAndComposers();
            for (auto* screen : host->findChildren<CaptchaPageViewController*>())
                screen->prevPage();
            flushDeletes();
            if (HasFatalFailure())
                return;
        }
    }
}

// Six requests of a service that the server holds, posted by each part of
// the app that posts, then left by the resident (or their receiver gone):
// the requests asked of that host afterwards, a text, a download and the
// catalogue's list, go out at once and are answered, while the six still
// hang, and nothing is said of the six as the server drops them. The
// network threads stay within six to the host the app waits on, and six of
// the work nobody waits for.
TEST_F(OwnAnswerTest, WorkNobodyWaitsForHoldsNoPlaceInItsHostsLine)
{
    constexpr Posting kPostings[] = { Posting::TextPost, Posting::Soap, Posting::WebCommand, Posting::EngineSoap, Posting::PortalCall };
    const char* names[] = { "a text with a POST, its receiver gone", "a SOAP call, its receiver gone",
        "the engine's web command with a body, its service left", "the engine's SOAP call, its service left",
        "the portal's call, its service left" };
    for (const Posting posting : kPostings) {
        SCOPED_TRACE(names[int(posting)]);
        ++row;
        Server server(Server::Threading::OwnThread);
        server.setHandler([](const Server::Request& request) {
            if (request.path().startsWith("/hung")) {
                Server::Response never;
                never.behaviour = Server::Behaviour::NeverAnswer;
                return never;
            }
            return Server::Response::bytes("the answer to " + request.path(), "application/octet-stream");
        });
        makeState(8);
        const int threadsBefore = threadsNamed(kNetworkThread);
        const ThreadPeak threads(kNetworkThread);
        std::unique_ptr<RecordingReceiver> receivers[6];
        for (int i = 0; i < 6; ++i)
            post(posting, server, i, receivers[i]);
        ASSERT_TRUE(server.waitForRequests(6));
        // A service that has ended leaves the boxes; requests whose receiver
        // went keep them, and their cancel button, until they end.
        if (leftWithItsService(posting)) {
            NorvikModuleRuntime::serviceLeft(item.get());
            EXPECT_FALSE(ZeltoUtils::boxesShownOrDue());
        } else {
            for (auto& receiver : receivers)
                receiver.reset();
        }

        // Held behind the six, these would wait for their time-out.
        RecordingReceiver text;
        RecordingReceiver list;
        NorvikRequestSender::init(server.url(QStringLiteral("/text")), QString(), &text, NorvikRequestSender::GET, {}, false)->start();
        download(server, QStringLiteral("/file"), 7);
        NorvikRequestSender::initCatalogueList(server.url(QStringLiteral("/list")), &list)->start();
        QElapsedTimer sent;
        sent.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return text.calls() == 1 && list.calls() == 1 && log().contains(u"[ok]"); }, kComesWithinMs));
        EXPECT_LT(sent.elapsed(), NorvikRequestSender::defaultTimeoutMs());
        EXPECT_EQ(text.answers, QStringList { QStringLiteral("the answer to /text") });
        EXPECT_EQ(list.dataAnswers, QList<QByteArray> { "the answer to /list" });
        EXPECT_EQ(result(7), filePath(7));
        EXPECT_EQ(askedFor(server, "/hung"), 6);
        EXPECT_EQ(ZeltoUtils::boxesShownOrDue(), !leftWithItsService(posting));
        // The six still hang on threads of their own; the host has six more at most.
        EXPECT_LE(threadsNamed(kNetworkThread), threadsBefore + 12);
        EXPECT_LE(threads.most(), threadsBefore + 12);

        // The server drops the six: nobody waits for them, and nothing is said.
        server.closeAllConnections();
        ASSERT_TRUE(QTest::qWaitFor([] { return NorvikRequestSender::underway() == 0; }, kComesWithinMs));
        QTest::qWait(50);
        EXPECT_EQ(shownMessages(), QStringList());
        EXPECT_EQ(log(), QStringLiteral("[ok]"));
        for (const auto& receiver : receivers)
            EXPECT_TRUE(!receiver || receiver->calls() == 0);
        closeAlertsAndComposers();
        flushDeletes();
    }
}

// A request waiting in its host's line behind six requests somebody waits
// for fails at its own time-out, told as its kind tells a time-out, when the
// server sends nothing on any of them, and is never sent; behind six
// downloads that keep bringing their files slowly, it waits on past that
// time-out and goes out as one ends.
TEST_F(OwnAnswerTest, ARequestInLineFailsToldAtItsTimeOutOnlyBehindAHostThatSendsNothing)
{
    constexpr int kTimeoutMs = 1500;
    const int timeoutBefore = NorvikRequestSender::defaultTimeoutMs();
    NorvikRequestSender::setDefaultTimeoutMs(kTimeoutMs);
    const struct {
        const char* name;
        bool behindDownloads;  // six slow downloads, or six posts of the service that hang
        bool download;         // the request behind them: a download, or the engine's web command with a GET
    } cases[] = {
        { "a web command behind six that hang", false, false },
        { "a download behind six that hang", false, true },
        { "a web command behind six slow downloads", true, false },
        { "a download behind six slow downloads", true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++row;
        Server server(Server::Threading::OwnThread);
        server.setHandler([](const Server::Request& request) {
            Server::Response response = Server::Response::bytes("the answer to " + request.path(), "application/octet-stream");
            if (request.path().startsWith("/hung"))
                response.behaviour = Server::Behaviour::NeverAnswer;
            // A byte every 100 ms: three seconds for the file, two time-outs.
            if (request.path().startsWith("/slow")) {
                response.body = QByteArray(30, 'x');
                response.dripEveryMs = 100;
            }
            return response;
        });
        makeState(8);
        std::unique_ptr<RecordingReceiver> unused;
        for (int i = 0; i < 6; ++i) {
            if (c.behindDownloads)
                download(server, QStringLiteral("/slow%1").arg(i), i);
            else
                post(Posting::WebCommand, server, i, unused);
        }
        ASSERT_TRUE(server.waitForRequests(6));
        QElapsedTimer asked;
        asked.start();
        if (c.download)
            download(server, QStringLiteral("/last"), 7);
        else
            runCommand(QStringLiteral("<webRequestCall url='%1' resultVariable='$r7' resultSignalName='done'/>")
                           .arg(server.url(QStringLiteral("/last"))));
        if (c.behindDownloads) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return log().count(u"[ok]") == (c.download ? 7 : 6) && log().contains(u"[done]") != c.download; },
                kComesWithinMs));
            EXPECT_GT(asked.elapsed(), kTimeoutMs);
            EXPECT_EQ(result(7), c.download ? filePath(7)
                                            : QStringLiteral("the answer to /last"));
            EXPECT_EQ(askedFor(server, "/last"), 1);
            EXPECT_EQ(shownMessages(), QStringList());
        } else {
            if (c.download) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return log().contains(u"[no]"); }, kComesWithinMs));
                EXPECT_EQ(result(7), DownloadManager::kTimedOutMessage);
            } else {
                ASSERT_TRUE(QTest::qWaitFor([&] { return !shownMessages().isEmpty(); }, kComesWithinMs));
                EXPECT_EQ(shownMessages(), QStringList { NorvikRequestSender::kUnreachableMessage });
                EXPECT_EQ(result(7), QStringLiteral("before"));
            }
            EXPECT_GE(asked.elapsed(), kTimeoutMs);
            QTest::qWait(100);
            EXPECT_EQ(askedFor(server, "/last"), 0);
            // Dropped by the server, the six fail as any post somebody waits for does.
            closeAlertsAndComposers();
            server.closeAllConnections();
            ASSERT_TRUE(QTest::qWaitFor([] { return NorvikRequestSender::underway() == 0; }, kComesWithinMs));
            EXPECT_EQ(askedFor(server, "/last"), 0);
        }
        closeAlertsAndComposers();
        flushDeletes();
    }
    NorvikRequestSender::setDefaultTimeoutMs(timeoutBefore);
}
} // namespace
