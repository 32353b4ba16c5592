// Starting a service: a built-in one from its shipped files and a stored one
// from its texts run state 0 and show their first page on the page host; the
// module cache of gotoModule; releasing a module; services that cannot start.
#include "PortalFixture.h"

#include "engine/NorvikModuleRuntime.h"
#include "engine/NorvikPageProvider.h"
#include "foundation/DatabaseHelper.h"
#include "foundation/SoftManager.h"
#include "gen/DataSourceDefinitionGenerator.h"
#include "gen/JsonSource.h"
#include "portal/BrindleViewController.h"
#include "portal/MobileServiceRunner.h"
#include "support/Waits.h"

#include <QFile>
#include <QTest>

namespace {

class ShowServiceTest : public PortalFixture {
protected:
    void SetUp() override
    {
        PortalFixture::SetUp();
        signUpInStore();
        home = launch();
    }

    // A downloaded service: its three definitions held in the store.
    void storeDownloaded(int id, int definitionsOf)
    {
        MobileServiceItem item;
        item.setServerID(id);
        // Show place 5 is the group that the cache test expects back for record 3002.
        item.setShowPlace(5);
        item.setDescription(QStringLiteral("دریافتی"));
        item.setContentType(MobileServiceItem::SERVICE_INTERNET);
        item.setPageContent(QStringLiteral("\xEF\xBB\xBF") + SoftManager::readEncodedPath(QStringLiteral("p%1.x").arg(definitionsOf)));
        item.setWorkflowContent(SoftManager::readEncodedPath(QStringLiteral("w%1.x").arg(definitionsOf)));
        // The data definition is read as raw bytes from the resources folder, while the page and
        // workflow texts go through SoftManager::readEncodedPath.
        QFile data(resources() + QStringLiteral("/d%1.x").arg(definitionsOf));
        // A fatal assertion here returns from this helper only, not from the test, so a missing
        // data file skips the insert and the test goes on without record id.
        ASSERT_TRUE(data.open(QIODevice::ReadOnly));
        item.setDataSContent(data.readAll());
        // The length is taken from the bytes just read, so it always matches the stored content.
        item.setDataSLen(int(item.dataSContent().size()));
        item.setVersion(QStringLiteral("1.0"));
        DatabaseHelper().insertDownloadedServices(item);
    }

    // Set by launch() in SetUp, after the store sign-up.
    BrindleViewController* home = nullptr;
};

} // namespace

TEST_F(ShowServiceTest, BuiltInAndStoredServicesShowTheirFirstPage)
{
    // Record 3002 carries the definitions shipped for 1002, so its expected caption comes from
    // those pages.
    storeDownloaded(3002, 1002);
    struct Case {
        const char* what;
        MobileServiceItemPtr item;
        QString caption;
    };
    const Case cases[] = {
        {"built-in", MobileServiceRunner::getSimpleModuleItem(1004), yeh("اخبار شهری")},
        {"seeded", DatabaseHelper().getServiceItem(1003), yeh("جاذبه‌های گردشگری")},
        {"downloaded", DatabaseHelper().getServiceItem(3002), yeh("تلفن‌های ضروری")},
    };
    // Cases run one after another with no teardown in between, so earlier pages can stay on the
    // host; only the newest caption is compared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.item);
        EXPECT_TRUE(MobileServiceRunner::showService(c.item));
        EXPECT_EQ(pageCaptions(hostView()).last(), c.caption);
        NorvikPageProvider* pages = NorvikModuleRuntime::pageProvider(c.item.get());
        ASSERT_TRUE(pages);
        // Exactly one shown page per item means only state 0's page was shown.
        EXPECT_EQ(pages->getShowedListPages().size(), 1);
    }
    EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
}

TEST_F(ShowServiceTest, RunningTheSameServiceTwiceBuildsANewEngine)
{
    MobileServiceItemPtr item = DatabaseHelper().getServiceItem(1004);
    ASSERT_TRUE(MobileServiceRunner::showService(item));
    auto first = NorvikModuleRuntime::workflowEnginePtr(item.get());
    ASSERT_TRUE(MobileServiceRunner::showService(item));
    EXPECT_NE(NorvikModuleRuntime::workflowEnginePtr(item.get()), first);
}

TEST_F(ShowServiceTest, ServicesThatCannotStartShowTheProcessingMessage)
{
    // With its workflow file gone, 1004 still has shipped pages but cannot start.
    QFile::remove(resources() + "/w1004.x");
    const MobileServiceItemPtr broken[] = {
        MobileServiceRunner::getSimpleModuleItem(9999),  // nothing shipped
        MobileServiceRunner::getSimpleModuleItem(1004),  // no workflow
        [] {
            auto item = MobileServiceItem::create();
            item->setContentType(7);  // no such content type: empty definitions
            return item;
        }(),
    };
    int alerts = 0;
    for (const auto& item : broken) {
        EXPECT_FALSE(MobileServiceRunner::showService(item));
        // No alert is dismissed, so the count grows by one per failing item: 1, 2, then 3.
        EXPECT_EQ(visibleAlertCount(), ++alerts);
    }
    // A null item also fails, and the alert count is not checked for it.
    EXPECT_FALSE(MobileServiceRunner::showService(nullptr));
}

TEST_F(ShowServiceTest, ModuleCacheAndItsRelease)
{
    storeDownloaded(3002, 1002);
    // Same id and suffix: the same record; other suffixes: other records.
    auto plain = MobileServiceRunner::createModule(1004);
    // An empty suffix maps to the same cache key as no suffix.
    EXPECT_EQ(MobileServiceRunner::createModule(1004, ""), plain);
    auto a = MobileServiceRunner::createModule(1004, "a");
    auto b = MobileServiceRunner::createModule(1004, "b");
    EXPECT_NE(a, b);
    EXPECT_NE(a, plain);
    // The key is the id followed by the suffix: 1004 and "a" give "1004a".
    EXPECT_EQ(a->_KEY(), QStringLiteral("1004a"));

    // The stored record wins over the built-in one (its group and version are
    // the store's alone); an unknown id gets the built-in record.
    struct Case {
        int id;
        int contentType;
        QString pages;
        int group;
        QString version;
    };
    // For 3002 the page text is the stored content rather than a file name, so its null pages
    // value skips that check; 7777 has no stored record, so it gets group 0 and a null version.
    const Case cases[] = {
        {1003, MobileServiceItem::SERVICE_INTERNAL, "p1003.x", 3, "1.2"},
        {3002, MobileServiceItem::SERVICE_INTERNET, QString(), 5, "1.0"},
        {7777, MobileServiceItem::SERVICE_INTERNAL, "p7777.x", 0, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto item = MobileServiceRunner::createModule(c.id, "k");
        EXPECT_EQ(item->serverID(), c.id);
        EXPECT_EQ(item->contentType(), c.contentType);
        EXPECT_EQ(item->showPlace(), c.group);
        EXPECT_EQ(item->version(), c.version);
        if (!c.pages.isNull()) {
            EXPECT_EQ(item->pageContent(), c.pages);
        }
        // Each lookup above used suffix "k", so the keys are the id plus "k", for example "1003k".
        EXPECT_TRUE(MobileServiceRunner::isCached(QString::number(c.id) + "k"));
    }

    // The engine's gotoModule reaches the same cache.
    EXPECT_EQ(NorvikModuleRuntime::createModule(1004, "a"), a);

    // Releasing drops the engine objects and the key; the next call reads the store again.
    ASSERT_TRUE(MobileServiceRunner::showService(a));
    // showService built engine objects for this record, so the release below has something to
    // drop.
    ASSERT_TRUE(NorvikModuleRuntime::pageProvider(a.get()));
    std::weak_ptr<MobileServiceItem> released = a;
    MobileServiceItem* raw = a.get();
    // Dropping the test's own reference leaves the record held only by the runner's side, which
    // makes its later expiry observable through the weak pointer.
    a.reset();
    MobileServiceRunner::removeModule(raw);
    EXPECT_FALSE(released.expired()) << "the caller's command list may still use the record";
    EXPECT_EQ(NorvikModuleRuntime::pageProvider(raw), nullptr);
    EXPECT_EQ(NorvikModuleRuntime::workflowEngine(raw), nullptr);
    EXPECT_FALSE(MobileServiceRunner::isCached("1004a"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return released.expired(); }, kComesWithinMs));
    // Once the key is gone, the same id and suffix build a new record from the shipped files,
    // whose page text is the file name.
    EXPECT_TRUE(MobileServiceRunner::createModule(1004, "a")->pageContent() == QStringLiteral("p1004.x"));
    // Removing one suffixed record leaves the other suffixes of the same id cached.
    EXPECT_TRUE(MobileServiceRunner::isCached("1004b"));
}

TEST_F(ShowServiceTest, DefaultModuleStartsOnTheHomeScreenDuringItsLoad)
{
    struct Case {
        int defaultModule;
        QStringList pages;
        int alerts;
    };
    const Case cases[] = {
        {0, {}, 0},
        {1004, {yeh("اخبار شهری")}, 0},
        {4242, {}, 1},  // nothing shipped for it: a message, and the launch goes on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.defaultModule);
        // Each case starts from a fresh process state, so the setting is written before its own
        // launch.
        resetProcessState();
        writeSettings([&](QJsonObject& s) { s.insert("defaultModule", c.defaultModule); });
        BrindleViewController* started = launch();
        EXPECT_EQ(pageCaptions(started->view()), c.pages);
        EXPECT_EQ(visibleAlertCount(), c.alerts);
        // Starting the default module does not replace the launched controller as the current
        // instance, even for 4242, whose failure only adds an alert.
        EXPECT_EQ(BrindleViewController::getInstance(), started);
    }
}
