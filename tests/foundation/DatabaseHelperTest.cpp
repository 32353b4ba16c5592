// The local store on real SQLite files: the working copy, seeding, service
// rows by position, groups, the sign-up row and its alerts, the
// name-to-bytes table, texts with quotes, and failures reported.
#include "StoreTestFolder.h"

#include "foundation/DatabaseHelper.h"
#include "foundation/MobileServiceItem.h"
#include "foundation/SqliteConnection.h"
#include "foundation/StoreConnection.h"
#include "foundation/TobrinDatabaseHelper.h"
#include "support/StoreLockHolder.h"
#include "support/Waits.h"

#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A built-in service whose three definition fields start with "^", so the readers' removal of "^"
// can be seen. Odd ids get an icon: 1001 has one and 1002 has none, as the seeding test checks.
MobileServiceItemPtr builtIn(int id, const QString& title, int group)
{
    auto item = MobileServiceItem::create();
    item->setServerID(id);
    item->setShowPlace(group);
    item->setContentType(MobileServiceItem::SERVICE_INTERNAL);
    item->setDescription(title);
    item->setType(1);
    item->setInfo(QStringLiteral("اطلاعات ") + title);
    item->setDataCPath(QStringLiteral("^d%1.x").arg(id));
    item->setPageContent(QStringLiteral("^p%1.x").arg(id));
    item->setWorkflowContent(QStringLiteral("^w%1.x").arg(id));
    item->setVersion(QStringLiteral("1.0"));
    item->setHasIcon(id % 2 == 1);
    return item;
}

// A downloaded service in group 7 with an icon and data bytes. The bytes include a zero byte and
// are built with an explicit length, since a QByteArray built from a char pointer alone stops at
// the zero; a round trip that cut the data short would then show.
MobileServiceItem downloaded(int id, const QString& title)
{
    MobileServiceItem item;
    item.setServerID(id);
    item.setShowPlace(7);
    item.setContentType(MobileServiceItem::SERVICE_INTERNET);
    item.setDescription(title);
    item.setInfo(QStringLiteral("i"));
    item.setPageContent(QStringLiteral("<pages>^</pages>"));
    item.setWorkflowContent(QStringLiteral("<workflow>^</workflow>"));
    item.setVersion(QStringLiteral("2.1"));
    item.setHasIcon(true);
    item.setIcon(QStringLiteral("iVBORw0KGgo="));
    item.setDataSContent(QByteArray("\x01\x00\x02", 3));
    item.setDataSLen(3);
    return item;
}

// Every visible alert whose message equals the given text exactly, in the order visibleAlerts
// returns them.
QList<AlertView*> alertsSaying(const QString& message)
{
    QList<AlertView*> found;
    for (AlertView* alert : AlertView::visibleAlerts()) {
        if (alert->message() == message)
            found.append(alert);
    }
    return found;
}

class DatabaseHelperTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so each test gets its own folder. Tests reach the
    // shipped and working stores and run raw SQL through it.
    StoreTestFolder folder;
};

} // namespace

TEST_F(DatabaseHelperTest, WorkingCopyIsMadeOnceAndKeptAcrossRestarts)
{
    // First launch: the working copy is made, then given a service, a sign-up row and a saved data
    // table.
    DatabaseHelper first;
    EXPECT_EQ(first.GetDocumentDirectory(), folder.documents());
    first.CopyDbToDocumentsFolder();
    ASSERT_TRUE(QFile::exists(folder.workingStore()));
    first.insertDownloadedServices(downloaded(500, QStringLiteral("قبض")));
    ASSERT_TRUE(first.setActivation(QStringLiteral("09121234567")));
    ASSERT_TRUE(TobrinDatabaseHelper::getInstance().saveTobrinTable(QStringLiteral("500_notes"), QByteArray("rows")));

    // The next launch copies nothing over what the store holds: the installed
    // service, the sign-up row and the saved data source are all still there.
    MobileSettings::resetInstance();
    // The second helper stands for a new launch, and its copy step must leave the filled store in
    // place.
    DatabaseHelper second;
    second.CopyDbToDocumentsFolder();
    EXPECT_EQ(second.getServiceItem(500)->description(), QStringLiteral("قبض"));
    EXPECT_EQ(TobrinDatabaseHelper::getInstance().loadTobrinTable(QStringLiteral("500_notes")), QByteArray("rows"));
    EXPECT_TRUE(MobileSettings::getInstance().activate());
    EXPECT_EQ(MobileSettings::getInstance().mobileNo(), QStringLiteral("09121234567"));
    EXPECT_TRUE(alertsSaying(DatabaseHelper::kCopyFailedMessage).isEmpty());
}

TEST_F(DatabaseHelperTest, TheWorkingCopyIsReadableByItsOwnerAlone)
{
    // The shipped store is made readable by everyone first, so a working copy at 0600 shows that
    // the copy sets its own mode rather than inheriting it. The 0777 mask drops the file-type bits
    // of st_mode.
    ASSERT_EQ(::chmod(QFile::encodeName(folder.shippedStore()).constData(), 0644), 0);
    ASSERT_TRUE(DatabaseHelper::ensureWorkingStore());
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(folder.workingStore()).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, mode_t(0600));
}

TEST_F(DatabaseHelperTest, MissingShippedStoreIsReportedAndOperationsGiveEmptyResults)
{
    // With no shipped store the copy fails, and exactly one alert must appear.
    QFile::remove(folder.shippedStore());
    DatabaseHelper helper;
    helper.CopyDbToDocumentsFolder();
    // Said in Persian, as the app's other alerts say a failure.
    const QList<AlertView*> alerts = AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first()->title(), QStringLiteral("خطا"));
    EXPECT_EQ(alerts.first()->buttonTitleAtIndex(0), QStringLiteral("تایید"));
    const QString message = alerts.first()->message();
    EXPECT_TRUE(message.contains(QStringLiteral("پوشه اسناد"))) << message.toStdString();
    // The message must contain no ASCII Latin letter at all.
    EXPECT_FALSE(message.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << message.toStdString();

    // With no store, each reader gives an empty, zero or null result and each writer reports
    // false.
    EXPECT_TRUE(helper.readFromDatabase().isEmpty());
    EXPECT_EQ(helper.getServiceItem(1)->serverID(), 0);
    EXPECT_TRUE(helper.checkNewServices(1).isEmpty());
    EXPECT_FALSE(helper.deleteService(1));
    EXPECT_FALSE(TobrinDatabaseHelper::getInstance().saveTobrinTable("x", "y"));
    EXPECT_TRUE(TobrinDatabaseHelper::getInstance().loadTobrinTable("x").isNull());
    EXPECT_FALSE(TobrinDatabaseHelper::getInstance().dropAsName("x"));
    EXPECT_FALSE(TobrinDatabaseHelper::getInstance().deleteTobrinTable(1));
}

TEST_F(DatabaseHelperTest, SeedingHappensOnlyWhileServicesIsEmpty)
{
    DatabaseHelper helper;
    helper.insertWithArray({ builtIn(1001, QStringLiteral("پرداخت قبوض"), 1),
                             builtIn(1002, QStringLiteral("تلفن‌های ضروری"), 2) });
    // This second seed finds the table already filled by the first and adds nothing, so only 1001
    // and 1002 are read back.
    helper.insertWithArray({ builtIn(1003, QStringLiteral("دیگر"), 3) });

    const QList<MobileServiceItemPtr> items = helper.readFromDatabase();
    ASSERT_EQ(items.size(), 2);
    const MobileServiceItem& first = *items.at(0);
    EXPECT_EQ(first.serverID(), 1001);
    EXPECT_EQ(first.showPlace(), 1);
    EXPECT_EQ(first.contentType(), MobileServiceItem::SERVICE_INTERNAL);
    EXPECT_EQ(first.description(), QStringLiteral("پرداخت قبوض"));
    EXPECT_EQ(first.type(), 1);
    EXPECT_EQ(first.info(), QStringLiteral("اطلاعات پرداخت قبوض"));
    // The list reader drops "^" from the three definition fields.
    EXPECT_EQ(first.dataCPath(), QStringLiteral("d1001.x"));
    EXPECT_EQ(first.pageContent(), QStringLiteral("p1001.x"));
    EXPECT_EQ(first.workflowContent(), QStringLiteral("w1001.x"));
    EXPECT_EQ(first.version(), QStringLiteral("1.0"));
    EXPECT_TRUE(first.hasIcon());
    EXPECT_FALSE(items.at(1)->hasIcon());
    // Built-ins carry no data bytes, data length or icon, so these read back null or zero.
    EXPECT_TRUE(first.dataSContent().isNull());
    EXPECT_EQ(first.dataSLen(), 0);
    EXPECT_TRUE(first.icon().isNull());

    // The single-service reader drops "^" from the data path only.
    const MobileServiceItemPtr one = helper.getServiceItem(1002);
    EXPECT_EQ(one->dataCPath(), QStringLiteral("d1002.x"));
    EXPECT_EQ(one->pageContent(), QStringLiteral("^p1002.x"));
}

// Two seeders on one empty store: another process (a second copy of the app,
// an older one) has taken the store's write lock to seed it just as this one
// seeds. The one that comes second finds the seeds there and adds none, since
// it asks whether the table is empty inside the write transaction it then
// fills, not before it.
TEST_F(DatabaseHelperTest, ASeedIsNeverAppliedTwiceWhenAnotherSeederWritesMeanwhile)
{
    DatabaseHelper helper;
    // Opened as the app leaves it, in write-ahead-log mode: a reader does not wait for the writer.
    ASSERT_TRUE(StoreConnection::get().isOpen());
    // Another process holds the store's write lock with its own two-row seed pending, and the
    // helper seeds while the lock is held. After release the table must hold those two ids once
    // each.
    StoreLockHolder other(QStringLiteral(BRINDLE_STORE_LOCKER_PATH), folder.workingStore(), 300,
        QStringLiteral("INSERT INTO services (serverId, showPlace, description) VALUES (1001, 1, 'a'), (1002, 2, 'b')"));
    ASSERT_TRUE(other.isHolding()) << other.failure().toStdString();
    helper.insertWithArray({ builtIn(1001, QStringLiteral("پرداخت قبوض"), 1),
                             builtIn(1002, QStringLiteral("تلفن‌های ضروری"), 2) });
    EXPECT_TRUE(other.release()) << other.failure().toStdString();
    EXPECT_EQ(folder.countRows("SELECT COUNT(*) FROM services"), 2);
    EXPECT_EQ(folder.countRows("SELECT COUNT(DISTINCT serverId) FROM services"), 2);
}

TEST_F(DatabaseHelperTest, ServiceListOrders)
{
    DatabaseHelper helper;
    // Titles of three lengths, so that the length order is decided (SQLite keeps
    // no order among equal keys) and differs from the alphabetical one.
    helper.insertWithArray({ builtIn(1, QStringLiteral("ب ب ب"), 1), builtIn(2, QStringLiteral("الف"), 1),
                             builtIn(3, QStringLiteral("پ"), 1) });
    // Reads the list with the given order clause and returns its ids in that order.
    const auto ids = [&](const QString& clause) {
        QList<int> out;
        for (const auto& item : helper.readFromDatabase(clause))
            out.append(item->serverID());
        return out;
    };
    // By code point, alef (الف, id 2) comes before be (ب ب ب, id 1), then pe (پ, id 3). By length,
    // پ has 1 character, الف 3 and ب ب ب 5, giving 3, 2, 1.
    EXPECT_EQ(ids(DatabaseHelper::kOrderByDescription), QList<int>({ 2, 1, 3 }));
    EXPECT_EQ(ids(DatabaseHelper::kOrderByDescriptionLength), QList<int>({ 3, 2, 1 }));
    // Nothing but the known orders reaches the statement.
    EXPECT_TRUE(ids(QStringLiteral("; DELETE FROM services")).isEmpty());
    // A null clause means no order and returns all three rows.
    EXPECT_EQ(ids(QString()).size(), 3);
}

TEST_F(DatabaseHelperTest, DownloadedServicesRoundTripAndUpdate)
{
    DatabaseHelper helper;
    helper.insertDownloadedServices(downloaded(600, QStringLiteral("نقشه")));
    MobileServiceItemPtr stored = helper.getServiceItem(600);
    EXPECT_EQ(stored->contentType(), MobileServiceItem::SERVICE_INTERNET);
    // The data path, never set, reads back empty but not null.
    EXPECT_EQ(stored->dataCPath(), QStringLiteral(""));
    EXPECT_FALSE(stored->dataCPath().isNull());
    EXPECT_EQ(stored->icon(), QStringLiteral("iVBORw0KGgo="));
    EXPECT_EQ(stored->dataSContent(), QByteArray("\x01\x00\x02", 3));
    EXPECT_EQ(stored->dataSLen(), 3);
    // The list reader returns the icon as well.
    EXPECT_EQ(helper.readFromDatabase().first()->icon(), QStringLiteral("iVBORw0KGgo="));

    MobileServiceItem newer = downloaded(600, QStringLiteral("نقشه شهر"));
    newer.setVersion(QStringLiteral("2.2"));
    newer.setDataSContent(QByteArray("\x05\x06\x07\x08\x09", 5));
    newer.setDataSLen(5);
    // A null icon in the update is stored as null, replacing the earlier icon.
    newer.setIcon(QString());
    helper.updateMobileServiceItem(newer);
    stored = helper.getServiceItem(600);
    EXPECT_EQ(stored->version(), QStringLiteral("2.2"));
    EXPECT_EQ(stored->description(), QStringLiteral("نقشه شهر"));
    EXPECT_EQ(stored->dataSContent().size(), 5);
    EXPECT_EQ(stored->dataSLen(), 5);
    EXPECT_TRUE(stored->icon().isNull());
}

// The install of a downloaded service: a row for a new id; for a stored id
// every row of it rewritten, its data length with its bytes; and a write the
// store refuses leaves the rows as they were.
TEST_F(DatabaseHelperTest, InstallAddsOrRewritesAndAFailedWriteChangesNothing)
{
    DatabaseHelper helper;
    ASSERT_TRUE(helper.installDownloadedService(downloaded(700, QStringLiteral("پارک"))));
    // checkNewServices lists the version and then the description of each stored row with the id;
    // there is one row here.
    EXPECT_EQ(helper.checkNewServices(700), QStringList({ "2.1", QStringLiteral("پارک") }));

    // A second row with the same id, so the install below must rewrite both rows, giving two
    // identical pairs.
    helper.insertDownloadedServices(downloaded(700, QStringLiteral("دوباره")));
    MobileServiceItem newer = downloaded(700, QStringLiteral("پارک‌ها"));
    newer.setVersion(QStringLiteral("2.2"));
    newer.setDataSContent(QByteArray("\x05\x06\x07\x08", 4));
    newer.setDataSLen(4);
    ASSERT_TRUE(helper.installDownloadedService(newer));
    EXPECT_EQ(helper.checkNewServices(700),
        QStringList({ "2.2", QStringLiteral("پارک‌ها"), "2.2", QStringLiteral("پارک‌ها") }));
    EXPECT_EQ(helper.getServiceItem(700)->dataSLen(), 4);
    EXPECT_EQ(helper.getServiceItem(700)->dataSContent(), QByteArray("\x05\x06\x07\x08", 4));

    // A trigger aborts every update of services, so the rewrite fails and the earlier description
    // stays. With the table dropped, the install fails too.
    ASSERT_TRUE(folder.execOnWorkingStore(
        "CREATE TRIGGER refuse BEFORE UPDATE ON services BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    MobileServiceItem refused = downloaded(700, QStringLiteral("رد شده"));
    EXPECT_FALSE(helper.installDownloadedService(refused));
    EXPECT_EQ(helper.checkNewServices(700).value(1), QStringLiteral("پارک‌ها"));
    ASSERT_TRUE(folder.execOnWorkingStore("DROP TABLE services"));
    EXPECT_FALSE(helper.installDownloadedService(refused));
}

TEST_F(DatabaseHelperTest, LookupsAndDeletes)
{
    DatabaseHelper helper;
    // An unknown id gives an empty item: id 0 and a null description.
    EXPECT_EQ(helper.getServiceItem(42)->serverID(), 0);
    EXPECT_TRUE(helper.getServiceItem(42)->description().isNull());

    helper.insertDownloadedServices(downloaded(42, QStringLiteral("اول")));
    MobileServiceItem again = downloaded(42, QStringLiteral("دوم"));
    again.setVersion(QStringLiteral("3.0"));
    helper.insertDownloadedServices(again);
    // Two rows for 42, one pair each, in insertion order.
    EXPECT_EQ(helper.checkNewServices(42),
              QStringList({ "2.1", QStringLiteral("اول"), "3.0", QStringLiteral("دوم") }));
    EXPECT_EQ(helper.getServiceItem(42)->description(), QStringLiteral("دوم"));  // the last row wins
    // The catalogue's one read: the first row's version, as checkNewServices gives it first.
    MobileServiceItem elsewhere = downloaded(43, QStringLiteral("سوم"));
    elsewhere.setShowPlace(9);
    helper.insertDownloadedServices(elsewhere);
    // storedVersions takes the first row's version, 2.1 for id 42, not the later 3.0.
    EXPECT_EQ(helper.storedVersions(), (QHash<int, QString> { { 42, "2.1" }, { 43, "2.1" } }));
    EXPECT_EQ(helper.groupsWithServices(), (QSet<int> { 7, 9 }));
    // Only the groups of services installed from the catalogue are the catalogue's to bring.
    helper.insertDownloadedServices(*builtIn(44, QStringLiteral("چهارم"), 5));
    EXPECT_EQ(helper.groupsWithServices(), (QSet<int> { 5, 7, 9 }));
    EXPECT_EQ(helper.groupsOfDownloadedServices(), (QSet<int> { 7, 9 }));
    ASSERT_TRUE(helper.deleteService(44));
    ASSERT_TRUE(helper.deleteService(43));

    // After 44 and 43 are deleted, only id 42's two rows are left; the list is checked by
    // position.
    const QVariantList list = helper.getServicesList();
    ASSERT_EQ(list.size(), 4);
    EXPECT_EQ(list.at(0).toString(), QStringLiteral("اول"));
    EXPECT_EQ(list.at(2).toInt(), 1);

    EXPECT_TRUE(helper.deleteService(42));
    EXPECT_TRUE(helper.checkNewServices(42).isEmpty());
    EXPECT_TRUE(helper.deleteService(42));  // nothing left to delete is no failure

    // With the table gone, deletes fail and readers give nothing.
    ASSERT_TRUE(folder.execOnWorkingStore("DROP TABLE services"));
    EXPECT_FALSE(helper.deleteService(42));
    EXPECT_TRUE(helper.storedVersions().isEmpty());
    // A store that cannot tell hides no group.
    EXPECT_FALSE(helper.groupsWithServices());
    // Both group readers give a result that itself tests false, not a set that is merely empty.
    EXPECT_FALSE(helper.groupsOfDownloadedServices());
}

TEST_F(DatabaseHelperTest, GroupsAreReplacedAndReloaded)
{
    DatabaseHelper helper;
    int refreshes = 0;
    // The hook counts refreshes of the group buttons, so the test can tell whether readGroups
    // applied a list.
    HomeScreenHook::setRefreshGroupItemsButtons([&refreshes] { ++refreshes; });
    // A list already in force, which the empty download below must leave alone.
    GroupItem::setList({ GroupItem::init(1, QStringLiteral("فایل")) });

    // A title with an apostrophe and an icon with a zero byte check that text and bytes are stored
    // as given.
    GroupItem withIcon = GroupItem::init(12, QStringLiteral("اخبار's"));
    withIcon.set_Base64Icon(QByteArray("\x89PNG\0x", 6));
    helper.insertDownloadedGroups({ withIcon, GroupItem::init(3, QStringLiteral("ورزش")) });
    // The second download replaces the first: group 3 goes, group 4 comes in, and 12 is stored
    // once.
    helper.insertDownloadedGroups({ withIcon, GroupItem::init(4, QStringLiteral("فرهنگ")) });
    const QList<GroupItem> stored = helper.readGroupsFromDatabase();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored.at(0)._Title(), QStringLiteral("اخبار's"));
    EXPECT_EQ(stored.at(0)._Base64Icon(), QByteArray("\x89PNG\0x", 6));
    EXPECT_TRUE(stored.at(1)._Base64Icon().isNull());
    EXPECT_EQ(stored.at(1)._GroupId(), 4);

    // Reading the stored groups puts them in force and refreshes the buttons once.
    helper.readGroups();
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(GroupItem::getCount(), 2);
    EXPECT_EQ(GroupItem::_UpdateId(), 13);

    // An empty download empties the table; the list in force stays.
    helper.insertDownloadedGroups({});
    EXPECT_TRUE(helper.readGroupsFromDatabase().isEmpty());
    // readGroups on an empty table neither refreshes nor replaces the list.
    helper.readGroups();
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(GroupItem::getCount(), 2);
}

TEST_F(DatabaseHelperTest, ActivationStoresTheRowAndClosesItsAlert)
{
    DatabaseHelper helper;
    // The row must be stored with the mobile number and activate 1, and the single success alert,
    // with its OK button, must be the one alertOfActivitation returns.
    EXPECT_TRUE(helper.setActivation(QStringLiteral("09121234567")));
    EXPECT_EQ(folder.countRows("SELECT COUNT(*) FROM settings WHERE mobileNo = '09121234567' AND activate = 1"), 1);
    const QString done = QStringLiteral("فعال‌سازی با موفقیت انجام شد");
    ASSERT_EQ(alertsSaying(done).size(), 1);
    EXPECT_EQ(alertsSaying(done).first()->buttonTitleAtIndex(0), QStringLiteral("تایید"));
    EXPECT_EQ(helper.alertOfActivitation(), alertsSaying(done).first());
    // It closes itself after a second.
    EXPECT_TRUE(QTest::qWaitFor([&] { return alertsSaying(done).isEmpty(); }, kComesWithinMs));
}

TEST_F(DatabaseHelperTest, FailedActivationSaysSoAndNothingElse)
{
    // Without the settings table the write fails, so only the failure alert shows and no success
    // alert is kept.
    ASSERT_TRUE(folder.execOnWorkingStore("DROP TABLE settings"));
    DatabaseHelper helper;
    EXPECT_FALSE(helper.setActivation(QStringLiteral("09121234567")));
    EXPECT_EQ(alertsSaying(QStringLiteral("فعال‌سازی انجام نشد؛ لطفا دوباره تلاش نمایید.")).size(), 1);
    EXPECT_TRUE(alertsSaying(QStringLiteral("فعال‌سازی با موفقیت انجام شد")).isEmpty());
    EXPECT_EQ(helper.alertOfActivitation(), nullptr);
}

TEST_F(DatabaseHelperTest, DismissAlertClosesTheSuccessAlertEarly)
{
    DatabaseHelper helper;
    helper.setActivation(QStringLiteral("0912"));
    ASSERT_NE(helper.alertOfActivitation(), nullptr);
    const QString success = QStringLiteral("فعال‌سازی با موفقیت انجام شد");
    ASSERT_EQ(alertsSaying(success).size(), 1);
    // Closed at once, well before the alert's own timer would close it.
    helper.dismissAlert();
    EXPECT_TRUE(alertsSaying(success).isEmpty());
    helper.dismissAlert();  // twice is harmless
}

TEST_F(DatabaseHelperTest, SavedTablesByName)
{
    // Saved tables are found by name; names with quotes, or that read as SQL, must be stored as
    // plain values.
    TobrinDatabaseHelper& tables = TobrinDatabaseHelper::getInstance();
    DatabaseHelper::ensureWorkingStore();
    const QString quoted = QStringLiteral("1001_it's");
    const QString injection = QStringLiteral("x' OR '1'='1");
    EXPECT_TRUE(tables.saveTobrinTable(quoted, QByteArray("one")));
    // Saving an existing name rewrites its row, so there is one row, holding "two".
    EXPECT_TRUE(tables.saveTobrinTable(quoted, QByteArray("two")));
    EXPECT_TRUE(tables.saveTobrinTable("1001_empty", QByteArray("")));
    EXPECT_TRUE(tables.saveTobrinTable(injection, QByteArray("three")));
    EXPECT_EQ(folder.countRows("SELECT COUNT(*) FROM tobrinTable WHERE name = '1001_it''s'"), 1);
    EXPECT_EQ(tables.loadTobrinTable(quoted), QByteArray("two"));
    // An empty saved table loads as empty but not null, while a name never saved loads as null.
    EXPECT_FALSE(tables.loadTobrinTable("1001_empty").isNull());
    EXPECT_TRUE(tables.loadTobrinTable("1001_empty").isEmpty());
    EXPECT_TRUE(tables.loadTobrinTable("never").isNull());

    // Dropping the name that reads as SQL removes only that row.
    EXPECT_TRUE(tables.dropAsName(injection));
    EXPECT_TRUE(tables.loadTobrinTable(injection).isNull());
    EXPECT_EQ(tables.loadTobrinTable(quoted), QByteArray("two"));

    // countRows returns the single value its query gives, here the row's id, which
    // deleteTobrinTable takes.
    EXPECT_TRUE(tables.deleteTobrinTable(folder.countRows("SELECT id FROM tobrinTable WHERE name = '1001_empty'")));
    EXPECT_TRUE(tables.loadTobrinTable("1001_empty").isNull());
}

TEST_F(DatabaseHelperTest, AFailedSaveKeepsTheEarlierTable)
{
    TobrinDatabaseHelper& tables = TobrinDatabaseHelper::getInstance();
    DatabaseHelper::ensureWorkingStore();
    ASSERT_TRUE(tables.saveTobrinTable("1001_ds", QByteArray("kept")));
    // A store that refuses the write: the saved table rewritten, or a new one.
    ASSERT_TRUE(folder.execOnWorkingStore(
        "CREATE TRIGGER refuse BEFORE INSERT ON tobrinTable BEGIN SELECT RAISE(ABORT, 'full'); END"));
    ASSERT_TRUE(folder.execOnWorkingStore(
        "CREATE TRIGGER refuseRewrite BEFORE UPDATE ON tobrinTable BEGIN SELECT RAISE(ABORT, 'full'); END"));
    // Both refused writes report false: the earlier row keeps "kept" and no new row appears.
    EXPECT_FALSE(tables.saveTobrinTable("1001_ds", QByteArray("lost")));
    EXPECT_EQ(tables.loadTobrinTable("1001_ds"), QByteArray("kept"));
    EXPECT_FALSE(tables.saveTobrinTable("1001_new", QByteArray("lost")));
    EXPECT_TRUE(tables.loadTobrinTable("1001_new").isNull());

    // With the table gone every call fails, until createMainTable makes the table again and saving
    // works.
    ASSERT_TRUE(folder.execOnWorkingStore("DROP TABLE tobrinTable"));
    EXPECT_FALSE(tables.saveTobrinTable("1001_ds", QByteArray("x")));
    EXPECT_FALSE(tables.dropAsName("1001_ds"));
    EXPECT_FALSE(tables.deleteTobrinTable(1));
    tables.createMainTable();
    EXPECT_TRUE(tables.saveTobrinTable("1001_ds", QByteArray("again")));
    EXPECT_EQ(tables.loadTobrinTable("1001_ds"), QByteArray("again"));
}
