// The launch order on a temporary Documents folder: the wait, the options,
// the seeding of a first launch, a restart that keeps the store, the home
// layout by menu type and device, launches that go on past bad files, and
// what the user is told of a store that cannot be made, written or read.
#include "PortalFixture.h"

#include "foundation/DatabaseHelper.h"
#include "foundation/Menu.h"
#include "foundation/MobileSettings.h"
#include "foundation/StoreConnection.h"
#include "platform/AlertView.h"
#include "platform/PageHostWindow.h"
#include "platform/UIButton.h"
#include "platform/UITextView.h"
#include "platform/UIView.h"
#include "portal/BrindleAppDelegate.h"
#include "portal/BrindleViewController.h"
#include "portal/ListOfServices.h"
#include "portal/OldServicesListPage.h"
#include "portal/ZeltoMembership.h"

#include "gen/JsonSource.h"
#include "gen/ServicesBinGenerator.h"

#include "support/LoopbackHttpServer.h"
#include "support/UnwritableFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>
#include <optional>

namespace {

class LaunchTest : public PortalFixture {};

QList<int> storedIds()
{
    QList<int> ids;
    for (const auto& item : DatabaseHelper().readFromDatabase())
        ids << item->serverID();
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The ids of the sample build's seed list, in file order.
QList<int> sampleIds()
{
    QList<int> ids;
    const QJsonArray services = readJsonSource(QStringLiteral(BRINDLE_DATA_DIR "/services.json"))["services"].toArray();
    for (const auto& service : services)
        ids << service.toObject()["id"].toInt();
    return ids;
}

// The one alert on screen: in the window and Persian in every text (Persian
// letters, no Latin one); its message, or nothing when the alert is not so.
QString persianAlertMessage(const QWidget* window)
{
    const QList<AlertView*> alerts = AlertView::visibleAlerts();
    if (alerts.size() != 1 || alerts.first()->window() != window)
        return QString();
    const AlertView& alert = *alerts.first();
    QStringList texts { alert.title(), alert.message() };
    for (int index = 0; index < alert.numberOfButtons(); ++index)
        texts.append(alert.buttonTitleAtIndex(index));
    static const QRegularExpression persianLetter(QStringLiteral("[\\x{0627}-\\x{06CC}]"));
    static const QRegularExpression latinLetter(QStringLiteral("[A-Za-z]"));
    for (const QString& text : texts) {
        if (!text.contains(persianLetter) || text.contains(latinLetter))
            return QString();
    }
    return alert.message();
}

QList<int> groupButtonTags(const BrindleViewController* home)
{
    QList<int> tags;
    for (const UIButton* button : home->groupItemButtons())
        tags << button->tag();
    return tags;
}

} // namespace

TEST_F(LaunchTest, FirstLaunchSeedsTheStoreAndARestartKeepsIt)
{
    BrindleViewController* home = launch();
    ASSERT_TRUE(home);
    EXPECT_EQ(waits, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(1000)});
    EXPECT_FALSE(settingsExistedAtWait) << "the wait comes before the options are read";
    EXPECT_EQ(delegate->applicationIconBadgeNumber(), 0);
    QList<int> seeded = sampleIds();
    ASSERT_TRUE(seeded.contains(1004));
    EXPECT_EQ(ListOfServices::getSystemsArray().size(), seeded.size());
    std::sort(seeded.begin(), seeded.end());
    EXPECT_EQ(storedIds(), seeded);
    EXPECT_TRUE(QFile::exists(documents() + "/portalDB.sqlite"));
    // The home view is loaded before the window shows, 20 points down in its content view.
    EXPECT_EQ(BrindleViewController::getRealInstance(), home);
    EXPECT_EQ(BrindleViewController::getInstance(), home);
    EXPECT_EQ(home->view()->parentWidget(), window->contentView());
    EXPECT_EQ(home->view()->frame(), QRectF(0, 20, 320, 460));
    EXPECT_TRUE(window->isVisible());

    ASSERT_TRUE(DatabaseHelper().deleteService(1004));
    resetProcessState();
    launch();
    EXPECT_EQ(ListOfServices::getSystemsArray().size(), seeded.size()) << "the seed list is read at every launch";
    seeded.removeOne(1004);
    EXPECT_EQ(storedIds(), seeded) << "a store with rows is not seeded again";
}

TEST_F(LaunchTest, HomeLayoutFollowsTheMenuTypeAndTheDevice)
{
    struct Case {
        int menuType;
        bool tablet;
        const char* nib;
        QRectF frame;
    };
    const Case cases[] = {
        {Menu::MENU_TYPE_DOWN, false, "BrindleViewController-type-0", {0, 20, 320, 460}},
        {Menu::MENU_TYPE_SIMPLE, false, "BrindleViewController-type-0", {0, 20, 320, 460}},
        {Menu::MENU_TYPE_LIBRARY, false, "BrindleViewController-type-1", {0, 20, 320, 460}},
        {Menu::MENU_TYPE_DOWN, true, "BrindleViewController-type-0~ipad", {0, 20, 768, 1004}},
        {Menu::MENU_TYPE_LIBRARY, true, "BrindleViewController-type-1~ipad", {0, 20, 768, 1004}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nib);
        resetProcessState();
        setMenuType(c.menuType);
        BrindleViewController* home = launch(c.tablet);
        EXPECT_EQ(delegate->homeNibName(), QString::fromLatin1(c.nib));
        EXPECT_EQ(home->nibName(), QString::fromLatin1(c.nib));
        EXPECT_EQ(home->view()->frame(), c.frame);
        EXPECT_EQ(home->scrollViewServices() != nullptr, c.menuType == Menu::MENU_TYPE_LIBRARY);
    }
}

TEST_F(LaunchTest, BadShippedFilesShowAMessageAndTheLaunchGoesOn)
{
    // Two entries under a count of five: the file ends where the third should start.
    QJsonObject source = readJsonSource(QStringLiteral(BRINDLE_DATA_DIR "/services.json")).object();
    QJsonArray services = source.value("services").toArray();
    source.insert("services", QJsonArray{services.at(0), services.at(1)});
    QByteArray shortList = buildServicesBin(source);
    shortList[0] = 5;
    writeResource("d.bin", shortList);
    writeSettings([](QJsonObject& s) { s.insert("defaultModule", 4242); });

    BrindleViewController* home = launch();
    ASSERT_TRUE(home);
    EXPECT_EQ(storedIds(), QList<int>({1001, 1002}));
    EXPECT_EQ(visibleAlertCount(), 2) << alertMessages().join(" | ").toStdString();
    // Only the groups of the two services read have a button.
    EXPECT_EQ(home->groupItemButtons().size(), 2);
    EXPECT_TRUE(window->isVisible());
    // The alerts raised during the launch stand over the home screen, inside
    // its window, the last one on top, which takes the taps once it has stood
    // in sight (a launch's alert comes at a moment of its own).
    for (AlertView* alert : AlertView::visibleAlerts())
        EXPECT_EQ(alert->window(), window.get());
    AlertView* last = AlertView::visibleAlerts().value(1);
    EXPECT_TRUE(last && QTest::qWaitFor([&] { return window->childAt(20, 20) == last; }, kComesWithinMs));
}

TEST_F(LaunchTest, SeedListReaderKeepsFileOrderAndRaisesOnAShortFile)
{
    QFile seeds(resources() + "/d.bin");
    ASSERT_TRUE(seeds.open(QIODevice::ReadOnly));
    const QByteArray whole = seeds.readAll();

    ListOfServices::readServicesFrom(QByteArray(4, '\0'));
    EXPECT_TRUE(ListOfServices::getSystemsArray().isEmpty());

    ListOfServices::readServicesFrom(whole);
    const auto& read = ListOfServices::getSystemsArray();
    ASSERT_EQ(read.size(), sampleIds().size());
    EXPECT_EQ(read[2]->serverID(), 1003);
    EXPECT_EQ(read[2]->showPlace(), 3);
    EXPECT_EQ(read[2]->contentType(), MobileServiceItem::SERVICE_INTERNAL);
    EXPECT_EQ(read[2]->pageContent(), QStringLiteral("p1003.x"));
    EXPECT_EQ(read[2]->version(), QStringLiteral("1.2"));
    EXPECT_TRUE(read[2]->hasIcon());
    EXPECT_FALSE(read[1]->hasIcon());

    ListOfServices::reset();
    EXPECT_ANY_THROW(ListOfServices::readServicesFrom(whole.left(whole.size() - 1)));
    EXPECT_EQ(ListOfServices::getSystemsArray().size(), sampleIds().size() - 1);
}

// A first launch on a Documents folder that takes no file: the shipped store
// cannot be put there, so no group lists a service and nothing the catalogue
// offers could be installed. The user is told so at the launch and again on a
// group's button, and the catalogue's news are not announced. Once the folder
// takes a file, the next tap on a group's button puts the store there and
// opens the group, and the home screen shows what a launch on that store
// shows: a button for each group that lists a service (the seed list here
// has none in the third group). That holds too when another part of the app
// (the catalogue screen, say) opened the store before the tap, and so copied
// it there unseeded.
enum class BeforeTheTap { Nothing, TheStoreIsOpenedElsewhere };

class UnwritableDocumentsTest : public LaunchTest, public ::testing::WithParamInterface<BeforeTheTap> {};

TEST_P(UnwritableDocumentsTest, AFirstLaunchOnADocumentsFolderThatCannotBeWrittenSaysTheServicesCannotOpen)
{
    QJsonObject source = readJsonSource(QStringLiteral(BRINDLE_DATA_DIR "/services.json")).object();
    QJsonArray services;
    for (const auto& service : source.value("services").toArray()) {
        if (service.toObject()["group"].toInt() != 3)
            services.append(service);
    }
    source.insert("services", services);
    writeResource("d.bin", buildServicesBin(source));
    LoopbackHttpServer catalogue;
    ASSERT_TRUE(catalogue.isListening());
    catalogue.setResponse("/Systems/ServiceList.aspx",
        LoopbackHttpServer::Response::text(QStringLiteral(
            "<Services><Service><id>1001</id><version>1.0</version><runningKernel>3</runningKernel>"
            "<description>پرداخت قبوض</description></Service><Service><id>2001</id><version>1.0</version>"
            "<runningKernel>3</runningKernel><description>پارک‌های شهر</description></Service></Services>").toUtf8(),
            200, "text/xml"));
    writeSettings([&](QJsonObject& s) { s.insert("defURL", catalogue.url(QStringLiteral("/Systems/ServiceList.aspx"))); });
    std::optional<UnwritableFolder> folder(documents());
    if (!folder->isUnwritable())
        GTEST_SKIP() << "the Documents folder cannot be made unwritable here";

    BrindleViewController* home = launch();
    ASSERT_TRUE(home);
    EXPECT_EQ(persianAlertMessage(window.get()), DatabaseHelper::kDocumentsUnwritableMessage)
        << alertMessages().join(" | ").toStdString();
    ASSERT_TRUE(catalogue.waitForRequests(1));
    ASSERT_TRUE(waitForHiddenChecks());
    EXPECT_EQ(alertMessages().join(" | ").toStdString(), DatabaseHelper::kDocumentsUnwritableMessage.toStdString())
        << "an install that cannot be made is announced";

    AlertView* told = AlertView::visibleAlerts().value(0);
    ASSERT_TRUE(told);
    ASSERT_TRUE(clickOnceUncovered(told->buttonAtIndex(0)));
    ASSERT_TRUE(QTest::qWaitFor([] { return AlertView::visibleAlerts().isEmpty(); }, kComesWithinMs));
    ASSERT_FALSE(home->groupItemButtons().isEmpty());
    ASSERT_TRUE(clickOnScreen(home->groupItemButtons().first()));
    ASSERT_TRUE(QTest::qWaitFor([] { return !AlertView::visibleAlerts().isEmpty(); }, kComesWithinMs))
        << "a group's button does nothing";
    EXPECT_EQ(persianAlertMessage(window.get()), DatabaseHelper::kDocumentsUnwritableMessage)
        << alertMessages().join(" | ").toStdString();
    EXPECT_EQ(home->nameOfService()->text(), home->groupItemButtons().first()->accessibleName());
    EXPECT_FALSE(QFile::exists(documents() + "/portalDB.sqlite"));
    EXPECT_EQ(groupButtonTags(home), QList<int>({ 1, 2, 3, 4, 5, 6 })) << "without a store no group is hidden";

    // The answer to the tap just made takes taps at once, as the launch's message did not.
    ASSERT_TRUE(clickOnScreen(AlertView::visibleAlerts().value(0)->buttonAtIndex(0)));
    ASSERT_TRUE(QTest::qWaitFor([] { return AlertView::visibleAlerts().isEmpty(); }, kComesWithinMs));
    folder.reset();
    if (GetParam() == BeforeTheTap::TheStoreIsOpenedElsewhere) {
        DatabaseHelper elsewhere;
        ASSERT_TRUE(QFile::exists(documents() + "/portalDB.sqlite"));
    }
    ASSERT_TRUE(clickOnScreen(home->groupItemButtons().first()));
    auto* list = qobject_cast<OldServicesListPage*>(BrindleViewController::getInstance());
    ASSERT_TRUE(list) << alertMessages().join(" | ").toStdString();
    EXPECT_EQ(list->showPlace(), 1);
    EXPECT_EQ(list->rows().size(), 3);
    EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
    QList<int> seeded = sampleIds();
    ASSERT_TRUE(seeded.removeOne(1003));
    std::sort(seeded.begin(), seeded.end());
    EXPECT_EQ(storedIds(), seeded);
    EXPECT_EQ(groupButtonTags(home), QList<int>({ 1, 2, 4, 5, 6 }));
}

INSTANTIATE_TEST_SUITE_P(Mended, UnwritableDocumentsTest,
    ::testing::Values(BeforeTheTap::Nothing, BeforeTheTap::TheStoreIsOpenedElsewhere),
    [](const ::testing::TestParamInfo<BeforeTheTap>& info) {
        return info.param == BeforeTheTap::Nothing ? "TheTapCopiesTheStore" : "TheStoreWasCopiedElsewhere";
    });

// A signed-up user's store takes no write between two launches, either
// because its folder takes no file (the store's log and the log's index
// cannot be made beside it) or because the file itself is write-protected.
// Each is told as what it is; the sign-up is still read.
TEST_F(LaunchTest, AStoreThatTakesNoWriteIsToldWhetherItsFolderOrTheFileRefuses)
{
    const struct {
        const char* name;
        bool folder;
        const QString& message;
    } cases[] = {
        { "the folder takes no file", true, DatabaseHelper::kStoreReadOnlyMessage },
        { "the file takes no write", false, DatabaseHelper::kStoreFileReadOnlyMessage },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetProcessState();
        QFile::remove(documents() + "/portalDB.sqlite");
        signUpInStore();
        // The launch that signed up has quit: its log and the log's index went with it.
        StoreConnection::close();
        ASSERT_EQ(QDir(documents()).entryList(QDir::Files), QStringList { QStringLiteral("portalDB.sqlite") });
        std::optional<UnwritableFolder> folder;
        std::optional<UnwritableFile> file;
        if (c.folder)
            folder.emplace(documents());
        else
            file.emplace(documents() + "/portalDB.sqlite");
        if (folder ? !folder->isUnwritable() : !file->isUnwritable())
            GTEST_SKIP() << "the store cannot be made unwritable here";

        BrindleViewController* home = launch();
        ASSERT_TRUE(home);
        EXPECT_TRUE(home->findChildren<ZeltoMembership*>().isEmpty()) << "the sign-up screen is up";
        EXPECT_TRUE(MobileSettings::getInstance().activate());
        EXPECT_EQ(MobileSettings::getInstance().mobileNo(), QStringLiteral("09131234567"));
        EXPECT_EQ(persianAlertMessage(window.get()), c.message) << alertMessages().join(" | ").toStdString();
        resetProcessState();
        StoreConnection::close();
    }
}

// A store not in write-ahead-log mode (the shipped store before its first
// open, or one the sqlite3 shell left in rollback-journal mode) in a
// Documents folder that takes no file: it reads, but can neither be switched
// to the log nor written (its journal cannot be made beside it). The launch
// tells it as any store that takes no write; the shipped one, which the launch
// could not seed, hides no group. Once the folder takes a file, the next tap
// on a group writes the store: the shipped one is seeded, and the group opens.
TEST_F(LaunchTest, AStoreInRollbackJournalModeInAFolderThatTakesNoFileIsToldAndMended)
{
    const QString store = documents() + "/portalDB.sqlite";
    const auto journalMode = [&store] {
        QByteArray mode;
        sqlite3* db = nullptr;
        sqlite3_stmt* pragma = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(store).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
            && sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &pragma, nullptr) == SQLITE_OK
            && sqlite3_step(pragma) == SQLITE_ROW)
            mode = reinterpret_cast<const char*>(sqlite3_column_text(pragma, 0));
        sqlite3_finalize(pragma);
        sqlite3_close(db);
        return mode;
    };
    QList<int> seeded = sampleIds();
    std::sort(seeded.begin(), seeded.end());
    // The shipped store holds no sign-up: no sign-up screen over the groups.
    writeSettings([](QJsonObject& s) { s.insert("programType", 1); });
    const struct {
        const char* name;
        bool shipped;
    } cases[] = {
        { "the shipped store, copied in and never opened", true },
        { "a store the sqlite3 shell left in rollback-journal mode", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetProcessState();
        StoreConnection::close();
        QFile::remove(store);
        if (c.shipped) {
            ASSERT_TRUE(QFile::copy(resources() + "/portalDB.sqlite", store));
            QFile::setPermissions(store, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        } else {
            // A launch made and seeded it; the shell then set the mode.
            ASSERT_TRUE(launch());
            resetProcessState();
            StoreConnection::close();
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(QFile::encodeName(store).constData(), &db), SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        ASSERT_EQ(journalMode(), QByteArray("delete"));
        ASSERT_EQ(QDir(documents()).entryList(QDir::Files), QStringList { QStringLiteral("portalDB.sqlite") });
        std::optional<UnwritableFolder> folder(documents());
        if (!folder->isUnwritable())
            GTEST_SKIP() << "the Documents folder cannot be made unwritable here";

        BrindleViewController* home = launch();
        ASSERT_TRUE(home);
        EXPECT_EQ(persianAlertMessage(window.get()), DatabaseHelper::kStoreReadOnlyMessage)
            << alertMessages().join(" | ").toStdString();
        for (AlertView* alert : AlertView::visibleAlerts())
            ASSERT_TRUE(clickOnceUncovered(alert->buttonAtIndex(0)));
        ASSERT_TRUE(QTest::qWaitFor([] { return AlertView::visibleAlerts().isEmpty(); }, kComesWithinMs));
        ASSERT_FALSE(home->groupItemButtons().isEmpty()) << "the home screen lists no group";
        EXPECT_EQ(groupButtonTags(home), QList<int>({ 1, 2, 3, 4, 5, 6 }));
        if (c.shipped) {
            // While the folder still takes no file, a group opens nothing: the tap says why.
            ASSERT_TRUE(clickOnScreen(home->groupItemButtons().first()));
            EXPECT_EQ(persianAlertMessage(window.get()), DatabaseHelper::kStoreReadOnlyMessage)
                << alertMessages().join(" | ").toStdString();
            // The answer to the tap just made takes taps at once.
            for (AlertView* alert : AlertView::visibleAlerts())
                ASSERT_TRUE(clickOnScreen(alert->buttonAtIndex(0)));
            ASSERT_TRUE(QTest::qWaitFor([] { return AlertView::visibleAlerts().isEmpty(); }, kComesWithinMs));
        }

        folder.reset();
        ASSERT_TRUE(clickOnScreen(home->groupItemButtons().first()));
        auto* list = qobject_cast<OldServicesListPage*>(BrindleViewController::getInstance());
        ASSERT_TRUE(list) << alertMessages().join(" | ").toStdString();
        EXPECT_GE(list->rows().size(), 2);
        EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
        EXPECT_EQ(StoreConnection::access(), StoreConnection::Access::ReadWrite);
        EXPECT_EQ(journalMode(), QByteArray("wal"));
        EXPECT_EQ(storedIds(), seeded);
    }
    resetProcessState();
    StoreConnection::close();
}

// An empty store file (a copy cut short by a full disk, a file a tool
// truncated) holds nothing to lose: it counts as a missing store, at the
// launch and at the next group's tap when it was emptied while the app ran,
// and the shipped store is copied in its place, with no log of the old file
// left beside it to be read into the copy. The user sees the seeded groups,
// as after a first launch, and nothing to worry about.
TEST_F(LaunchTest, AnEmptyStoreIsCopiedAgainAtTheLaunchOrAtTheNextGroupsTap)
{
    const QString store = documents() + "/portalDB.sqlite";
    QList<int> seeded = sampleIds();
    std::sort(seeded.begin(), seeded.end());
    const auto emptyStore = [&] {
        QFile file(store);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    };
    const auto opensItsGroup = [&](BrindleViewController* home) {
        ASSERT_FALSE(home->groupItemButtons().isEmpty());
        const int group = home->groupItemButtons().first()->tag();
        const QPointer<QObject> before = BrindleViewController::getInstance();
        ASSERT_TRUE(clickOnScreen(home->groupItemButtons().first()));
        auto* list = qobject_cast<OldServicesListPage*>(BrindleViewController::getInstance());
        ASSERT_TRUE(list && list != before) << "no list opened; alerts: " << alertMessages().join(" | ").toStdString();
        EXPECT_EQ(list->showPlace(), group);
        EXPECT_GE(list->rows().size(), 2);
        ASSERT_TRUE(clickOnScreen(list->backButton()));
    };

    // A store that holds nothing holds no sign-up either: the program type
    // that asks for none keeps the sign-up screen off the groups.
    writeSettings([](QJsonObject& s) { s.insert("programType", 1); });
    // At the launch, beside the log a killed launch left of another store
    // (one service more than the shipped one has).
    ASSERT_TRUE(QFile::copy(resources() + "/portalDB.sqlite", root.filePath("other.sqlite")));
    {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(root.filePath("other.sqlite")).constData(), &other), SQLITE_OK);
        sqlite3_db_config(other, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        ASSERT_EQ(sqlite3_exec(other, "PRAGMA journal_mode=WAL; INSERT INTO services (serverId, showPlace) VALUES (9999, 1)",
                      nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
    }
    ASSERT_TRUE(QFile::copy(root.filePath("other.sqlite-wal"), store + "-wal"));
    emptyStore();
    BrindleViewController* home = launch();
    ASSERT_TRUE(home);
    EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
    EXPECT_EQ(storedIds(), seeded);
    opensItsGroup(home);

    // While the app runs: the next tap finds it empty, or finds the copy
    // that another part of the app (the catalogue screen, say) put there
    // first, unseeded.
    for (const bool openedElsewhere : { false, true }) {
        SCOPED_TRACE(openedElsewhere ? "opened elsewhere first" : "the tap finds it empty");
        emptyStore();
        if (openedElsewhere) {
            DatabaseHelper elsewhere;
            ASSERT_GT(QFileInfo(store).size(), 0);
        }
        opensItsGroup(home);
        EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
        EXPECT_EQ(storedIds(), seeded);
    }

    // What the tap put there is a store for good.
    resetProcessState();
    StoreConnection::close();
    home = launch();
    ASSERT_TRUE(home);
    EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
    EXPECT_EQ(storedIds(), seeded);
}

// A store file that is a database but not the app's store (another program's
// file, or one left without the store's tables) cannot be read as the store:
// the launch and a group's tap say so as of an unreadable store, and the file
// is left exactly as it was, never copied over.
TEST_F(LaunchTest, ADatabaseWithoutTheStoresTablesIsToldAndKept)
{
    const QString store = documents() + "/portalDB.sqlite";
    const struct {
        const char* name;
        const char* sql;
    } cases[] = {
        { "a database without tables", "PRAGMA user_version = 1" },
        { "another program's database", "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('keep me')" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetProcessState();
        StoreConnection::close();
        QFile::remove(store);
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(QFile::encodeName(store).constData(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        QFile file(store);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        ASSERT_FALSE(before.isEmpty());

        BrindleViewController* home = launch();
        ASSERT_TRUE(home);
        EXPECT_EQ(persianAlertMessage(window.get()), DatabaseHelper::kStoreUnreadableMessage)
            << alertMessages().join(" | ").toStdString();
        ASSERT_TRUE(clickOnceUncovered(AlertView::visibleAlerts().value(0)->buttonAtIndex(0)));
        ASSERT_TRUE(QTest::qWaitFor([] { return AlertView::visibleAlerts().isEmpty(); }, kComesWithinMs));
        ASSERT_FALSE(home->groupItemButtons().isEmpty());
        ASSERT_TRUE(clickOnScreen(home->groupItemButtons().first()));
        EXPECT_EQ(persianAlertMessage(window.get()), DatabaseHelper::kStoreUnreadableMessage)
            << alertMessages().join(" | ").toStdString();

        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll() == before) << "the file was changed";
        file.close();
        EXPECT_EQ(QDir(documents()).entryList({ QStringLiteral("portalDB.sqlite*") }, QDir::Files),
            QStringList { QStringLiteral("portalDB.sqlite") });
    }
}

// A group's tap on a store that reads and writes, and has done since the
// launch, does not do the launch's work again: the home screen is not built
// anew under the finger, so the button tapped and its neighbours stay.
TEST_F(LaunchTest, AGroupsTapOnAWorkingStoreLeavesTheHomeScreenAsItIs)
{
    signUpInStore();
    BrindleViewController* home = launch();
    ASSERT_TRUE(home);
    ASSERT_EQ(StoreConnection::access(), StoreConnection::Access::ReadWrite);
    const QList<UIButton*> buttons = home->groupItemButtons();
    ASSERT_FALSE(buttons.isEmpty());
    QList<QPointer<UIButton>> watched;
    for (UIButton* button : buttons)
        watched << button;
    ASSERT_TRUE(clickOnScreen(buttons.first()));
    ASSERT_TRUE(qobject_cast<OldServicesListPage*>(BrindleViewController::getInstance()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(std::all_of(watched.cbegin(), watched.cend(), [](const QPointer<UIButton>& b) { return !b.isNull(); }))
        << "the home screen's buttons were made anew";
    EXPECT_EQ(home->groupItemButtons(), buttons);
}

TEST_F(LaunchTest, AStoreThatCannotBeReadIsToldAndDoesNotMakeTheUserNew)
{
    QFile store(documents() + "/portalDB.sqlite");
    ASSERT_TRUE(store.open(QIODevice::WriteOnly));
    store.write(QByteArray(8192, '\x5a'));
    store.close();

    BrindleViewController* home = launch();
    ASSERT_TRUE(home);
    EXPECT_TRUE(home->findChildren<ZeltoMembership*>().isEmpty()) << "the sign-up screen is up";
    EXPECT_EQ(persianAlertMessage(window.get()), DatabaseHelper::kStoreUnreadableMessage)
        << alertMessages().join(" | ").toStdString();
}
