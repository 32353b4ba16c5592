// The sample server's connections from raw clients: a request whose header or
// declared body passes the limit is refused before it has been sent whole, a
// body within the limit passes whatever it holds, and a connection that goes
// quiet is closed.
#include "server/PortalServer.h"

#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace std::chrono_literals;

// A raw connection to the server that gathers what comes back.
class RawClient {
public:
    explicit RawClient(quint16 port)
    {
        QObject::connect(&m_socket, &QIODevice::readyRead, [this] { m_received += m_socket.readAll(); });
        m_socket.connectToHost(QHostAddress::LocalHost, port);
    }

    void send(const QByteArray& bytes) { m_socket.write(bytes); }
    bool waitForAnswers(qsizetype count)
    {
        return QTest::qWaitFor([&] { return m_received.count("HTTP/1.1 ") >= count; }, 10000);
    }
    bool waitForClose()
    {
        return QTest::qWaitFor([&] { return m_socket.state() == QAbstractSocket::UnconnectedState; }, 10000);
    }
    const QByteArray& received() const { return m_received; }

private:
    QTcpSocket m_socket;
    QByteArray m_received;
};

class GuardedTcpServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(state.isValid());
        server = std::make_unique<PortalServer>(state.path(), PortalServer::defaultContentFolder());
        limits.idleTimeout = 1s;
        ASSERT_NE(server->listen(0, limits), 0);
    }

    // Sends `bytes` on a new connection and reads what comes back until the
    // server closes the connection.
    QByteArray exchange(const QByteArray& bytes)
    {
        RawClient client(server->port());
        client.send(bytes);
        EXPECT_TRUE(client.waitForClose()) << "the server kept the connection";
        return client.received();
    }

    QTemporaryDir state;
    std::unique_ptr<PortalServer> server;
    GuardedTcpServer::Limits limits;
};

QByteArray post(const QByteArray& headers, const QByteArray& body = {})
{
    return "POST /MobileService.asmx HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml; charset=utf-8\r\n" + headers
        + "\r\n" + body;
}

QByteArray statusLine(const QByteArray& answer)
{
    return answer.left(answer.indexOf("\r\n"));
}

} // namespace

// Each refusal comes while the client is still sending: the server has read
// the header and no more.
TEST_F(GuardedTcpServerTest, RefusesOverLongRequestsBeforeTheirEnd)
{
    const QByteArray part(256 * 1024, 'x');
    struct Case {
        const char* what;
        QByteArray request;
        QByteArray status;
    };
    const Case cases[] = {
        { "a 500 MiB body declared, a part sent", post("Content-Length: 524288000\r\n", part), "HTTP/1.1 413 Payload Too Large" },
        { "a body one byte over the limit", post("Content-Length: " + QByteArray::number(limits.maxBodyBytes + 1) + "\r\n"),
            "HTTP/1.1 413 Payload Too Large" },
        { "a length past 64 bits", post("Content-Length: 99999999999999999999999\r\n", part), "HTTP/1.1 413 Payload Too Large" },
        { "a header line without end", post("X-Filler: " + QByteArray(limits.maxHeaderBytes, 'a')),
            "HTTP/1.1 431 Request Header Fields Too Large" },
        { "a body in chunks", post("Transfer-Encoding: chunked\r\n", "40000\r\n" + part), "HTTP/1.1 411 Length Required" },
        { "a length that is no number", post("Content-Length: -1\r\n", part), "HTTP/1.1 400 Bad Request" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray answer = exchange(c.request);
        EXPECT_EQ(statusLine(answer), c.status) << answer.left(200).toStdString();
        EXPECT_TRUE(answer.contains("\r\nConnection: close\r\n"));
    }
}

// The guard follows each body to its declared end: what a body holds is not
// taken for a header, and the request after it on the same connection is
// served too.
TEST_F(GuardedTcpServerTest, ServesBodiesWithinTheLimitAndTheRequestsAfterThem)
{
    QByteArray body = "\r\n\r\nContent-Length: 999999999\r\n\n\n";
    body += QByteArray(limits.maxBodyBytes - body.size(), 'b');
    RawClient client(server->port());
    client.send(post("Content-Length: " + QByteArray::number(body.size()) + "\r\n", body));
    ASSERT_TRUE(client.waitForAnswers(1));
    EXPECT_EQ(statusLine(client.received()), "HTTP/1.1 400 Bad Request") << "not a SOAP call, but read to its end";
    client.send("GET /Downloads/isfahan-guide.txt HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    ASSERT_TRUE(client.waitForClose()) << "idle after the answers";
    EXPECT_EQ(client.received().count("HTTP/1.1 "), 2) << client.received().toStdString();
    EXPECT_TRUE(client.received().contains("HTTP/1.1 200 OK"));
    EXPECT_TRUE(client.received().contains(QStringLiteral("راهنمای کوتاه گردشگری اصفهان").toUtf8()));
}

TEST_F(GuardedTcpServerTest, ClosesIdleConnections)
{
    for (const QByteArray& sent : { QByteArray(), QByteArray("GET /Downloads/isfahan-guide.txt HTTP/1.1\r\nHo"),
             post("Content-Length: 100\r\n", "<a") }) {
        SCOPED_TRACE(sent.toStdString());
        EXPECT_EQ(exchange(sent), QByteArray());
    }
}
