// The sample server's store keeps what the last lifetimes brought: captchas
// and tokens go once they expire, and a store file of an earlier version of
// the server is taken up.
#include "server/PortalStore.h"

#include "StoreRows.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr qint64 kStart = 1'800'000'000;

} // namespace

TEST(PortalStoreTest, ExpiredCaptchasAndTokensGoAsNewOnesCome)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("state.sqlite"));
    PortalStore store(path);

    const QString first = store.addCaptcha(QStringLiteral("12345"), QStringLiteral("09131234567"), kStart);
    store.addCaptcha(QStringLiteral("54321"), QStringLiteral("09131234567"), kStart + 1);
    store.addCaptcha(QStringLiteral("11111"), QString(), kStart + PortalStore::kCaptchaLifetimeSecs - 1);
    EXPECT_EQ(storeRows(path, "captchas"), 3) << "none has expired yet";
    store.addCaptcha(QStringLiteral("22222"), QString(), kStart + PortalStore::kCaptchaLifetimeSecs);
    EXPECT_EQ(storeRows(path, "captchas"), 3) << "the first has expired";
    EXPECT_FALSE(store.captcha(first));
    store.addCaptcha(QStringLiteral("33333"), QString(), kStart + 3 * PortalStore::kCaptchaLifetimeSecs);
    EXPECT_EQ(storeRows(path, "captchas"), 1);

    const QString old = store.issueToken(QStringLiteral("09131234567"), kStart);
    const QString later = store.issueToken(QStringLiteral("09131234567"), kStart + 60);
    store.issueToken(QString(), kStart + PortalStore::kTokenLifetimeSecs);
    EXPECT_EQ(storeRows(path, "tokens"), 2);
    EXPECT_FALSE(store.isTokenValid(old, QStringLiteral("09131234567"), kStart + 1));
    EXPECT_TRUE(store.isTokenValid(later, QStringLiteral("09131234567"), kStart + PortalStore::kTokenLifetimeSecs));
}

TEST(PortalStoreTest, AnAnsweredCaptchaIsTakenOnce)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("state.sqlite"));
    PortalStore store(path);
    const QString key = store.addCaptcha(QStringLiteral("12345"), QString(), kStart);
    EXPECT_TRUE(store.takeCaptcha(key));
    EXPECT_FALSE(store.takeCaptcha(key));
    EXPECT_FALSE(store.captcha(key));
    EXPECT_EQ(storeRows(path, "captchas"), 0);
}

// The server of the last release kept every captcha with its state; its file
// is taken up, and the old captchas and tokens are dropped.
TEST(PortalStoreTest, TakesUpTheFileOfTheEarlierServer)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("state.sqlite"));
    {
        PortalStore created(path);
    }
    {
        SqliteConnection earlier(path);
        for (const char* sql : { "DROP TABLE captchas", "PRAGMA user_version = 0",
                 "CREATE TABLE captchas (key TEXT PRIMARY KEY, answer TEXT NOT NULL, mobileNo TEXT NOT NULL,"
                 " created INTEGER NOT NULL, state INTEGER NOT NULL, token TEXT)",
                 "INSERT INTO captchas VALUES ('k', '12345', '', 1800000000, 2, NULL)" })
            ASSERT_TRUE(earlier.exec(sql)) << sql;
    }
    PortalStore store(path);
    EXPECT_FALSE(store.captcha(QStringLiteral("k")));
    const QString key = store.addCaptcha(QStringLiteral("12345"), QString(), kStart);
    EXPECT_EQ(store.captcha(key)->answer, QStringLiteral("12345"));
}
