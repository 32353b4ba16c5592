// The local notification as a desktop notification, on a private bus with a
// notification server of the test's own: what reaches the desktop and when,
// and the notices that cannot reach one (no server on the bus, no bus).
#include "platform/LocalNotification.h"

#include "support/FakeNotificationServer.h"
#include "support/PrivateSessionBus.h"
#include "support/Waits.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int kDeadline = kComesWithinMs;

class LocalNotificationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString reason;
        ASSERT_TRUE(bus.start(&reason)) << reason.toStdString();
        LocalNotification::useBus(bus.address());
    }
    void TearDown() override { LocalNotification::useSessionBus(); }

    PrivateSessionBus bus;
};

TEST_F(LocalNotificationTest, ReachesTheDesktopAfterItsDelayAsPlainText)
{
    FakeNotificationServer desktop;
    ASSERT_TRUE(desktop.registerOn(bus.address()));
    ASSERT_TRUE(LocalNotification::isAvailable());
    bool undelivered = false;
    QElapsedTimer clock;
    clock.start();
    LocalNotification::schedule(QStringLiteral("به‌روزرسانی"), QStringLiteral("۲ <b>ماژول</b> & بیشتر"), 300,
        [&] { undelivered = true; });
    EXPECT_TRUE(desktop.notices().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !desktop.notices().isEmpty(); }, kDeadline));
    EXPECT_GE(clock.elapsed(), 300);
    const FakeNotificationServer::Notice notice = desktop.notices().first();
    EXPECT_EQ(notice.summary, QStringLiteral("به‌روزرسانی"));
    EXPECT_EQ(notice.body, QStringLiteral("۲ &lt;b&gt;ماژول&lt;/b&gt; &amp; بیشتر"));
    EXPECT_TRUE(notice.actions.isEmpty());
    EXPECT_EQ(notice.expireTimeout, -1);
    QTest::qWait(50);
    EXPECT_FALSE(undelivered);
    EXPECT_EQ(desktop.notices().size(), 1);
}

TEST_F(LocalNotificationTest, ANoticeNoDesktopTakesIsUndelivered)
{
    struct Case {
        const char* name;
        void (*route)(const QString& address);
        bool available;
    };
    const Case cases[] = {
        { "a bus without a notification server", [](const QString& address) { LocalNotification::useBus(address); }, true },
        { "no bus", [](const QString&) { LocalNotification::useNoBus(); }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.route(bus.address());
        EXPECT_EQ(LocalNotification::isAvailable(), c.available);
        int undelivered = 0;
        LocalNotification::schedule(QStringLiteral("t"), QStringLiteral("b"), 0, [&] { ++undelivered; });
        EXPECT_EQ(undelivered, 0);  // never from inside the call
        ASSERT_TRUE(QTest::qWaitFor([&] { return undelivered == 1; }, kDeadline));
    }
}

// Notices dropped before their time: neither sent nor reported undelivered;
// a notice scheduled afterwards still goes.
TEST_F(LocalNotificationTest, ACancelledNoticeNeverComes)
{
    FakeNotificationServer desktop;
    ASSERT_TRUE(desktop.registerOn(bus.address()));
    int undelivered = 0;
    LocalNotification::schedule(QStringLiteral("t"), QStringLiteral("dropped on the bus"), 100, [&] { ++undelivered; });
    LocalNotification::useNoBus();
    LocalNotification::schedule(QStringLiteral("t"), QStringLiteral("dropped with no bus"), 100, [&] { ++undelivered; });
    LocalNotification::cancelScheduled();
    LocalNotification::useBus(bus.address());
    LocalNotification::schedule(QStringLiteral("t"), QStringLiteral("kept"), 300, [&] { ++undelivered; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !desktop.notices().isEmpty(); }, kDeadline));
    EXPECT_EQ(desktop.notices().size(), 1);
    EXPECT_EQ(desktop.notices().first().body, QStringLiteral("kept"));
    EXPECT_EQ(undelivered, 0);
}

} // namespace
