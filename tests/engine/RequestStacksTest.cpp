// The app's network stacks as a line per host: at most six requests to a host
// that somebody waits for are in flight, the rest go out in the order asked
// as the app sees others end, and a request that leaves the line before its
// turn never goes out. A request nobody waits for any more holds none of
// those six places, a request in line fails at its time-out only while its
// host sends nothing, and a host never has more than six threads at once.
#include "engine/ApplicationNetwork.h"
#include "engine/RequestStacks.h"
#include "support/LoopbackHttpServer.h"
#include "support/ProcessThreads.h"
#include "support/Waits.h"

#include <QList>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using Server = LoopbackHttpServer;

// The name the kernel lists a network stack's thread by.
constexpr const char* kNetworkThread = "QNetworkAccessM";

// Requests made through the stacks, GETs and POSTs in turn, each to a path
// of its own ("/r<number>"), and what became of them. A reply goes once it
// has ended, as the app's own do: a retired stack goes only once its
// replies have.
class Asked {
public:
    struct Ended {
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        int status = 0;
        QByteArray body;
    };

    explicit Asked(const Server& server)
        : m_server(server)
    {
    }

    void ask(int number, int timeoutMs = 0)
    {
        QNetworkRequest request(QUrl(m_server.url(QStringLiteral("/r%1").arg(number))));
        request.setTransferTimeout(timeoutMs);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        const auto sent = [this, number](QNetworkReply& reply) {
            m_sent << number;
            QObject::connect(&reply, &QNetworkReply::finished, &reply, [this, number, &reply] {
                m_ended[number] = { reply.error(), reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply.readAll() };
                reply.deleteLater();
            });
        };
        const auto late = [this, number] { m_timedOut << number; };
        m_turns[number] = number % 2 == 0 ? m_stacks.get(request, sent, late)
                                          : m_stacks.post(request, "n=" + QByteArray::number(number), sent, late);
    }
    RequestStacks::Turn& turn(int number) { return m_turns[number]; }
    // In the order they went out.
    const QList<int>& sent() const { return m_sent; }
    const QList<int>& timedOut() const { return m_timedOut; }
    const std::map<int, Ended>& ended() const { return m_ended; }
    bool allEnded() const { return m_ended.size() == size_t(m_sent.size()); }

private:
    const Server& m_server;
    RequestStacks m_stacks;
    std::map<int, RequestStacks::Turn> m_turns;
    QList<int> m_sent;
    std::map<int, Ended> m_ended;
    QList<int> m_timedOut;
};

// The numbers of the paths the server has been asked, from the request `from` on, in order.
QList<int> numbersAsked(const Server& server, int from = 0)
{
    QList<int> numbers;
    for (const Server::Request& request : server.requests().mid(from))
        numbers << request.path().mid(2).toInt();
    return numbers;
}

QList<int> sorted(QList<int> numbers)
{
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Every answer's head goes out at once and its body, its own path's, only when the test lets it.
void holdEveryBody(Server& server)
{
    server.setHandler([](const Server::Request& request) {
        Server::Response held = Server::Response::text("the answer to " + request.path());
        held.holdAfter = 0;
        return held;
    });
}

TEST(RequestStacksTest, RequestsBeyondSixGoOutInTheOrderAskedAndOneThatLeftTheLineNever)
{
    Server server;
    holdEveryBody(server);
    Asked asked(server);
    constexpr int kAsked = 10;
    for (int i = 0; i < kAsked; ++i)
        asked.ask(i);
    EXPECT_EQ(asked.sent(), QList<int>({ 0, 1, 2, 3, 4, 5 }));
    ASSERT_TRUE(server.waitForRequests(6));
    EXPECT_TRUE(asked.turn(6).isWaiting());
    asked.turn(7).leave();
    EXPECT_FALSE(asked.turn(7).isWaiting());

    // As the answers come whole, the stacks take the requests in line.
    server.releaseHeldBodies();
    ASSERT_TRUE(server.waitForRequests(kAsked - 1));
    server.releaseHeldBodies();
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.sent().size() == kAsked - 1 && asked.allEnded(); }, kComesWithinMs));
    QTest::qWait(100);
    EXPECT_EQ(asked.sent(), QList<int>({ 0, 1, 2, 3, 4, 5, 6, 8, 9 }));
    EXPECT_EQ(sorted(numbersAsked(server)), QList<int>({ 0, 1, 2, 3, 4, 5, 6, 8, 9 }));
}

// A request nobody waits for any more (its service ended, its receiver
// went), in flight or in line, holds no place among the six of its host that
// somebody waits for: the requests asked after it go out at once. It still
// goes out as asked, on places of its own, six to a host, and runs to its
// end: every request gets its own whole answer.
TEST(RequestStacksTest, ARequestNobodyWaitsForHoldsNoPlaceOfThoseSomebodyWaitsFor)
{
    const struct {
        const char* name;
        int first;                 // asked first: six go out, the rest wait in line
        QList<int> leftAtOnce;     // then nobody waits for these any more
        int more;                  // then these are asked (from `first` on) and left as they go out
        QList<int> outAtOnce;      // of all, those that go out at once, before any body comes
    } cases[] = {
        { "six in flight left", 6, { 0, 1, 2, 3, 4, 5 }, 0, { 0, 1, 2, 3, 4, 5, 100, 101, 102, 103, 104, 105 } },
        { "three of six in flight left", 6, { 0, 2, 4 }, 0, { 0, 1, 2, 3, 4, 5, 100, 101, 102 } },
        // The six in flight take the places of those nobody waits for: the
        // two of the line wait for them.
        { "six in flight and two in line left", 8, { 0, 1, 2, 3, 4, 5, 6, 7 }, 0,
            { 0, 1, 2, 3, 4, 5, 100, 101, 102, 103, 104, 105 } },
        // Left in line, they go out at once on places of their own.
        { "two in line left", 8, { 6, 7 }, 0, { 0, 1, 2, 3, 4, 5, 6, 7 } },
        // Those places are taken: the six left last keep theirs until one frees.
        { "twelve in flight left", 6, { 0, 1, 2, 3, 4, 5 }, 6, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Server server;
        holdEveryBody(server);
        Asked asked(server);
        for (int i = 0; i < c.first; ++i)
            asked.ask(i);
        ASSERT_TRUE(server.waitForRequests(6));
        for (const int number : c.leftAtOnce)
            asked.turn(number).forNobody();
        for (int i = c.first; i < c.first + c.more; ++i)
            asked.ask(i);
        ASSERT_TRUE(server.waitForRequests(6 + c.more));
        for (int i = c.first; i < c.first + c.more; ++i)
            asked.turn(i).forNobody();
        QTest::qWait(20);
        for (int i = 100; i < 106; ++i)
            asked.ask(i);
        ASSERT_TRUE(server.waitForRequests(int(c.outAtOnce.size())));
        // Nothing more goes out while no body has come.
        QTest::qWait(200);
        EXPECT_EQ(sorted(numbersAsked(server)), c.outAtOnce);

        // Every request, left or not, goes out once and is answered with its own body.
        const int all = c.first + c.more + 6;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            server.releaseHeldBodies();
            return asked.sent().size() == all && asked.allEnded();
        }, kComesWithinMs));
        EXPECT_EQ(server.requestCount(), all);
        for (const auto& [number, ended] : asked.ended()) {
            EXPECT_EQ(ended.error, QNetworkReply::NoError) << number;
            EXPECT_EQ(ended.body, "the answer to /r" + QByteArray::number(number)) << number;
        }
        EXPECT_TRUE(asked.timedOut().isEmpty());
    }
}

// A request in line fails as a time-out once it has waited its own
// time-out while its host sent nothing on any request ahead of it, and never
// goes out; behind requests that keep bringing bytes, however slowly, it
// waits on and goes out as one ends. One without a time-out waits on.
TEST(RequestStacksTest, ARequestInLineTimesOutOnlyWhileItsHostSendsNothing)
{
    constexpr int kTimeoutMs = 300;
    for (const bool sending : { false, true }) {
        SCOPED_TRACE(sending ? "behind six that keep sending" : "behind six that send nothing");
        Server server;
        server.setHandler([sending](const Server::Request& request) {
            Server::Response response = Server::Response::text("the answer to " + request.path());
            if (request.path().mid(2).toInt() < 6) {
                // A byte every 60 ms, for well over the time-out; or nothing past the head.
                if (sending) {
                    response.body = QByteArray(20, 'x');
                    response.dripEveryMs = 60;
                } else {
                    response.holdAfter = 0;
                }
            }
            return response;
        });
        Asked asked(server);
        for (int i = 0; i < 6; ++i)
            asked.ask(i);
        asked.ask(6, kTimeoutMs);
        asked.ask(7);
        ASSERT_TRUE(server.waitForRequests(6));
        QTest::qWait(3 * kTimeoutMs);
        if (sending) {
            EXPECT_TRUE(asked.timedOut().isEmpty());
        } else {
            EXPECT_EQ(asked.timedOut(), QList<int>({ 6 }));
            EXPECT_FALSE(asked.turn(6).isWaiting());
            EXPECT_TRUE(asked.turn(7).isWaiting());
        }
        ASSERT_TRUE(QTest::qWaitFor([&] {
            server.releaseHeldBodies();
            return asked.sent().size() == (sending ? 8 : 7) && asked.allEnded();
        }, kComesWithinMs));
        EXPECT_EQ(numbersAsked(server).contains(6), sending);
        EXPECT_EQ(asked.ended().at(7).body, "the answer to /r7");
        if (sending) {
            EXPECT_EQ(asked.ended().at(6).body, "the answer to /r6");
        }
    }
}

// A stack holds its place until its thread has ended and its connections
// are closed, so that a host never has more than six of either, at any
// moment: counted all the while by a thread of the test's own, as stacks
// are retired (a request that meets an informational head, a body that
// finds the kept-alive stacks idle too long) and new ones take their places.
TEST(RequestStacksTest, AHostNeverHasMoreThanSixThreadsOrConnectionsAtOnce)
{
    const struct {
        const char* name;
        int count;
        int everyWithAHead;  // every n-th request meets a 103 head before its answer
        int idleFirstMs;     // six GETs go first, and the burst waits this long after them
    } cases[] = {
        { "a burst of 48, every third meeting a head", 48, 3, 0 },
        { "a burst of 48, each meeting a head", 48, 1, 0 },
        { "a burst of 24 after the kept stacks stood idle", 24, 0, 2 * RequestStacks::kBodyReusesIdleMs },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Server server(Server::Threading::OwnThread);
        server.setConnectionLimit(6);
        const int every = c.everyWithAHead;
        server.setHandler([every](const Server::Request& request) {
            const int number = request.path().mid(2).toInt();
            Server::Response response = Server::Response::text("the answer to " + request.path());
            if (every > 0 && number >= 100 && number % every == 0)
                response.interimHeads = { "103 Early Hints" };
            return response;
        });
        Asked asked(server);
        const int threadsBefore = threadsNamed(kNetworkThread);
        ThreadPeak peak(kNetworkThread);
        if (c.idleFirstMs > 0) {
            for (int i = 0; i < 6; ++i)
                asked.ask(i * 2);
            ASSERT_TRUE(QTest::qWaitFor([&] { return asked.sent().size() == 6 && asked.allEnded(); }, kComesWithinMs));
            QTest::qWait(c.idleFirstMs);
        }
        for (int i = 100; i < 100 + c.count; ++i)
            asked.ask(i);
        ASSERT_TRUE(QTest::qWaitFor([&] { return asked.sent().size() == c.count + (c.idleFirstMs > 0 ? 6 : 0) && asked.allEnded(); },
            kComesWithinMs));
        EXPECT_LE(peak.most(), threadsBefore + RequestStacks::kStacksPerHost);
        EXPECT_LE(server.mostConnectionsAtOnce(), RequestStacks::kStacksPerHost);
        for (int i = 100; i < 100 + c.count; ++i) {
            const Asked::Ended& ended = asked.ended().at(i);
            const bool metAHead = every > 0 && i % every == 0;
            EXPECT_EQ(ended.error != QNetworkReply::NoError || ended.status != 200, metAHead) << i;
            if (!metAHead) {
                EXPECT_EQ(ended.body, "the answer to /r" + QByteArray::number(i)) << i;
            }
        }
    }
}

// The stacks go with the application, by one routine added to its end once,
// however many stacks come and go: 200 requests refused one after another
// (each stack retired as its request fails) add it no more than once.
TEST(RequestStacksTest, StacksThatComeAndGoAddTheirCleanUpToTheApplicationOnce)
{
    RequestStacks stacks;
    for (int i = 0; i < 200; ++i) {
        bool ended = false;
        QNetworkReply* sent = nullptr;
        RequestStacks::Turn turn = stacks.get(QNetworkRequest(QUrl(Server::refusingUrl())), [&](QNetworkReply& reply) {
            sent = &reply;
            QObject::connect(&reply, &QNetworkReply::finished, [&] { ended = true; });
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, kComesWithinMs)) << i;
        EXPECT_NE(sent->error(), QNetworkReply::NoError);
        delete sent;
        // The retired stack goes once its reply has.
        QTest::qWait(10);
    }
    EXPECT_EQ(ApplicationNetwork::cleanUpsAdded(), 1);
}

} // namespace
