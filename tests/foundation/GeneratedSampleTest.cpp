// The shipped files of the sample build, as the generator made them from
// data/, read back field by field by the readers that the app uses. The seed
// list "d.bin" has its reader in the portal and is checked there
// (tests/portal/GeneratedSeedListTest.cpp).
#include "StoreTestFolder.h"

#include "foundation/DatabaseHelper.h"
#include "foundation/MobileSettings.h"
#include "foundation/TobrinDatabaseHelper.h"
#include "gen/JsonSource.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

QJsonObject source(const char* name)
{
    return readJsonSource(QStringLiteral(BRINDLE_DATA_DIR "/") + name).object();
}

uint32_t rgb(const QJsonValue& value)
{
    return value.toString().mid(1).toUInt(nullptr, 16);
}

class GeneratedSampleTest : public ::testing::Test {
protected:
    void SetUp() override { PlatformPaths::instance().setResourcesDir(QStringLiteral(BRINDLE_SAMPLE_DIR)); }
    StoreTestFolder folder;
};

} // namespace

TEST_F(GeneratedSampleTest, OptionsFileMatchesItsSource)
{
    const QJsonObject s = source("settings.json");
    const MobileSettings& r = MobileSettings::getInstance();
    EXPECT_EQ(r.defURL(), s["defURL"].toString());
    EXPECT_EQ(r.calandarId(), s["calandarId"].toInt());
    EXPECT_EQ(r.showChat(), s["showChat"].toBool());
    EXPECT_EQ(r.DoDebug(), s["DoDebug"].toBool());
    EXPECT_EQ(r.programType(), s["programType"].toInt());
    EXPECT_EQ(r.defaultModule(), s["defaultModule"].toInt());

    const QJsonArray groups = s["groups"].toArray();
    ASSERT_EQ(GroupItem::getCount(), groups.size());
    for (int i = 0; i < groups.size(); ++i) {
        EXPECT_EQ(GroupItem::getAtPosition(i)._GroupId(), groups[i]["id"].toInt());
        EXPECT_EQ(GroupItem::getAtPosition(i)._Title(), groups[i]["title"].toString());
    }

    const QJsonObject theme = s["theme"].toObject();
    ASSERT_TRUE(r.defaultTheme().has_value());
    const Theme& t = *r.defaultTheme();
    EXPECT_EQ(t.name(), theme["name"].toString());
    EXPECT_EQ(t._TextColor(), 0xFF000000u | rgb(theme["textColor"]));
    EXPECT_EQ(t._TitleColor(), 0xFF000000u | rgb(theme["titleColor"]));
    EXPECT_EQ(t._MenuBackColorHi(), 0xFF000000u | rgb(theme["menuBackColorHi"]));
    EXPECT_EQ(t._MenuBackColorLow(), 0xFF000000u | rgb(theme["menuBackColorLow"]));
    EXPECT_EQ(t._ListBackColor(), 0x22000000u | rgb(theme["listBackColor"]));
    EXPECT_EQ(t._ListTextColor(), 0xFF000000u | rgb(theme["listTextColor"]));
    EXPECT_EQ(t._TextFont(), theme["textFont"].toString());
    EXPECT_EQ(t._ListMenuFont(), theme["listMenuFont"].toString());

    const QJsonObject menu = s["menu"]["sectionA"].toObject();
    ASSERT_TRUE(r.defaultMenu().has_value());
    EXPECT_EQ(r.defaultMenu()->_MenuTitle(), menu["title"].toString());
    EXPECT_EQ(r.defaultMenu()->_MenuType(), menu["type"].toInt());
    EXPECT_EQ(r.defaultMenu()->_MenuColumnCount(), menu["columnCount"].toInt());
    EXPECT_EQ(r.defaultMenu()->_ShowOghat(), menu["showOghat"].toBool());

    EXPECT_EQ(r.marqueeNewsUrl(), s["marqueeNewsUrl"].toString());
    EXPECT_EQ(r.hasMem(), s["hasMem"].toBool());
    EXPECT_EQ(r.memDescription(), s["memDescription"].toString());
    EXPECT_EQ(r.memNumber(), s["memNumber"].toString());
    EXPECT_EQ(r.hasSms(), s["hasSms"].toBool());
    EXPECT_EQ(r.smsMessage(), s["smsMessage"].toString());
    EXPECT_EQ(r.smsNumber(), s["smsNumber"].toString());
    EXPECT_EQ(r.smsPort(), s["smsPort"].toInt());
    EXPECT_EQ(r.helpText(), s["helpText"].toString());
    EXPECT_EQ(r.buildDate(), s["buildDate"].toString());
    EXPECT_EQ(r.rotationMode(), s["rotationMode"].toInt());
    EXPECT_EQ(r.showProgressBar(), 1);
    EXPECT_EQ(r.pinchZoomImage(), s["pinchZoomImage"].toInt());
    EXPECT_EQ(r.showUpdateNotification(), s["showUpdateNotification"].toBool());
    EXPECT_EQ(r.profileFileName(), s["profileFileName"].toString());
    EXPECT_EQ(r.styleFileName(), s["styleFileName"].toString());
    EXPECT_EQ(r.defaultDownloadURL(), s["defaultDownloadURL"].toString());
    EXPECT_EQ(r.useProxy(), s["useProxy"].toBool());
    EXPECT_EQ(r.splashDelayTime(), s["splashDelayTime"].toInt());
    EXPECT_EQ(r.widgetModuleId(), s["widgetModuleId"].toInt());
    EXPECT_EQ(r.widgetTextFileName(), s["widgetTextFileName"].toString());
    EXPECT_EQ(r.widgetBitmapFileName(), s["widgetBitmapFileName"].toString());
    // The shipped store has no sign-up row.
    EXPECT_FALSE(r.activate());
}

TEST_F(GeneratedSampleTest, ShippedStoreHasTheTablesInTheirColumnOrders)
{
    DatabaseHelper::ensureWorkingStore();
    struct Table {
        const char* sql;
        QStringList columns;
    };
    const Table tables[] = {
        { "SELECT * FROM services",
          { "version", "workflowContent", "pageContent", "dataContent", "contentType", "serverId", "info", "type",
            "description", "showPlace", "base64Icon", "dataSContent", "dataSLen", "hasIcon", "id" } },
        { "SELECT * FROM groups", { "id", "title", "icon" } },
        { "SELECT * FROM settings", { "mobileNo", "activate" } },
        { "SELECT * FROM tobrinTable", { "name", "value", "id" } },
    };
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(folder.workingStore()).constData(), &db), SQLITE_OK);
    for (const Table& table : tables) {
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, table.sql, -1, &stmt, nullptr), SQLITE_OK) << table.sql;
        QStringList names;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i)
            names.append(QString::fromUtf8(sqlite3_column_name(stmt, i)));
        EXPECT_EQ(names, table.columns) << table.sql;
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE) << table.sql << " is not empty";
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);

    EXPECT_TRUE(TobrinDatabaseHelper::getInstance().saveTobrinTable("1001_news", QByteArray("\x02\x00", 2)));
    EXPECT_EQ(TobrinDatabaseHelper::getInstance().loadTobrinTable("1001_news"), QByteArray("\x02\x00", 2));
}
