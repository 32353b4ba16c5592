// The proxy variables of the environment, against a real forward proxy that
// relays absolute-form requests and refuses CONNECT: the request sender's
// text, SOAP and picture requests reach a server that only the proxy can
// resolve, while no_proxy hosts and loopback are reached straight. Either way
// an answer cut short stays a failed connection. The straight cases need an
// address of this machine that is not loopback; on a machine that has none
// they run in a network of their own that has one.
#include "WebTestFixture.h"

#include "support/LoopbackForwardProxy.h"
#include "support/PrivateNetwork.h"
#include "support/ProxyEnvironment.h"

#include <QPointer>
#include <QSignalSpy>
#include <QUrl>

namespace {

using Server = LoopbackHttpServer;

// A name no resolver knows but the test's proxy.
const QString kProxiedHost = QStringLiteral("portal.brindle.test");

class ProxiedRequestTest : public WebTestFixture {
protected:
    void SetUp() override
    {
        WebTestFixture::SetUp();
        server.setResponse("/answer", Server::Response::text("ok"));
        server.setResponse("/img", Server::Response::bytes(pngBytes(3, 2), "image/png"));
        proxy.addHost(kProxiedHost, server.port());
    }

    QString proxiedUrl(const QString& path) const
    {
        return QStringLiteral("http://%1:%2%3").arg(kProxiedHost).arg(server.port()).arg(path);
    }

    // The text answer a request to `url` in `mode` brings, or a null text when it fails.
    QString answerOf(const QString& url, int mode)
    {
        receiver.answers.clear();
        QPointer<NorvikRequestSender> sender = NorvikRequestSender::initNewServices(url, "a=1", &receiver, mode, {}, false);
        sender->start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return sender.isNull(); }, kComesWithinMs));
        return receiver.answers.value(0);
    }

    QImage pictureOf(const QString& url)
    {
        QPointer<NorvikRequestSender> sender = NorvikRequestSender::init(url, "", &receiver, NorvikRequestSender::GET, {}, true);
        sender->start();
        const QImage picture = sender ? sender->responseImage() : QImage();
        EXPECT_TRUE(QTest::qWaitFor([&] { return sender.isNull(); }, kComesWithinMs));
        return picture;
    }

    // Whether a request for a chunked answer cut after whole chunks fails, as
    // it must, rather than bringing what came as the answer.
    bool aCutAnswerFails(const QString& url)
    {
        receiver.answers.clear();
        QPointer<NorvikRequestSender> sender =
            NorvikRequestSender::initNewServices(url, "", &receiver, NorvikRequestSender::GET, {}, false);
        QSignalSpy failed(sender.data(), &NorvikRequestSender::failed);
        sender->start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return sender.isNull(); }, kComesWithinMs));
        return failed.count() == 1 && receiver.calls() == 0;
    }

    static Server::Response cutChunkedAnswer()
    {
        Server::Response response = Server::Response::text(QByteArray(40000, 'a'));
        response.behaviour = Server::Behaviour::AnswerChunked;
        response.cutAfter = 5 * 4096;
        return response;
    }

    Server server { Server::Threading::OwnThread };
    LoopbackForwardProxy proxy;
    RecordingReceiver receiver;
};

TEST_F(ProxiedRequestTest, PlainHttpGoesThroughTheProxyInAbsoluteForm)
{
    const ProxyEnvironment environment({ { "http_proxy", proxy.url() } });
    EXPECT_EQ(answerOf(proxiedUrl("/answer"), NorvikRequestSender::GET), u"ok");
    EXPECT_EQ(answerOf(proxiedUrl("/answer"), NorvikRequestSender::WEBSERVICE), u"ok");
    EXPECT_EQ(pictureOf(proxiedUrl("/img")).size(), QSize(3, 2));

    const QByteArray target = proxiedUrl("").toLatin1();
    EXPECT_EQ(proxy.relayed().join('\n').toStdString(), ("GET " + target + "/answer?a=1 HTTP/1.1\n"
        "POST " + target + "/answer HTTP/1.1\n" "GET " + target + "/img HTTP/1.1").toStdString());
    EXPECT_EQ(proxy.refused().join('\n').toStdString(), "");
    ASSERT_EQ(server.requestCount(), 3);
    EXPECT_EQ(server.requests().at(1).body, "a=1");
}

TEST_F(ProxiedRequestTest, TheUpperCaseVariableNamesTheProxyToo)
{
    const ProxyEnvironment environment({ { "HTTP_PROXY", proxy.url() } });
    EXPECT_EQ(answerOf(proxiedUrl("/answer"), NorvikRequestSender::GET), u"ok");
    EXPECT_EQ(proxy.relayed().size(), 1);
}

TEST_F(ProxiedRequestTest, NoProxyHostsAndLoopbackAreReachedStraight)
{
    const QString address = ProxyEnvironment::otherAddressOfThisMachine();
    if (address.isEmpty())
        return PrivateNetwork::runThisTestThere();
    Server elsewhere(Server::Threading::OwnThread, address);
    elsewhere.setResponse("/answer", Server::Response::text("straight"));
    elsewhere.setResponse("/img", Server::Response::bytes(pngBytes(4, 4), "image/png"));
    // Through the proxy, no request could arrive: it names a port nobody listens on.
    const QString deadProxy = Server::refusingUrl("");
    struct Case {
        const char* name;
        ProxyEnvironment::Values variables;
        QString url;
    };
    const Case cases[] = {
        { "no variables", {}, elsewhere.url("/answer") },
        { "a no_proxy host", { { "http_proxy", deadProxy }, { "no_proxy", "example.org," + address } }, elsewhere.url("/answer") },
        { "a no_proxy host after a blank", { { "http_proxy", deadProxy }, { "no_proxy", "example.org " + address } },
            elsewhere.url("/answer") },
        { "a NO_PROXY host", { { "HTTP_PROXY", deadProxy }, { "NO_PROXY", address } }, elsewhere.url("/answer") },
        { "loopback", { { "http_proxy", deadProxy } }, server.url("/answer") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProxyEnvironment environment(c.variables);
        const QString expected = c.url.startsWith(server.url("")) ? QStringLiteral("ok") : QStringLiteral("straight");
        EXPECT_EQ(answerOf(c.url, NorvikRequestSender::GET), expected);
        EXPECT_EQ(answerOf(c.url, NorvikRequestSender::WEBSERVICE), expected);
    }
    for (const QString& noProxy : { address, "example.org " + address }) {
        SCOPED_TRACE(noProxy.toStdString());
        const ProxyEnvironment environment({ { "http_proxy", deadProxy }, { "no_proxy", noProxy } });
        EXPECT_EQ(pictureOf(elsewhere.url("/img")).size(), QSize(4, 4));
        EXPECT_EQ(pictureOf(server.url("/img")).size(), QSize(3, 2));
    }
    EXPECT_TRUE(alertTexts().isEmpty()) << alertTexts().join(u'\n').toStdString();
}

TEST_F(ProxiedRequestTest, AnAnswerCutShortFailsThroughTheProxyAndStraight)
{
    const QString address = ProxyEnvironment::otherAddressOfThisMachine();
    if (address.isEmpty())
        return PrivateNetwork::runThisTestThere();
    server.setResponse("/cut", cutChunkedAnswer());
    // A straight connection read unbuffered takes some cuts for whole
    // answers, not all: a few trials of each.
    constexpr int kTrials = 20;
    {
        const ProxyEnvironment environment({ { "http_proxy", proxy.url() } });
        for (int trial = 0; trial < kTrials; ++trial)
            EXPECT_TRUE(aCutAnswerFails(proxiedUrl("/cut"))) << "through the proxy, trial " << trial;
        EXPECT_EQ(proxy.relayed().size(), kTrials);
    }
    Server elsewhere(Server::Threading::OwnThread, address);
    elsewhere.setResponse("/cut", cutChunkedAnswer());
    const ProxyEnvironment environment({ { "http_proxy", proxy.url() }, { "no_proxy", address } });
    for (int trial = 0; trial < kTrials; ++trial)
        EXPECT_TRUE(aCutAnswerFails(elsewhere.url("/cut"))) << "straight, trial " << trial;
    EXPECT_EQ(proxy.relayed().size(), kTrials);
}

} // namespace
