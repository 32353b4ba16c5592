// The sample server's connections from raw clients: a request whose header or
// declared body passes the limit is refused before it has been sent whole, a
// body within the limit passes whatever it holds, a connection that goes
// quiet or sends a request too slowly is closed, the connections open at once
// are bounded and cannot all be held by slow clients, a request that asks for
// the end of the connection is its last, and a client that reads no answers
// makes the server read no more of its requests.
#include "server/PortalServer.h"
#include "support/Waits.h"

#include <QDeadlineTimer>
#include <QHttpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/socket.h>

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

    // Nothing once the connection has closed.
    void send(const QByteArray& bytes)
    {
        if (m_socket.state() != QAbstractSocket::UnconnectedState)
            m_socket.write(bytes);
    }
    void abort() { m_socket.abort(); }
    // Whether that many answers came before the connection closed.
    bool waitForAnswers(qsizetype count)
    {
        const auto answered = [&] { return m_received.count("HTTP/1.1 ") >= count; };
        static_cast<void>(
            QTest::qWaitFor([&] { return answered() || m_socket.state() == QAbstractSocket::UnconnectedState; }, kComesWithinMs));
        return answered();
    }
    bool waitForClose(std::chrono::milliseconds within = std::chrono::milliseconds(kComesWithinMs))
    {
        return QTest::qWaitFor([&] { return m_socket.state() == QAbstractSocket::UnconnectedState; }, int(within.count()));
    }
    const QByteArray& received() const { return m_received; }

private:
    QTcpSocket m_socket;
    QByteArray m_received;
};

const QByteArray kGuide = "GET /Downloads/isfahan-guide.txt HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

class GuardedTcpServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(state.isValid());
        limits.idleTimeout = 1s;
        listen();
    }

    // A new server with the fixture's limits.
    void listen()
    {
        server = std::make_unique<PortalServer>(state.path(), PortalServer::defaultContentFolder());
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

    // `count` connections, each served a request and left open.
    std::vector<std::unique_ptr<RawClient>> servedConnections(int count) const
    {
        std::vector<std::unique_ptr<RawClient>> open;
        for (int i = 0; i < count; ++i) {
            open.push_back(std::make_unique<RawClient>(server->port()));
            open.back()->send(kGuide);
            EXPECT_TRUE(open.back()->waitForAnswers(1)) << "connection " << i;
        }
        return open;
    }

    // Whether a new client is served before long; the server may learn of a
    // connection that went only on its next turns.
    bool aNewClientIsServed() const
    {
        return QTest::qWaitFor([&] {
            RawClient client(server->port());
            client.send(kGuide);
            return client.waitForAnswers(1);
        }, kComesWithinMs);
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

QByteArray lastStatusLine(const QByteArray& answers)
{
    return statusLine(answers.mid(answers.lastIndexOf("HTTP/1.1 ")));
}

// A client that sends its request a byte at a time, each well within the idle
// timeout, is refused once the request timeout has passed since the request's
// first byte: in its header or in its body, and in a later request of a
// kept-alive connection as in the first.
TEST_F(GuardedTcpServerTest, RefusesARequestThatTakesTooLong)
{
    limits.requestTimeout = 300ms;
    listen();
    struct Case {
        const char* what;
        QByteArray start;
        QByteArray drop;  // then sent every 100 ms
        qsizetype answersBefore;
    };
    const Case cases[] = {
        { "the header", "GET /Downloads/isfahan-guide.txt HTTP/1.1\r\n", "X", 0 },
        { "the body", post("Content-Length: 1000\r\n", "<"), "x", 0 },
        { "the body of a second request", kGuide + post("Content-Length: 1000\r\n", "<"), "x", 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawClient client(server->port());
        client.send(c.start);
        QTimer drip;
        QObject::connect(&drip, &QTimer::timeout, [&] { client.send(c.drop); });
        drip.start(100ms);
        ASSERT_TRUE(client.waitForClose()) << "the slow request kept the connection";
        EXPECT_EQ(client.received().count("HTTP/1.1 "), c.answersBefore + 1) << client.received().left(300).toStdString();
        EXPECT_EQ(lastStatusLine(client.received()), "HTTP/1.1 408 Request Timeout");
    }
}

// The request timeout runs from a request's own first byte: a pause between
// two requests of a connection, longer than that timeout and within the idle
// one, cuts no request that comes whole after it.
TEST_F(GuardedTcpServerTest, TimesEachRequestFromItsOwnFirstByte)
{
    limits.requestTimeout = 300ms;
    limits.idleTimeout = 5s;
    listen();
    RawClient client(server->port());
    client.send(kGuide);
    ASSERT_TRUE(client.waitForAnswers(1));
    QTest::qWait(int(3 * limits.requestTimeout.count()));
    client.send(post("Content-Length: 4\r\n", "<a/>"));
    ASSERT_TRUE(client.waitForAnswers(2)) << client.received().left(300).toStdString();
    EXPECT_EQ(statusLine(client.received()), "HTTP/1.1 200 OK");
    EXPECT_EQ(lastStatusLine(client.received()), "HTTP/1.1 400 Bad Request") << "not a SOAP call, but served";
}

// Clients that each hold a connection with a request sent a byte at a time
// cannot keep the server's connections: each is cut at the request timeout,
// and a new client is served while they go on sending.
TEST_F(GuardedTcpServerTest, SlowClientsCannotHoldTheConnections)
{
    limits.requestTimeout = 500ms;
    limits.maxConnections = 3;
    listen();
    const std::vector<std::unique_ptr<RawClient>> slow = servedConnections(limits.maxConnections);
    ASSERT_FALSE(HasFailure());
    for (const auto& client : slow)
        client->send(post("Content-Length: 1000\r\n", "<"));
    QTimer drip;
    QObject::connect(&drip, &QTimer::timeout, [&] {
        for (const auto& client : slow)
            client->send("x");
    });
    drip.start(100ms);

    EXPECT_TRUE(aNewClientIsServed());
    for (const auto& client : slow) {
        EXPECT_TRUE(client->waitForClose());
        EXPECT_EQ(lastStatusLine(client->received()), "HTTP/1.1 408 Request Timeout");
    }
}

// The answers a raw client received, each read to the end its
// Content-Length gives; -1 when one is cut short or the bytes end otherwise.
qsizetype wholeAnswers(const QByteArray& received)
{
    qsizetype answers = 0;
    qsizetype at = 0;
    while (at < received.size()) {
        const qsizetype headerEnd = received.indexOf("\r\n\r\n", at);
        const qsizetype field = received.indexOf("\r\nContent-Length: ", at);
        if (headerEnd < 0 || field < 0 || field > headerEnd)
            return -1;
        const qsizetype valueStart = field + qstrlen("\r\nContent-Length: ");
        at = headerEnd + 4 + received.mid(valueStart, received.indexOf("\r\n", valueStart) - valueStart).toLongLong();
        if (at > received.size())
            return -1;
        ++answers;
    }
    return answers;
}

// A request that asks for the end of the connection is its last: it is
// answered whole, the requests after it are not, and the server closes the
// connection well before the idle timeout. A request that asks to keep it, or
// asks nothing in HTTP/1.1, leaves it open for the next.
TEST_F(GuardedTcpServerTest, ClosesTheConnectionAfterTheLastRequest)
{
    limits.idleTimeout = 10min;
    listen();
    const QByteArray close = "GET /Downloads/isfahan-guide.txt HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    const QByteArray oldVersion = "GET /Downloads/isfahan-guide.txt HTTP/1.0\r\n\r\n";
    const QByteArray oldKeepingAlive = "GET /Downloads/isfahan-guide.txt HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n";
    struct Case {
        const char* what;
        QByteArray requests;
        qsizetype answers;
        bool closes;
    };
    const Case cases[] = {
        { "Connection: close", close, 1, true },
        { "close among the options", QByteArray(close).replace("Connection: close", "Connection: TE, Close"), 1, true },
        { "a body before the close", post("Content-Length: 4\r\nConnection: close\r\n", "<a/>"), 1, true },
        { "HTTP/1.0", oldVersion, 1, true },
        { "requests before and after the last", kGuide + close + kGuide, 2, true },
        { "HTTP/1.0 with keep-alive", oldKeepingAlive + kGuide, 2, false },
        { "HTTP/1.1", kGuide + kGuide, 2, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawClient client(server->port());
        client.send(c.requests);
        if (c.closes) {
            ASSERT_TRUE(client.waitForClose()) << "the connection was left open";
        } else {
            ASSERT_TRUE(client.waitForAnswers(c.answers));
            EXPECT_FALSE(client.waitForClose(100ms)) << "the connection was closed";
        }
        EXPECT_EQ(wholeAnswers(client.received()), c.answers) << client.received().left(300).toStdString();
    }
}

// One connection more than the bound is closed unanswered; once an open one
// has gone, a new one is served.
TEST_F(GuardedTcpServerTest, KeepsNoMoreThanItsConnections)
{
    limits.maxConnections = 2;
    listen();
    const std::vector<std::unique_ptr<RawClient>> open = servedConnections(limits.maxConnections);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(exchange(kGuide), QByteArray()) << "one connection over the bound";

    open.front()->abort();
    // Until the server has learnt of the close, a new client is turned away
    // like the one before.
    EXPECT_TRUE(aNewClientIsServed());
}

// A client that sends many requests and reads none of the answers: the server
// answers while its unsent answers are within their bound and then reads no
// more requests, so it never holds more than the bound and one answer. Once
// the client reads, every request is answered, in order. The system's buffers
// of the connection are kept small on both ends, so that a few answers fill
// them and what piles up after that is the server's own, however busy the
// machine.
TEST_F(GuardedTcpServerTest, ReadsNoMoreRequestsWhileTheAnswersPileUp)
{
    constexpr int kRequests = 40;
    constexpr int kSystemBufferBytes = 8 * 1024;
    const QByteArray page(64 * 1024, 'p');
    limits.maxUnsentBytes = 256 * 1024;
    GuardedTcpServer* front = new GuardedTcpServer(limits);
    ASSERT_TRUE(front->listen(QHostAddress::LocalHost, 0));
    // A connection the system accepts takes the listening socket's send buffer.
    ASSERT_EQ(::setsockopt(int(front->socketDescriptor()), SOL_SOCKET, SO_SNDBUF, &kSystemBufferBytes,
                  sizeof kSystemBufferBytes), 0);
    qint64 mostUnsent = 0;
    int answered = 0;
    QHttpServer http;
    http.route(QStringLiteral("/page"), [&] {
        for (const QTcpSocket* socket : front->findChildren<QTcpSocket*>())
            mostUnsent = std::max(mostUnsent, socket->bytesToWrite());
        return QByteArray::number(++answered) + ' ' + page;
    });
    http.bind(front);

    QTcpSocket client;
    // The client takes nothing from the system's buffers past this until it
    // reads, and those are small: set on a bound socket, before it connects.
    client.setReadBufferSize(1024);
    ASSERT_TRUE(client.bind(QHostAddress::LocalHost, 0));
    client.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kSystemBufferBytes);
    client.connectToHost(QHostAddress::LocalHost, front->serverPort());
    QByteArray requests;
    for (int i = 0; i < kRequests; ++i)
        requests += "GET /page HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    client.write(requests);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto sockets = front->findChildren<QTcpSocket*>();
        return sockets.size() == 1 && sockets.front()->bytesToWrite() > limits.maxUnsentBytes;
    }, kComesWithinMs)) << "the answers never piled up";
    const int answeredThen = answered;
    for (int turn = 0; turn < 50; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(answered, answeredThen) << "requests were read while the answers piled up";
    EXPECT_LT(answered, kRequests) << "every request was read while the answers piled up";
    EXPECT_LE(mostUnsent, limits.maxUnsentBytes);

    // The client reads as fast as the answers come.
    client.setReadBufferSize(0);
    QByteArray received;
    int answers = 0;
    qsizetype searched = 0;
    const QDeadlineTimer deadline(kComesWithinMs);
    qsizetype lastAnswerAt = -1;
    // The last answer is whole once its body has come as long as it says.
    const auto lastAnswerWhole = [&] {
        const qsizetype bodyAt = received.indexOf("\r\n\r\n", lastAnswerAt);
        if (bodyAt < 0)
            return false;
        const QByteArray head = received.mid(lastAnswerAt, bodyAt - lastAnswerAt).toLower();
        const qsizetype lengthAt = head.indexOf("content-length:");
        if (lengthAt < 0)
            return false;
        const qsizetype lengthEnd = head.indexOf("\r\n", lengthAt);
        const qint64 length = head.mid(lengthAt + 15, lengthEnd < 0 ? -1 : lengthEnd - lengthAt - 15).trimmed().toLongLong();
        return received.size() >= bodyAt + 4 + length;
    };
    while (!(answers == kRequests && lastAnswerWhole()) && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        received += client.readAll();
        for (qsizetype at; (at = received.indexOf("HTTP/1.1 200 OK", searched)) >= 0; searched = at + 1) {
            ++answers;
            lastAnswerAt = at;
        }
        searched = std::max<qsizetype>(searched, received.size() - 16);
    }
    ASSERT_EQ(answers, kRequests) << answered << " answered";
    ASSERT_TRUE(lastAnswerWhole()) << "the last answer was cut short";
    EXPECT_LE(mostUnsent, limits.maxUnsentBytes);
    qsizetype at = 0;
    for (int i = 1; i <= kRequests; ++i) {
        at = received.indexOf("\r\n\r\n", at) + 4;
        ASSERT_EQ(received.mid(at, received.indexOf(' ', at) - at), QByteArray::number(i)) << "answer " << i;
    }
}
