// The proxy variables of the environment: which proxy each request goes
// through, and, against a real forward proxy that relays absolute-form
// requests and refuses CONNECT, that the request sender's text, SOAP and
// picture requests reach a server that only the proxy can resolve, while
// no_proxy hosts and loopback are reached straight. Either way an answer cut
// short stays a failed connection. The straight cases need an address of
// this machine that is not loopback; on a machine that has none they run in
// a network of their own that has one.
#include "WebTestFixture.h"

#include "engine/EnvironmentProxy.h"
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

struct ProxyCase {
    const char* name;
    ProxyEnvironment::Values variables;
    const char* url;
    QNetworkProxy::ProxyType type;
    const char* host = "";
    quint16 port = 0;
};

TEST(EnvironmentProxyTest, ReadsTheVariablesAsCommandLineClientsDo)
{
    using P = QNetworkProxy;
    const QString proxy = QStringLiteral("http://relay.example:3128");
    const ProxyCase cases[] = {
        { "no variables", {}, "http://portal.example/x", P::NoProxy },
        { "http_proxy for http", { { "http_proxy", proxy } }, "http://portal.example/x", P::HttpProxy, "relay.example", 3128 },
        { "HTTP_PROXY alone", { { "HTTP_PROXY", proxy } }, "http://portal.example/x", P::HttpProxy, "relay.example", 3128 },
        { "the lower-case name wins", { { "http_proxy", proxy }, { "HTTP_PROXY", "http://other:1" } }, "http://portal.example/x",
            P::HttpProxy, "relay.example", 3128 },
        { "http_proxy is not for https", { { "http_proxy", proxy } }, "https://portal.example/x", P::NoProxy },
        { "https_proxy for https", { { "https_proxy", proxy } }, "https://portal.example/x", P::HttpProxy, "relay.example", 3128 },
        { "no scheme, no port", { { "http_proxy", "relay.example" } }, "http://portal.example/", P::HttpProxy, "relay.example", 1080 },
        { "a socks5 proxy", { { "http_proxy", "socks5://relay.example:9050" } }, "http://portal.example/", P::Socks5Proxy,
            "relay.example", 9050 },
        { "a proxy it cannot speak to", { { "http_proxy", "https://relay.example:443" } }, "http://portal.example/", P::NoProxy },
        { "loopback address", { { "http_proxy", proxy } }, "http://127.0.0.1:8734/x", P::NoProxy },
        { "another loopback address", { { "http_proxy", proxy } }, "http://127.4.5.6/x", P::NoProxy },
        { "IPv6 loopback", { { "http_proxy", proxy } }, "http://[::1]:80/x", P::NoProxy },
        { "localhost", { { "http_proxy", proxy } }, "http://localhost:80/x", P::NoProxy },
        { "no_proxy names the host", { { "http_proxy", proxy }, { "no_proxy", "other.example, portal.example" } },
            "http://portal.example/x", P::NoProxy },
        { "NO_PROXY names the host", { { "http_proxy", proxy }, { "NO_PROXY", "portal.example" } }, "http://portal.example/x",
            P::NoProxy },
        { "no_proxy names a parent domain", { { "http_proxy", proxy }, { "no_proxy", ".example" } }, "http://portal.example/x",
            P::NoProxy },
        { "a name's tail is no domain of it", { { "http_proxy", proxy }, { "no_proxy", "tal.example" } },
            "http://portal.example/x", P::HttpProxy, "relay.example", 3128 },
        { "no_proxy with a port", { { "http_proxy", proxy }, { "no_proxy", "portal.example:8080" } },
            "http://portal.example:8080/x", P::NoProxy },
        { "no_proxy names the address", { { "http_proxy", proxy }, { "no_proxy", "192.0.2.7" } }, "http://192.0.2.7:81/x",
            P::NoProxy },
        { "no_proxy names an address block", { { "http_proxy", proxy }, { "no_proxy", "192.0.2.0/24" } },
            "http://192.0.2.7/x", P::NoProxy },
        { "outside the block", { { "http_proxy", proxy }, { "no_proxy", "192.0.2.0/24" } }, "http://198.51.100.1/x",
            P::HttpProxy, "relay.example", 3128 },
        { "no_proxy is everything", { { "http_proxy", proxy }, { "no_proxy", "*" } }, "http://portal.example/x", P::NoProxy },
    };
    for (const ProxyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ProxyEnvironment environment(c.variables);
        const QNetworkProxy chosen = EnvironmentProxy::forUrl(QUrl(QString::fromLatin1(c.url)));
        EXPECT_EQ(chosen.type(), c.type);
        if (c.type != P::NoProxy) {
            EXPECT_EQ(chosen.hostName(), QString::fromLatin1(c.host));
            EXPECT_EQ(chosen.port(), c.port);
        }
    }
}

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
    const ProxyEnvironment environment({ { "http_proxy", deadProxy }, { "no_proxy", address } });
    EXPECT_EQ(pictureOf(elsewhere.url("/img")).size(), QSize(4, 4));
    EXPECT_EQ(pictureOf(server.url("/img")).size(), QSize(3, 2));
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
