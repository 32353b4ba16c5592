// The built-in sample service runs headless from the generated sample set to
// its expected variables, and its permanent table carries over to the next
// opening through the store.

#include "EngineFixture.h"

#include "engine/NorvikPageProvider.h"
#include "foundation/TobrinDatabaseHelper.h"
#include "platform/PlatformPaths.h"

class SampleServiceTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        PlatformPaths::instance().setResourcesDir(QStringLiteral(BRINDLE_SAMPLE_DIR));
        item->setServerID(1005);
        item->setContentType(MobileServiceItem::SERVICE_INTERNAL);
        item->setPageContent(QStringLiteral("p1005.x"));
        item->setWorkflowContent(QStringLiteral("w1005.x"));
        item->setDataCPath(QStringLiteral("d1005.x"));
    }

    QString global(const char* name) const { return textOf(globals(), QLatin1String(name)); }
};

TEST_F(SampleServiceTest, RunsToItsExpectedVariablesAndKeepsItsTable)
{
    ASSERT_TRUE(NorvikModuleRuntime::showService(item.get()));
    EXPECT_EQ(failureMessages(), 0) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(global("$sum"), QStringLiteral("110"));
    EXPECT_EQ(global("$average"), QStringLiteral("27.5"));
    EXPECT_EQ(global("$count"), QStringLiteral("5"));
    EXPECT_EQ(global("$total"), QStringLiteral("2700"));
    EXPECT_EQ(global("$first"), QStringLiteral("قسط اول"));
    EXPECT_EQ(global("$unpaidCount"), QStringLiteral("4"));
    EXPECT_EQ(global("$size"), QStringLiteral("many"));
    EXPECT_EQ(global("$countdown"), QStringLiteral("0"));
    EXPECT_EQ(global("$summary"), QStringLiteral("جمع اقساط: 2700 در 5 قسط"));
    ASSERT_EQ(TestPageHolder::built.size(), 1u);
    EXPECT_EQ(TestPageHolder::built[0].lock()->caption(), global("$summary"));
    EXPECT_FALSE(TobrinDatabaseHelper::getInstance().loadTobrinTable(QStringLiteral("1005_Installments")).isNull());

    // The page's command runs state 0 again on the same table: the season's
    // installments are there already, so nothing is added twice.
    TestPageHolder::built[0].lock()->doCommand(1);
    EXPECT_EQ(global("$count"), QStringLiteral("5"));

    // A new opening reads the saved table: the same five rows, the same total.
    NorvikModuleRuntime::removeModule(item.get());
    ASSERT_TRUE(NorvikModuleRuntime::showService(item.get()));
    EXPECT_EQ(global("$count"), QStringLiteral("5"));
    EXPECT_EQ(global("$total"), QStringLiteral("2700"));
    EXPECT_EQ(failureMessages(), 0);
}
