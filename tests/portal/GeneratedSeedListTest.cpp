// The sample build's seed list "d.bin", as the generator made it from
// data/services.json, read by the app's own seed reader and stored through the
// store, field by field against its source.
#include "PortalFixture.h"

#include "foundation/DatabaseHelper.h"
#include "gen/JsonSource.h"
#include "portal/ListOfServices.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

class GeneratedSeedListTest : public PortalFixture {};

void expectMatchesSource(const MobileServiceItem& item, const QJsonObject& s)
{
    EXPECT_EQ(item.serverID(), s["id"].toInt());
    EXPECT_EQ(item.showPlace(), s["group"].toInt());
    EXPECT_EQ(item.contentType(), s["contentType"].toInt());
    EXPECT_EQ(item.description(), s["title"].toString());
    EXPECT_EQ(item.type(), s["type"].toInt());
    EXPECT_EQ(item.info(), s["info"].toString());
    EXPECT_EQ(item.dataCPath(), s["dataPath"].toString());
    EXPECT_EQ(item.pageContent(), s["pages"].toString());
    EXPECT_EQ(item.workflowContent(), s["workflow"].toString());
    EXPECT_EQ(item.version(), s["version"].toString());
    EXPECT_EQ(item.hasIcon(), s["hasIcon"].toBool());
}

} // namespace

TEST_F(GeneratedSeedListTest, SeedListMatchesItsSourceAndSeedsTheShippedStore)
{
    const QJsonArray services = readJsonSource(QStringLiteral(BRINDLE_DATA_DIR "/services.json"))["services"].toArray();
    ListOfServices::readServices();
    const QList<MobileServiceItemPtr> seed = ListOfServices::getSystemsArray();
    ASSERT_EQ(seed.size(), services.size());
    for (int i = 0; i < services.size(); ++i) {
        SCOPED_TRACE(i);
        expectMatchesSource(*seed[i], services[i].toObject());
    }

    DatabaseHelper helper;
    helper.CopyDbToDocumentsFolder();
    helper.insertWithArray(seed);
    const QList<MobileServiceItemPtr> stored = helper.readFromDatabase();
    ASSERT_EQ(stored.size(), services.size());
    for (int i = 0; i < services.size(); ++i) {
        SCOPED_TRACE(i);
        expectMatchesSource(*stored[i], services[i].toObject());
    }
}
