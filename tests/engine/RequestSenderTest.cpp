// The request sender against a real HTTP server on 127.0.0.1: the request each
// send mode and data become, how answers are decoded and to whom they go,
// failures, progress, the scrambled and raw-bytes answers and the image fetch.
#include "WebTestFixture.h"

#include "engine/RequestStacks.h"
#include "foundation/DataScanException.h"
#include "support/CompressedCuts.h"
#include "support/ExifJpeg.h"
#include "support/RequestKinds.h"
#include "support/Waits.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTimer>

#include <algorithm>

namespace {

using Server = LoopbackHttpServer;

class RequestSenderTest : public WebTestFixture {
protected:
    // Starts a request to the server's path whose answer goes to `receiver`
    // as the new-services screen's; the sender is watched until it is gone.
    QPointer<NorvikRequestSender> send(const QString& pathAndQuery, const QString& data, int mode,
        NorvikRequestReceiver* to = nullptr)
    {
        auto* sender = NorvikRequestSender::initNewServices(server.url(pathAndQuery), data, to ? to : &receiver,
            mode, QString(), false);
        sender->start();
        return sender;
    }

    static bool waitUntilGone(const QPointer<NorvikRequestSender>& sender, int timeoutMs = kComesWithinMs)
    {
        return QTest::qWaitFor([&] { return sender.isNull(); }, timeoutMs);
    }

    // Shows the box before the request, so that a closed box afterwards is
    // the sender's doing and not a box that never had its turn.
    static void showBoxesFirst()
    {
        ZeltoUtils::showProgressBar();
        ASSERT_TRUE(waitForBoxes());
    }

    Server server;
    RecordingReceiver receiver;
};

struct ShapeCase {
    const char* name;
    int mode;
    QString path;
    QString data;
    QByteArray method;
    QByteArray target;
    QByteArray contentType;
    QByteArray body;
};

const QByteArray kGetType = "application/x-www-form-urlencoded, text/xml; charset=utf-8";
const QByteArray kFormType = "application/x-www-form-urlencoded; charset=utf-8";
const QByteArray kXmlType = "text/xml; charset=utf-8";

TEST_F(RequestSenderTest, EachModeAndDataBecomeTheirRequest)
{
    const QString xml = QStringLiteral("<?xml version='1.0'?><a b='c'>it's</a>");
    const ShapeCase cases[] = {
        { "POST without data goes as GET", NorvikRequestSender::POST, "/p", "", "GET", "/p", kGetType, "" },
        { "POST with data", NorvikRequestSender::POST, "/p", "a=1", "POST", "/p", kFormType, "a=1" },
        { "GET joins the data with ?", NorvikRequestSender::GET, "/p", "x=1", "GET", "/p?x=1", kGetType, "" },
        { "GET joins with & after a query", NorvikRequestSender::GET, "/p?k=2", "x=1", "GET", "/p?k=2&x=1", kGetType, "" },
        { "GET without data keeps the URL", NorvikRequestSender::GET, "/p?k=2", "", "GET", "/p?k=2", kGetType, "" },
        { "WEBSERVICE is a POST", NorvikRequestSender::WEBSERVICE, "/s", "a=1", "POST", "/s", kFormType, "a=1" },
        { "any other mode is a GET", 3, "/p", "x=1", "GET", "/p?x=1", kGetType, "" },
        { "apostrophes of a form body", NorvikRequestSender::POST, "/p", "v=it's", "POST", "/p", kFormType, "v=it\"s" },
        { "apostrophes of an XML body", NorvikRequestSender::POST, "/p", xml, "POST", "/p", kXmlType,
            "<?xml version=\"1.0\"?><a b=\"c\">it\"s</a>" },
        { "a short body is no XML", NorvikRequestSender::POST, "/p", "<?xm", "POST", "/p", kFormType, "<?xm" },
        { "Persian counts bytes", NorvikRequestSender::POST, "/p", QStringLiteral("v=سلام"), "POST", "/p", kFormType,
            QStringLiteral("v=سلام").toUtf8() },
    };
    server.setDefaultResponse(Server::Response::text("done"));
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        receiver.answers.clear();
        send(c.path, c.data, c.mode);
        ASSERT_TRUE(QTest::qWaitFor([&] { return receiver.calls() == 1; }, kComesWithinMs));
        const Server::Request request = server.lastRequest();
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.target, c.target);
        EXPECT_EQ(request.header("Content-Type"), c.contentType);
        EXPECT_EQ(request.header("Content-Length"), QByteArray::number(c.body.size()));
        EXPECT_EQ(request.body, c.body);
        EXPECT_EQ(request.headerCount("SOAPAction"), 0);
        EXPECT_EQ(receiver.answers.value(0), QStringLiteral("done"));
    }
}

// The replies in flight on the application's network stack.
QList<QNetworkReply*> repliesInFlight()
{
    QList<QNetworkReply*> replies;
    for (auto* network : QCoreApplication::instance()->findChildren<QNetworkAccessManager*>(Qt::FindDirectChildrenOnly))
        replies += network->findChildren<QNetworkReply*>();
    return replies;
}

TEST_F(RequestSenderTest, PostCarriesTheLongTimeOut)
{
    // Both answers stall after their first byte for longer than a GET may wait.
    NorvikRequestSender::setDefaultTimeoutMs(300);
    Server::Response stalled = Server::Response::text("slow answer");
    stalled.holdAfter = 1;
    server.setDefaultResponse(stalled);
    RecordingReceiver posted;
    QPointer<NorvikRequestSender> post = send("/post", "a=1", NorvikRequestSender::POST, &posted);
    QPointer<NorvikRequestSender> get = send("/get", "", NorvikRequestSender::GET);
    QSignalSpy getFailed(get.data(), &NorvikRequestSender::failed);
    // Read before the loop runs, so that the GET's time-out cannot have ended
    // it however long a busy machine takes to bring the requests to the server.
    QList<int> timeouts;
    for (QNetworkReply* reply : repliesInFlight())
        timeouts.append(reply->request().transferTimeout());
    std::sort(timeouts.begin(), timeouts.end());
    EXPECT_EQ(timeouts, (QList<int> { 300, 6000 * 1000 }));

    ASSERT_TRUE(server.waitForRequests(2));
    ASSERT_TRUE(!getFailed.isEmpty() || getFailed.wait(kComesWithinMs));
    ASSERT_FALSE(post.isNull()) << "the POST gave up with the GET";
    server.releaseHeldBodies();
    ASSERT_TRUE(QTest::qWaitFor([&] { return posted.calls() == 1; }, kComesWithinMs));
    EXPECT_EQ(posted.answers.value(0), QStringLiteral("slow answer"));
    EXPECT_EQ(receiver.calls(), 0);
}

TEST_F(RequestSenderTest, AnswerArrivesFromTheLoopNeverInsideStart)
{
    server.setDefaultResponse(Server::Response::text("fast"));
    send("/p", "", NorvikRequestSender::GET);
    EXPECT_EQ(receiver.calls(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return receiver.calls() == 1; }, kComesWithinMs));
}

struct AnswerCase {
    const char* name;
    Server::Response response;
    QString newServicesAnswer;  // null: "no text"
    QString webServiceClientAnswer;
};

TEST_F(RequestSenderTest, AnswersAreDecodedForEachReceiverKind)
{
    const QByteArray persian = QStringLiteral("پاسخ سرور").toUtf8();
    Server::Response challenge = Server::Response::text("who are you", 401);
    challenge.headers.append(qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Basic realm=\"portal\"")));
    const AnswerCase cases[] = {
        { "UTF-8 text", Server::Response::text(persian), QString::fromUtf8(persian), QString::fromUtf8(persian) },
        { "the empty answer is text", Server::Response::text(""), QStringLiteral(""), QStringLiteral("") },
        { "not UTF-8", Server::Response::bytes("\xff\xfe\xc3", "application/octet-stream"), QString(),
            QStringLiteral("null") },
        { "a SOAP fault with status 500", Server::Response::text("<soap:Fault>x</soap:Fault>", 500),
            QStringLiteral("<soap:Fault>x</soap:Fault>"), QStringLiteral("<soap:Fault>x</soap:Fault>") },
        { "an authentication challenge", challenge, QStringLiteral("who are you"), QStringLiteral("who are you") },
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        server.setDefaultResponse(c.response);
        RecordingReceiver newServices;
        RecordingReceiver client;
        NorvikRequestSender::initNewServices(server.url("/a"), "", &newServices, NorvikRequestSender::GET, {}, false)
            ->start();
        NorvikRequestSender::init(server.url("/a"), "q=1", &client, NorvikRequestSender::WEBSERVICE, {}, false)->start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return newServices.calls() == 1 && client.calls() == 1; }, kComesWithinMs));
        EXPECT_EQ(newServices.answers[0].isNull(), c.newServicesAnswer.isNull());
        EXPECT_EQ(newServices.answers[0], c.newServicesAnswer);
        EXPECT_EQ(client.answers[0], c.webServiceClientAnswer);
    }
    // The challenge was answered without a credential: no second try.
    for (const Server::Request& request : server.requests())
        EXPECT_EQ(request.headerCount("Authorization"), 0);
}

// An error status is no failure: whatever the status, the body that came
// with it is the answer.
TEST_F(RequestSenderTest, EveryStatusDeliversItsBody)
{
    const struct {
        int status;
        const char* reason;
    } statuses[] = {
        { 200, "OK" }, { 301, "Moved Permanently" }, { 400, "Bad Request" }, { 401, "Unauthorized" },
        { 404, "Not Found" }, { 407, "Proxy Authentication Required" }, { 418, "I'm a teapot" },
        { 500, "Internal Server Error" }, { 503, "Service Unavailable" },
    };
    for (const auto& c : statuses) {
        SCOPED_TRACE(c.status);
        // The 301 names no place to go, so there is nothing to follow.
        Server::Response response = Server::Response::text("body of " + QByteArray::number(c.status), c.status);
        response.reason = c.reason;
        server.setDefaultResponse(response);
        RecordingReceiver newServices;
        RecordingReceiver client;
        QPointer<NorvikRequestSender> get = send("/s", "", NorvikRequestSender::GET, &newServices);
        QPointer<NorvikRequestSender> post = NorvikRequestSender::init(server.url("/s"), "<?xml version='1.0'?><q/>",
            &client, NorvikRequestSender::WEBSERVICE, {}, false);
        QSignalSpy getFailed(get.data(), &NorvikRequestSender::failed);
        QSignalSpy postFailed(post.data(), &NorvikRequestSender::failed);
        post->start();
        ASSERT_TRUE(waitUntilGone(get));
        ASSERT_TRUE(waitUntilGone(post));
        EXPECT_EQ(getFailed.count() + postFailed.count(), 0);
        EXPECT_EQ(newServices.answers, QList<QString> { "body of " + QString::number(c.status) });
        EXPECT_EQ(client.answers, QList<QString> { "body of " + QString::number(c.status) });
    }
}

TEST_F(RequestSenderTest, RedirectsAreFollowed)
{
    const auto redirect = [](int status, const QByteArray& to) {
        Server::Response response = Server::Response::text("moved", status);
        response.headers.append(qMakePair(QByteArray("Location"), to));
        return response;
    };
    server.setResponse("/new", Server::Response::text("arrived"));
    const struct {
        const char* name;
        int status;
        int mode;
        QByteArray method;  // of the request that follows
        QByteArray body;
    } cases[] = {
        { "a GET moved for good", 301, NorvikRequestSender::GET, "GET", "" },
        { "a POST found elsewhere asks with a GET", 302, NorvikRequestSender::POST, "GET", "" },
        { "see other", 303, NorvikRequestSender::WEBSERVICE, "GET", "" },
        { "a temporary redirect repeats the POST", 307, NorvikRequestSender::POST, "POST", "a=\"1\"" },
        { "a permanent redirect repeats the POST", 308, NorvikRequestSender::WEBSERVICE, "POST", "a=\"1\"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.setResponse("/old", redirect(c.status, "/new?k=1"));
        server.clearRequests();
        RecordingReceiver answered;
        send("/old", "a='1'", c.mode, &answered);
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered.calls() == 1; }, kComesWithinMs));
        EXPECT_EQ(answered.answers.value(0), QStringLiteral("arrived"));
        ASSERT_EQ(server.requestCount(), 2);
        EXPECT_EQ(server.lastRequest().target, "/new?k=1");
        EXPECT_EQ(server.lastRequest().method, c.method);
        EXPECT_EQ(server.lastRequest().body, c.body);
    }

    // Up to 20 redirects in a row are followed, from http up to https and on
    // along it too. A redirect past them (the 21st in a row, one to itself
    // over and over), one away from http and one from https down to http end
    // the request as a failed connection does, with no answer.
    Server secure(Server::Threading::CallerThread, Server::Scheme::Https);
    ASSERT_TRUE(secure.isListening());
    server.setRedirectRun("/hop", 21, Server::Response::text("arrived"));
    server.setResponse("/loop", Server::Response::redirectTo("/loop"));
    server.setResponse("/ftp", Server::Response::redirectTo("ftp://127.0.0.1/x"));
    server.setResponse("/up", Server::Response::redirectTo(secure.url("/new").toUtf8()));
    secure.setResponse("/new", Server::Response::text("arrived"));
    secure.setResponse("/along", Server::Response::redirectTo("/new"));
    secure.setResponse("/down", Server::Response::redirectTo(server.url("/new").toUtf8()));
    const struct {
        const char* name;
        QString url;
        bool arrives;
    } bounds[] = {
        { "twenty in a row", server.url("/hop/20"), true },
        { "the twenty-first in a row", server.url("/hop/21"), false },
        { "to itself", server.url("/loop"), false },
        { "away from http", server.url("/ftp"), false },
        { "up from http to https", server.url("/up"), true },
        { "on along https", secure.url("/along"), true },
        { "down from https to http", secure.url("/down"), false },
    };
    for (const auto& c : bounds) {
        SCOPED_TRACE(c.name);
        RecordingReceiver answered;
        QPointer<NorvikRequestSender> sender =
            NorvikRequestSender::initNewServices(c.url, "", &answered, NorvikRequestSender::GET, QString(), false);
        QSignalSpy failed(sender.data(), &NorvikRequestSender::failed);
        sender->start();
        ASSERT_TRUE(waitUntilGone(sender));
        EXPECT_EQ(failed.count(), c.arrives ? 0 : 1);
        EXPECT_EQ(answered.answers, c.arrives ? QList<QString> { "arrived" } : QList<QString> {});
    }
}

TEST_F(RequestSenderTest, ASenderThatStaysOnItsHostFollowsNoRedirectAway)
{
    Server elsewhere;
    elsewhere.setDefaultResponse(Server::Response::text("elsewhere"));
    server.setResponse("/here", Server::Response::text("here"));
    Server::Response away = Server::Response::text("moved", 302);
    // "localhost" is this machine, but not the host the request was sent to.
    away.headers.append(qMakePair(QByteArray("Location"), "http://localhost:" + QByteArray::number(elsewhere.port()) + "/x"));
    server.setResponse("/away", away);
    Server::Response near = Server::Response::text("moved", 302);
    near.headers.append(qMakePair(QByteArray("Location"), server.url("/here").toUtf8()));
    server.setResponse("/near", near);
    const struct {
        const char* name;
        const char* path;
        bool staysOnHost;
        QString answer;  // null: the request fails
        int elsewhereRequests;
    } cases[] = {
        { "away, told to stay", "/away", true, QString(), 0 },
        { "on the same host, told to stay", "/near", true, QStringLiteral("here"), 0 },
        { "away, free to go", "/away", false, QStringLiteral("elsewhere"), 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        elsewhere.clearRequests();
        RecordingReceiver answered;
        QPointer<NorvikRequestSender> sender = NorvikRequestSender::initServiveUpdater(
            server.url(QString::fromLatin1(c.path)), "", &answered, NorvikRequestSender::GET, {}, false);
        sender->setStaysOnHost(c.staysOnHost);
        QSignalSpy failed(sender.data(), &NorvikRequestSender::failed);
        sender->start();
        ASSERT_TRUE(waitUntilGone(sender));
        EXPECT_EQ(failed.count(), c.answer.isNull() ? 1 : 0);
        EXPECT_EQ(answered.answers.value(0), c.answer);
        EXPECT_EQ(elsewhere.requestCount(), c.elsewhereRequests);
    }
}

// A redirect is decided at its head, so its body is never read: one far past
// the size limit of an answer is followed all the same, a GET's and a POST's.
TEST_F(RequestSenderTest, ARedirectsBodyIsNeverReadNorCounted)
{
    constexpr qint64 kLimit = 64 * 1024;
    NorvikRequestSender::setResponseSizeLimit(kLimit);
    server.setResponse("/new", Server::Response::text("arrived"));
    const struct {
        int status;
        int mode;
    } cases[] = {
        { 302, NorvikRequestSender::GET },
        { 307, NorvikRequestSender::POST },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        Server::Response moved = Server::Response::text(QByteArray(8 * kLimit, 'm'), c.status);
        moved.headers.append(qMakePair(QByteArray("Location"), QByteArray("/new")));
        server.setResponse("/old", moved);
        RecordingReceiver answered;
        QPointer<NorvikRequestSender> sender = send("/old", "a=1", c.mode, &answered);
        QSignalSpy failed(sender.data(), &NorvikRequestSender::failed);
        ASSERT_TRUE(waitUntilGone(sender));
        EXPECT_EQ(failed.count(), 0);
        EXPECT_EQ(answered.answers, QList<QString> { QStringLiteral("arrived") });
    }
}

// A silent request (the launch check) that fails closes the boxes a service
// opened, when no request the user waits on is running.
TEST_F(RequestSenderTest, ASilentFailureClosesTheBoxesOfOthers)
{
    showBoxesFirst();
    QPointer<NorvikRequestSender> sender = NorvikRequestSender::initNewServices(Server::refusingUrl("/x"), "", &receiver,
        NorvikRequestSender::GET, {}, false);
    sender->setShowWaiting(false);
    QSignalSpy failed(sender.data(), &NorvikRequestSender::failed);
    sender->start();
    ASSERT_TRUE(waitUntilGone(sender));
    EXPECT_EQ(failed.count(), 1);
    EXPECT_FALSE(ZeltoUtils::boxesShownOrDue());
}

// The boxes stand for every request the user waits on: a silent request
// that fails (the launch's catalogue check among them) leaves them up while
// such a request still runs, and they go with its answer. Once the waited
// request has come and gone, a box that a service opened goes with the
// silent failure.
TEST_F(RequestSenderTest, ASilentFailureLeavesTheBoxesToAWaitedRequest)
{
    struct Case {
        const char* name;
        bool catalogueCheck;  // else a silent GET of the new-services screen
        bool waitedStillRuns; // else it answered before the silent request began
    };
    const Case cases[] = {
        { "a silent GET that is refused", false, true },
        { "the catalogue check, closed without an answer", true, true },
        { "the waited request has answered already", false, false },
    };
    Server::Response held = Server::Response::text("waited answer");
    held.holdAfter = 0;
    server.setResponse("/held", held);
    Server::Response closes;
    closes.behaviour = Server::Behaviour::CloseWithoutAnswer;
    server.setResponse("/Systems/ServiceList.aspx", closes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        RecordingReceiver waiting;
        NorvikRequestSender::init(server.url("/held"), "", &waiting, NorvikRequestSender::GET, {}, false)->start();
        ASSERT_TRUE(server.waitForRequests(1));
        ASSERT_TRUE(waitForBoxes());
        if (!c.waitedStillRuns) {
            server.releaseHeldBodies();
            ASSERT_TRUE(QTest::qWaitFor([&] { return waiting.calls() == 1; }, kComesWithinMs));
            EXPECT_FALSE(ZeltoUtils::boxesShownOrDue());
            showBoxesFirst();  // the service's own box
        }

        RecordingReceiver catalogue;
        QPointer<NorvikRequestSender> silent = c.catalogueCheck
            ? NorvikRequestSender::initCatalogueList(server.url("/Systems/ServiceList.aspx"), &catalogue)
            : NorvikRequestSender::initNewServices(Server::refusingUrl("/x"), "", &catalogue, NorvikRequestSender::GET, {}, false);
        silent->setShowWaiting(false);
        QSignalSpy failed(silent.data(), &NorvikRequestSender::failed);
        silent->start();
        ASSERT_TRUE(waitUntilGone(silent));
        EXPECT_EQ(failed.count(), 1);
        EXPECT_EQ(catalogue.calls(), 0);
        if (!c.waitedStillRuns) {
            EXPECT_FALSE(ZeltoUtils::boxesShownOrDue());
            continue;
        }
        EXPECT_TRUE(isShown(ZeltoUtils::progressBox())) << "the box went while the waited request runs";
        server.releaseHeldBodies();
        ASSERT_TRUE(QTest::qWaitFor([&] { return waiting.calls() == 1; }, kComesWithinMs));
        EXPECT_EQ(waiting.answers.value(0), QStringLiteral("waited answer"));
        EXPECT_FALSE(ZeltoUtils::boxesShownOrDue()) << "the box stayed after the last waited answer";
        EXPECT_TRUE(alertTexts().isEmpty());
    }
}

// Two requests the user waits on under one box, the progress box or the wait
// box standing in for it: the first answer leaves the box up for the second,
// and the second closes it.
TEST_F(RequestSenderTest, TheFirstOfTwoWaitedAnswersLeavesTheBoxForTheSecond)
{
    Server::Response held = Server::Response::text("slow");
    held.holdAfter = 0;
    server.setResponse("/slow", held);
    server.setResponse("/quick", Server::Response::text("quick"));
    for (const bool progressBox : { true, false }) {
        SCOPED_TRACE(progressBox ? "progress box" : "wait box");
        MobileSettings::getInstance().setShowProgressBar(progressBox ? 1 : 0);
        AlertView* (*box)() = progressBox ? &ZeltoUtils::progressBox : &ZeltoUtils::waitBox;
        server.clearRequests();
        RecordingReceiver slow;
        RecordingReceiver quick;
        NorvikRequestSender::init(server.url("/slow"), "", &slow, NorvikRequestSender::GET, {}, false)->start();
        ASSERT_TRUE(server.waitForRequests(1));
        ASSERT_TRUE(waitForBoxes());
        NorvikRequestSender::init(server.url("/quick"), "", &quick, NorvikRequestSender::GET, {}, false)->start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return quick.calls() == 1; }, kComesWithinMs));
        EXPECT_EQ(slow.calls(), 0);
        EXPECT_TRUE(isShown(box())) << "the first answer closed the box of the second request";

        server.releaseHeldBodies();
        ASSERT_TRUE(QTest::qWaitFor([&] { return slow.calls() == 1; }, kComesWithinMs));
        EXPECT_EQ(slow.answers.value(0), QStringLiteral("slow"));
        EXPECT_FALSE(ZeltoUtils::boxesShownOrDue());
    }
}

// The box stands for every request the user waits on, so its cancel button
// ends them all: no receiver hears of an answer that comes afterwards, and
// the box is gone.
// The cancel button ends every request the user waits on: those in flight,
// and those still waiting their turn for the host, which never go out.
TEST_F(RequestSenderTest, TheCancelButtonEndsEveryWaitedRequest)
{
    Server::Response held = Server::Response::text("too late");
    held.holdAfter = 0;
    server.setDefaultResponse(held);
    constexpr int kAtOnce = 8;
    RecordingReceiver receivers[kAtOnce];
    QList<QPointer<NorvikRequestSender>> senders;
    for (int i = 0; i < kAtOnce; ++i) {
        // A GET and a SOAP call in turn.
        const bool soap = i % 2 == 1;
        senders << NorvikRequestSender::init(server.url(QStringLiteral("/r%1").arg(i)), soap ? "a=1" : "", &receivers[i],
            soap ? NorvikRequestSender::WEBSERVICE : NorvikRequestSender::GET, {}, false);
        senders.last()->start();
    }
    // Six are in flight, the host's share; two wait.
    ASSERT_TRUE(server.waitForRequests(6));
    ASSERT_TRUE(waitForBoxes());
    QTest::qWait(100);
    EXPECT_EQ(server.requestCount(), 6);

    QTest::mouseClick(ZeltoUtils::progressBox()->buttonAtIndex(0), Qt::LeftButton);
    EXPECT_FALSE(ZeltoUtils::boxesShownOrDue());
    for (const QPointer<NorvikRequestSender>& sender : senders)
        ASSERT_TRUE(waitUntilGone(sender));
    server.releaseHeldBodies();
    // A later request on the same server comes through; the cancelled ones never do.
    server.setDefaultResponse(Server::Response::text("after"));
    RecordingReceiver later;
    NorvikRequestSender::init(server.url("/later"), "", &later, NorvikRequestSender::GET, {}, false)->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return later.calls() == 1; }, kComesWithinMs));
    QCoreApplication::processEvents();
    for (const RecordingReceiver& receiver : receivers)
        EXPECT_EQ(receiver.calls(), 0);
    QList<QByteArray> paths;
    for (const Server::Request& request : server.requests())
        paths << request.path();
    EXPECT_EQ(paths.size(), 7);
    EXPECT_FALSE(paths.contains("/r6") || paths.contains("/r7")) << paths.join(' ').toStdString();
    EXPECT_TRUE(alertTexts().isEmpty());
}

// A request goes on the kept-alive connection of the request before it, but
// one that carries a body does so only while that connection is fresh: past
// a short idle time the server may be closing it as the body goes out, and a
// body is never sent twice, so it opens a connection of its own. A GET reuses
// the connection whatever its age.
TEST_F(RequestSenderTest, ABodyGoesOnAKeptConnectionOnlyWhileItIsFresh)
{
    const int stale = 2 * RequestStacks::kBodyReusesIdleMs;
    const struct {
        const char* name;
        int firstMode;
        int idleMs;
        int secondMode;
        bool sameConnection;
    } cases[] = {
        { "a GET at once after a GET", NorvikRequestSender::GET, 0, NorvikRequestSender::GET, true },
        { "a GET after an idle wait", NorvikRequestSender::GET, stale, NorvikRequestSender::GET, true },
        { "a POST at once after a GET", NorvikRequestSender::GET, 0, NorvikRequestSender::POST, true },
        { "a SOAP call at once after a POST", NorvikRequestSender::POST, 0, NorvikRequestSender::WEBSERVICE, true },
        { "a POST after an idle wait", NorvikRequestSender::GET, stale, NorvikRequestSender::POST, false },
        { "a SOAP call after an idle wait", NorvikRequestSender::POST, stale, NorvikRequestSender::WEBSERVICE, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A server of its own, so that the first request opens the one connection there is.
        Server own;
        own.setDefaultResponse(Server::Response::text("ok"));
        RecordingReceiver answers;
        const auto sendWith = [&](int mode) {
            const QString data = mode == NorvikRequestSender::GET ? QString() : QStringLiteral("a=1");
            NorvikRequestSender::init(own.url("/x"), data, &answers, mode, QStringLiteral("urn:x"), false)->start();
        };
        sendWith(c.firstMode);
        ASSERT_TRUE(QTest::qWaitFor([&] { return answers.calls() == 1; }, kComesWithinMs));
        if (c.idleMs > 0)
            QTest::qWait(c.idleMs);
        sendWith(c.secondMode);
        ASSERT_TRUE(QTest::qWaitFor([&] { return answers.calls() == 2; }, kComesWithinMs));
        const QList<Server::Request> requests = own.requests();
        ASSERT_EQ(requests.size(), 2);
        EXPECT_EQ(requests[1].connection == requests[0].connection, c.sameConnection);
    }
}

// The cookies an answer sets go with every later request of the same part
// of the app, whichever stack carries it.
TEST_F(RequestSenderTest, ACookieAnAnswerSetsGoesWithTheRequestsOnEveryStack)
{
    Server::Response setting = Server::Response::text("set");
    setting.headers = { { "Set-Cookie", "visit=7; Path=/" } };
    server.setResponse("/set", setting);
    server.setDefaultResponse(Server::Response::text("ok"));
    RecordingReceiver answers;
    const auto burst = [&](const QString& name) {
        const int before = answers.calls();
        for (int i = 0; i < 6; ++i)
            NorvikRequestSender::init(server.url("/" + name + QString::number(i)), "", &answers, NorvikRequestSender::GET, {},
                false)->start();
        return QTest::qWaitFor([&] { return answers.calls() == before + 6; }, kComesWithinMs);
    };
    // Six stacks stand, each with its connection; one of them brings the cookie.
    ASSERT_TRUE(burst(QStringLiteral("before")));
    NorvikRequestSender::init(server.url("/set"), "", &answers, NorvikRequestSender::GET, {}, false)->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.calls() == 7; }, kComesWithinMs));
    ASSERT_TRUE(burst(QStringLiteral("after")));

    QSet<int> connections;
    for (const Server::Request& request : server.requests()) {
        if (!request.path().startsWith("/after"))
            continue;
        connections << request.connection;
        EXPECT_EQ(request.header("Cookie"), "visit=7") << request.path().toStdString();
    }
    EXPECT_GT(connections.size(), 1) << "the burst went on one stack";
}

struct FailureCase {
    const char* name;
    Server::Behaviour behaviour;
    bool refused;
};

TEST_F(RequestSenderTest, AFailedConnectionClosesTheBoxesAndCallsNoReceiver)
{
    NorvikRequestSender::setDefaultTimeoutMs(300);
    const FailureCase cases[] = {
        { "refused", Server::Behaviour::Answer, true },
        { "closed without an answer", Server::Behaviour::CloseWithoutAnswer, false },
        { "a server that never answers", Server::Behaviour::NeverAnswer, false },
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        Server::Response response;
        response.behaviour = c.behaviour;
        server.setDefaultResponse(response);
        showBoxesFirst();
        const QString url = c.refused ? Server::refusingUrl("/x") : server.url("/x");
        QPointer<NorvikRequestSender> sender =
            NorvikRequestSender::initNewServices(url, "", &receiver, NorvikRequestSender::GET, {}, false);
        QSignalSpy failed(sender.data(), &NorvikRequestSender::failed);
        sender->start();
        ASSERT_TRUE(waitUntilGone(sender));
        EXPECT_EQ(failed.count(), 1);
        EXPECT_EQ(receiver.calls(), 0);
        EXPECT_FALSE(boxesShown());
        EXPECT_TRUE(alertTexts().isEmpty());
    }
}

TEST_F(RequestSenderTest, AnAnswerPastTheSizeLimitIsAFailedConnection)
{
    NorvikRequestSender::setResponseSizeLimit(1000);
    struct Case {
        const char* name;
        Server::Behaviour behaviour;
        int bytes;
        qsizetype holdAfter;  // >= 0: the rest comes in a later chunk
        bool delivered;
        Server::Compression compression = Server::Compression::None;
    };
    const Case cases[] = {
        { "announced past the limit", Server::Behaviour::Answer, 1001, -1, false },
        { "brought past the limit, no length announced", Server::Behaviour::AnswerWithoutLength, 1001, -1, false },
        { "past the limit over two chunks", Server::Behaviour::AnswerWithoutLength, 1200, 600, false },
        { "a large answer", Server::Behaviour::Answer, 4 * 1024 * 1024, -1, false },
        { "the limit itself", Server::Behaviour::Answer, 1000, -1, true },
        { "the limit itself, no length announced", Server::Behaviour::AnswerWithoutLength, 1000, 600, true },
        // A few dozen bytes that a server compressed though asked not to.
        { "decompressed past the limit", Server::Behaviour::Answer, 1001, -1, false, Server::Compression::Always },
        { "decompressed to the limit itself", Server::Behaviour::Answer, 1000, -1, true, Server::Compression::Always },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        receiver.answers.clear();
        Server::Response response = Server::Response::text(QByteArray(c.bytes, 'a'));
        response.behaviour = c.behaviour;
        response.holdAfter = c.holdAfter;
        response.compression = c.compression;
        server.setDefaultResponse(response);
        server.clearRequests();
        showBoxesFirst();
        QPointer<NorvikRequestSender> sender =
            NorvikRequestSender::initNewServices(server.url("/big"), "", &receiver, NorvikRequestSender::GET, {}, false);
        QSignalSpy failed(sender.data(), &NorvikRequestSender::failed);
        sender->start();
        if (c.holdAfter >= 0) {
            ASSERT_TRUE(server.waitForRequests(1));
            server.releaseHeldBodies();
        }
        ASSERT_TRUE(waitUntilGone(sender));
        EXPECT_EQ(failed.count(), c.delivered ? 0 : 1);
        EXPECT_EQ(receiver.answers, c.delivered ? QList<QString> { QString(c.bytes, u'a') } : QList<QString> {});
        if (!c.delivered) {
            EXPECT_FALSE(boxesShown());
        }
        EXPECT_TRUE(alertTexts().isEmpty());
        ZeltoUtils::stopProgressBar();
    }
}

// An answer cut short is a failed connection, never an answer: a chunked body
// without its closing chunk, a body short of its length, the connection
// closed or reset at once or a moment later. Qt takes some such cuts for
// whole answers when the server is quick, so each is tried a few times, from
// a server on a thread of its own.
TEST_F(RequestSenderTest, AnAnswerCutShortIsAFailedConnection)
{
    struct Cut {
        const char* what;
        Server::Behaviour framing;
        qsizetype cutAfter;
    };
    const Cut cuts[] = {
        { "chunked, cut after whole chunks", Server::Behaviour::AnswerChunked, 5 * 4096 },
        { "chunked, cut part way into a chunk", Server::Behaviour::AnswerChunked, 5 * 4096 + 1000 },
        { "cut short of its length", Server::Behaviour::Answer, 5 * 4096 },
    };
    const std::pair<Server::Ending, int> endings[] = {
        { Server::Ending::Close, 0 }, { Server::Ending::Reset, 0 }, { Server::Ending::Close, 30 }, { Server::Ending::Reset, 30 },
    };
    constexpr int kTrials = 8;
    const QByteArray whole(40000, 'a');
    for (const Cut& cut : cuts) {
        for (const auto& [ending, afterMs] : endings) {
            for (int trial = 0; trial < kTrials; ++trial) {
                SCOPED_TRACE(std::string(cut.what) + (ending == Server::Ending::Close ? ", closed" : ", reset")
                    + (afterMs ? " a moment later" : " at once") + ", trial " + std::to_string(trial));
                receiver.answers.clear();
                Server cutting(Server::Threading::OwnThread);
                Server::Response response = Server::Response::text(whole);
                response.behaviour = cut.framing;
                response.cutAfter = cut.cutAfter;
                response.cutEnding = ending;
                response.cutEndsAfterMs = afterMs;
                cutting.setDefaultResponse(response);
                QPointer<NorvikRequestSender> sender = NorvikRequestSender::initNewServices(
                    cutting.url("/cut"), "", &receiver, NorvikRequestSender::GET, {}, false);
                QSignalSpy failed(sender.data(), &NorvikRequestSender::failed);
                sender->start();
                ASSERT_TRUE(waitUntilGone(sender));
                EXPECT_EQ(failed.count(), 1);
                ASSERT_EQ(receiver.calls(), 0) << "an answer of " << receiver.answers.value(0).size() << " characters";
            }
        }
    }
}

// An informational head (103 Early Hints, 102 Processing) is never an
// answer, whatever follows it, on every kind of request: the request fails
// as a failed connection does (the web-service client tells the user so in
// Persian; the catalogue's receivers hear of it), no receiver is called, and
// a picture is none. When the answer after the head comes a moment later, it
// is never handed to the next request on the same server: that one gets its
// own answer. The server answers from a thread of its own, as the picture
// blocks the test's.
TEST_F(RequestSenderTest, AnInformationalHeadIsNeverTheAnswer)
{
    Server early(Server::Threading::OwnThread);
    early.setResponse("/later", Server::Response::text("the later request's answer"));
    const QString unreachable = QStringLiteral("اخطار|") + NorvikRequestSender::kUnreachableMessage + QStringLiteral("|بازگشت");
    for (const WholeAnswer& whole : WholeAnswer::all()) {
        if (whole.interimHeads.isEmpty())
            continue;
        early.setResponse("/early", whole.sent(Server::Response::bytes(pngBytes(), "image/png")));
        for (const RequestKind& kind : kRequestKinds) {
            SCOPED_TRACE(std::string(kind.name) + ", " + whole.name());
            RecordingReceiver answered;
            QPointer<NorvikRequestSender> sender = kind.make(early.url("/early"), &answered);
            QSignalSpy failed(sender.data(), &NorvikRequestSender::failed);
            sender->start();
            if (kind.picture) {
                ASSERT_FALSE(sender.isNull());
                EXPECT_TRUE(sender->responseImage().isNull());
            }
            ASSERT_TRUE(waitUntilGone(sender));
            EXPECT_EQ(failed.count(), kind.picture ? 0 : 1);
            EXPECT_EQ(answered.calls(), 0);
            EXPECT_EQ(alertTexts(), kind.toldUnreachable ? QStringList { unreachable } : QStringList {});
            EXPECT_FALSE(ZeltoUtils::boxesShownOrDue());
            dismissAlerts();

            RecordingReceiver later;
            NorvikRequestSender::initNewServices(early.url("/later"), "", &later, NorvikRequestSender::GET, {}, false)->start();
            ASSERT_TRUE(QTest::qWaitFor([&] { return later.calls() == 1; }, kComesWithinMs));
            EXPECT_EQ(later.answers.value(0), QStringLiteral("the later request's answer"));
        }
    }
}

TEST_F(RequestSenderTest, OnlyHttpAndHttpsAreSent)
{
    for (const QString& url : { QStringLiteral("ftp://127.0.0.1/x"), QStringLiteral("file:///etc/passwd"),
             QStringLiteral("no address"), QString() }) {
        SCOPED_TRACE(url.toStdString());
        showBoxesFirst();
        QPointer<NorvikRequestSender> sender =
            NorvikRequestSender::initNewServices(url, "a=1", &receiver, NorvikRequestSender::POST, {}, false);
        sender->start();
        EXPECT_EQ(alertTexts(), QStringList { QStringLiteral("خطا|نشانی درخواست معتبر نیست؛ ارتباط برقرار نشد.|تایید") });
        EXPECT_FALSE(boxesShown());
        ASSERT_TRUE(waitUntilGone(sender));
        EXPECT_EQ(receiver.calls(), 0);
        dismissAlerts();
    }
}

TEST_F(RequestSenderTest, ScrambledAnswersAreReadBack)
{
    struct Case {
        const char* name;
        QByteArray body;
        QString text;
    };
    const Case cases[] = {
        { "text", scrambled(QStringLiteral("سرویس AB")), QStringLiteral("سرویس AB") },
        { "count 0", scrambled(QString(), 0), QStringLiteral("") },
        { "stored units 0x0042 0x0041", QByteArray("\x02\x00\x00\x00\x42\x00\x41\x00", 8), QStringLiteral("AB") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setDefaultResponse(Server::Response::bytes(c.body, "application/octet-stream"));
        RecordingReceiver updater;
        auto* sender = NorvikRequestSender::initServiveUpdater(server.url("/part"), "", &updater,
            NorvikRequestSender::GET, {}, false);
        sender->setEncodeString(true);
        sender->start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return updater.calls() == 1; }, kComesWithinMs));
        EXPECT_EQ(updater.answers.value(0), c.text);
    }
    EXPECT_EQ(NorvikRequestSender::readConnectionStream(QByteArray("\x00\x00\x00\x00", 4)), QStringLiteral(""));
    EXPECT_THROW(NorvikRequestSender::readConnectionStream(QByteArray("\x01\x00", 2)), DataScanException);
}

TEST_F(RequestSenderTest, AShortScrambledAnswerIsAFailure)
{
    server.setDefaultResponse(Server::Response::bytes(scrambled(QStringLiteral("AB"), 5), "application/octet-stream"));
    showBoxesFirst();
    QPointer<NorvikRequestSender> sender =
        NorvikRequestSender::initServiveUpdater(server.url("/part"), "", &receiver, NorvikRequestSender::GET, {}, false);
    sender->setEncodeString(true);
    QSignalSpy failed(sender.data(), &NorvikRequestSender::failed);
    sender->start();
    ASSERT_TRUE(waitUntilGone(sender));
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(receiver.calls(), 0);
    EXPECT_FALSE(boxesShown());
}

TEST_F(RequestSenderTest, RawBytesGoToTheServiceUpdaterUnchanged)
{
    const QByteArray bytes("\x00\xff\x10 not text \xfe", 14);
    server.setDefaultResponse(Server::Response::bytes(bytes, "application/octet-stream"));
    auto* sender = NorvikRequestSender::initServiveUpdater(server.url("/data"), "", &receiver,
        NorvikRequestSender::GET, {}, false);
    sender->setGetAsNsData(true);
    sender->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return receiver.calls() == 1; }, kComesWithinMs));
    EXPECT_TRUE(receiver.answers.isEmpty());
    EXPECT_EQ(receiver.dataAnswers.value(0), bytes);
}

TEST_F(RequestSenderTest, ProgressFollowsTheAnnouncedLength)
{
    struct Case {
        const char* name;
        Server::Behaviour behaviour;
        qsizetype held;
        float progress;
    };
    const Case cases[] = {
        { "250 of 1000 bytes", Server::Behaviour::Answer, 250, 0.25f },
        { "no length announced", Server::Behaviour::AnswerWithoutLength, 100, 0.5f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Server::Response response = Server::Response::text(QByteArray(1000, 'x'));
        response.behaviour = c.behaviour;
        response.holdAfter = c.held;
        server.setDefaultResponse(response);
        RecordingReceiver client;
        NorvikRequestSender::init(server.url("/big"), "", &client, NorvikRequestSender::GET, {}, false)->start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return ZeltoUtils::progressValue() == c.progress; }, kComesWithinMs));
        server.releaseHeldBodies();
        ASSERT_TRUE(QTest::qWaitFor([&] { return client.calls() == 1; }, kComesWithinMs));
        EXPECT_EQ(client.answers[0].size(), 1000);
    }
}

TEST_F(RequestSenderTest, ScreensOfThePortalShowNoProgress)
{
    Server::Response response = Server::Response::text(QByteArray(1000, 'x'));
    response.holdAfter = 250;
    server.setDefaultResponse(response);
    ZeltoUtils::setProgressBar(7);
    send("/big", "", NorvikRequestSender::GET);
    ASSERT_TRUE(server.waitForRequests(1));
    server.releaseHeldBodies();
    ASSERT_TRUE(QTest::qWaitFor([&] { return receiver.calls() == 1; }, kComesWithinMs));
    // The box was reset to 0 when the request started and never moved.
    EXPECT_EQ(ZeltoUtils::progressValue(), 0.0f);
}

// The catalogue's check shows the box while it runs, as every request the
// user waits on does, and the box goes with its answer; a silent check opens
// none, though it has its loop passes to appear.
TEST_F(RequestSenderTest, ASilentCheckOpensNoBox)
{
    Server::Response held = Server::Response::text("ok");
    held.holdAfter = 0;
    server.setDefaultResponse(held);
    for (const bool showWaiting : { true, false }) {
        SCOPED_TRACE(showWaiting ? "showing" : "silent");
        server.clearRequests();
        receiver.answers.clear();
        auto* sender = NorvikRequestSender::initNewServices(server.url("/check"), QString(), &receiver,
            NorvikRequestSender::GET, {}, false);
        EXPECT_TRUE(sender->showWaiting());  // every constructor opens the box unless told not to
        sender->setShowWaiting(showWaiting);
        sender->start();
        ASSERT_TRUE(server.waitForRequests(1));
        if (showWaiting)
            EXPECT_TRUE(waitForBoxes());
        else
            EXPECT_FALSE(waitForBoxes(200));
        server.releaseHeldBodies();
        ASSERT_TRUE(QTest::qWaitFor([&] { return receiver.calls() == 1; }, kComesWithinMs));
        QCoreApplication::processEvents();
        EXPECT_FALSE(ZeltoUtils::boxesShownOrDue());
    }
}

TEST_F(RequestSenderTest, AReceiverThatGoesAwayIsNotCalled)
{
    Server::Response response = Server::Response::text("late");
    response.holdAfter = 1;
    server.setDefaultResponse(response);
    auto gone = std::make_unique<RecordingReceiver>();
    QPointer<NorvikRequestSender> sender = send("/late", "", NorvikRequestSender::GET, gone.get());
    ASSERT_TRUE(server.waitForRequests(1));
    gone.reset();
    server.releaseHeldBodies();
    EXPECT_TRUE(waitUntilGone(sender));
}

// The image fetch blocks the main thread, so its server answers from a thread
// of its own.
class ImageFetchTest : public WebTestFixture {
protected:
    NorvikRequestSender* imageSender(const QString& pathAndQuery, const QString& data, int mode)
    {
        return NorvikRequestSender::init(server.url(pathAndQuery), data, &receiver, mode, {}, true);
    }

    Server server { Server::Threading::OwnThread };
    RecordingReceiver receiver;
};

TEST_F(ImageFetchTest, FetchesTheImageInsideStartWithoutRunningTheLoop)
{
    server.setResponse("/img", Server::Response::bytes(pngBytes(3, 2), "image/png"));
    bool timerRan = false;
    QTimer::singleShot(0, [&] { timerRan = true; });
    QPointer<NorvikRequestSender> sender = imageSender("/img", "a=1", NorvikRequestSender::WEBSERVICE);
    sender->start();
    EXPECT_FALSE(timerRan);  // nothing else ran while the image was fetched
    ASSERT_FALSE(sender.isNull());
    EXPECT_EQ(sender->responseImage().size(), QSize(3, 2));
    const Server::Request request = server.lastRequest();
    EXPECT_EQ(request.method, "GET");  // whatever the send mode
    EXPECT_EQ(request.target, "/img?a=1");
    EXPECT_EQ(receiver.calls(), 0);  // only the web commands hear of an image
    EXPECT_TRUE(QTest::qWaitFor([&] { return timerRan && sender.isNull(); }, kComesWithinMs));
    EXPECT_FALSE(boxesShown());
}

TEST_F(ImageFetchTest, APhotoAnswerComesUpright)
{
    server.setResponse("/photo", Server::Response::bytes(ExifJpeg::sidewaysPhoto(), "image/jpeg"));
    QPointer<NorvikRequestSender> sender = imageSender("/photo", "", NorvikRequestSender::GET);
    sender->start();
    ASSERT_FALSE(sender.isNull());
    EXPECT_TRUE(ExifJpeg::isUprightPhoto(sender->responseImage()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return sender.isNull(); }, kComesWithinMs));
}

// The picture's redirects keep the same bounds as the sender's, counted by the
// fetch itself: 20 in a row and one on along https bring the picture; the
// 21st in a row and one from https down to http bring none.
TEST_F(ImageFetchTest, RedirectsAreFollowedWithinTheSameBounds)
{
    Server secure(Server::Threading::OwnThread, Server::Scheme::Https);
    ASSERT_TRUE(secure.isListening());
    const Server::Response picture = Server::Response::bytes(pngBytes(3, 2), "image/png");
    server.setRedirectRun("/hop", 21, picture);
    server.setResponse("/img", picture);
    secure.setResponse("/img", picture);
    secure.setResponse("/along", Server::Response::redirectTo("/img"));
    secure.setResponse("/down", Server::Response::redirectTo(server.url("/img").toUtf8()));
    const struct {
        const char* name;
        QString url;
        bool arrives;
    } cases[] = {
        { "twenty in a row", server.url("/hop/20"), true },
        { "the twenty-first in a row", server.url("/hop/21"), false },
        { "on along https", secure.url("/along"), true },
        { "down from https to http", secure.url("/down"), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<NorvikRequestSender> sender =
            NorvikRequestSender::init(c.url, "", &receiver, NorvikRequestSender::GET, {}, true);
        sender->start();
        ASSERT_FALSE(sender.isNull());
        if (c.arrives)
            EXPECT_EQ(sender->responseImage().size(), QSize(3, 2));
        else
            EXPECT_TRUE(sender->responseImage().isNull());
    }
}

TEST_F(ImageFetchTest, AnUnreadableImageGivesNone)
{
    NorvikRequestSender::setImageFetchTimeoutMs(300);
    server.setResponse("/large", Server::Response::bytes(pngBytes(3, 2), "image/png"));
    NorvikRequestSender::setResponseSizeLimit(pngBytes(3, 2).size() - 1);
    Server::Response silent;
    silent.behaviour = Server::Behaviour::NeverAnswer;
    server.setResponse("/silent", silent);
    server.setResponse("/html", Server::Response::text("<html>no</html>"));
    // A bitmap of one colour, far past the limit, that gzip makes smaller than it.
    QImage plain(64, 64, QImage::Format_RGB32);
    plain.fill(Qt::blue);
    QByteArray bitmap;
    QBuffer into(&bitmap);
    into.open(QIODevice::WriteOnly);
    plain.save(&into, "BMP");
    Server::Response compressed = Server::Response::bytes(bitmap, "image/bmp");
    compressed.compression = Server::Compression::Always;
    server.setResponse("/bitmap", compressed);
    ASSERT_LT(Server::gzip(bitmap).size(), pngBytes(3, 2).size() - 1);
    // A picture within the limit after an informational head, at once or a
    // moment later.
    const QByteArray small = pngBytes(1, 1);
    ASSERT_LT(small.size(), pngBytes(3, 2).size() - 1);
    Server::Response early = Server::Response::bytes(small, "image/png");
    early.interimHeads = { "103 Early Hints\r\nLink: </style.css>; rel=preload" };
    server.setResponse("/early", early);
    early.answerAfterInterimMs = 50;
    server.setResponse("/early-then-late", early);
    early.status = 404;
    server.setResponse("/early-then-missing", early);
    server.setDefaultResponse(Server::Response::text("missing", 404));
    struct Case {
        const char* name;
        QString url;
    };
    const Case cases[] = {
        { "no image bytes", server.url("/html") },
        { "status 404", server.url("/missing") },
        { "time-out", server.url("/silent") },
        { "refused", Server::refusingUrl("/img") },
        { "not http", QStringLiteral("file:///etc/hostname") },
        { "past the size limit", server.url("/large") },
        { "decompressed past the size limit", server.url("/bitmap") },
        { "an informational head before the picture", server.url("/early") },
        { "an informational head a moment before the picture", server.url("/early-then-late") },
        { "an informational head before a 404", server.url("/early-then-missing") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<NorvikRequestSender> sender =
            NorvikRequestSender::init(c.url, "", &receiver, NorvikRequestSender::GET, {}, true);
        sender->start();
        ASSERT_FALSE(sender.isNull());
        EXPECT_TRUE(sender->responseImage().isNull());
        EXPECT_TRUE(alertTexts().isEmpty());
    }
}

} // namespace

// The request sender's network stack, its thread just used, goes while the
// application object still stands, never after it has cleared itself.
TEST(ApplicationNetworkTest, TheNetworkStackGoesWhileTheApplicationStands)
{
    QProcess child;
    child.start(QStringLiteral(BRINDLE_NETWORK_TEARDOWN_PATH), {});
    ASSERT_TRUE(child.waitForFinished(kComesWithinMs));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    EXPECT_EQ(child.readAllStandardOutput().trimmed().toStdString(), "the network stack went while the application stood");
}
