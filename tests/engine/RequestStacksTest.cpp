// The app's network stacks as a line per host: at most six requests to a host
// are in flight, the rest go out in the order asked as the app sees others
// end, and a request that leaves the line before its turn never goes out.
#include "engine/RequestStacks.h"
#include "support/LoopbackHttpServer.h"
#include "support/Waits.h"

#include <QList>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Server = LoopbackHttpServer;

TEST(RequestStacksTest, RequestsBeyondSixGoOutInTheOrderAskedAndOneThatLeftTheLineNever)
{
    Server server;
    Server::Response held = Server::Response::text("answer");
    held.holdAfter = 0;
    server.setDefaultResponse(held);
    RequestStacks stacks;
    constexpr int kAsked = 10;
    QList<int> sentInOrder;
    QList<QNetworkReply*> replies;
    std::vector<RequestStacks::Turn> turns;
    for (int i = 0; i < kAsked; ++i) {
        const QNetworkRequest request(QUrl(server.url(QStringLiteral("/r%1").arg(i))));
        const auto sent = [&, i](QNetworkReply& reply) {
            sentInOrder << i;
            replies << &reply;
        };
        // Every other one carries a body.
        turns.push_back(i % 2 == 0 ? stacks.get(request, sent) : stacks.post(request, "n=" + QByteArray::number(i), sent));
    }
    EXPECT_EQ(sentInOrder, QList<int>({ 0, 1, 2, 3, 4, 5 }));
    ASSERT_TRUE(server.waitForRequests(6));
    EXPECT_TRUE(turns[6].isWaiting());
    turns[7].leave();
    EXPECT_FALSE(turns[7].isWaiting());

    // As the answers come whole, the stacks take the requests in line.
    server.releaseHeldBodies();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sentInOrder.size() >= kAsked - 1; }, kComesWithinMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestCount() >= kAsked - 1; }, kComesWithinMs));
    server.releaseHeldBodies();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return std::all_of(replies.cbegin(), replies.cend(), [](const QNetworkReply* reply) { return reply->isFinished(); });
    }, kComesWithinMs));
    QTest::qWait(100);
    EXPECT_EQ(sentInOrder, QList<int>({ 0, 1, 2, 3, 4, 5, 6, 8, 9 }));
    QList<QByteArray> paths;
    for (const Server::Request& request : server.requests())
        paths << request.path();
    EXPECT_FALSE(paths.contains("/r7")) << paths.join(' ').toStdString();
    EXPECT_EQ(paths.size(), kAsked - 1);
    for (QNetworkReply* reply : replies)
        delete reply;
}

} // namespace
