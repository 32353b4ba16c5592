// The app runs once per Documents folder. Copies of the real app launched
// together on a new folder: one runs, the other says so and never opens the
// store, which holds the seed services once. A launch on a folder that a
// running copy holds says so in the window and ends once read, and leaves the
// running copy's store, its log among it, as it was. A copy killed with
// SIGKILL, or the same process's own earlier launch, locks no launch out.
#include "AppCopy.h"
#include "PortalFixture.h"

#include "foundation/MobileSettings.h"
#include "platform/AlertView.h"
#include "platform/DocumentsFolderLock.h"
#include "platform/PageHostWindow.h"
#include "portal/BrindleAppDelegate.h"
#include "portal/BrindleViewController.h"
#include "support/LoopbackHttpServer.h"
#include "support/Waits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QRegularExpression>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>
#include <utility>

#include <sqlite3.h>
#include <sys/stat.h>

namespace {

constexpr int kSampleServices = 18;
const QByteArray kListPath = "/Systems/ServiceList.aspx";

// The user empties the services table with any SQLite client, beside a copy
// that keeps the store open.
void emptyServices(const QString& store)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(store).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_busy_timeout(db, 5000);
    EXPECT_EQ(sqlite3_exec(db, "DELETE FROM services", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// What is removed under a running copy before the app is launched again on
// its folder: the folder itself, store and all, or its lock file alone. A
// second launch then runs beside the first, and saves rows: its seeding, of a
// store of its own, or of the first copy's store, which the user emptied.
enum class Removed { TheFolder, TheLockFile };

const char* nameOf(Removed removed)
{
    return removed == Removed::TheFolder ? "the folder removed" : "the lock file removed";
}

class OneCopyPerFolderTest : public PortalFixture {
protected:
    void SetUp() override
    {
        PortalFixture::SetUp();
        // Every copy that runs asks the catalogue once its home screen is
        // up, after the store is seeded: its request says it launched. The
        // answer never comes whole, so a running copy never reads it against
        // its store. Its launch may still use the store once the request is
        // out, though: a test that changes the folder under it, and must find
        // there only what another launch did, holds the copy still
        // (AppCopy::pause).
        LoopbackHttpServer::Response held = LoopbackHttpServer::Response::text("<Services/>", 200, "text/xml");
        held.holdAfter = 0;
        catalogue.setResponse(kListPath, held);
        writeSettings([&](QJsonObject& s) { s.insert("defURL", catalogue.url(QString::fromLatin1(kListPath))); });
    }
    void TearDown() override
    {
        PageHostWindow::setQuitAction(nullptr);
        PortalFixture::TearDown();
    }

    int launchesAsked() const
    {
        int asked = 0;
        for (const LoopbackHttpServer::Request& request : catalogue.requests())
            asked += request.path() == kListPath ? 1 : 0;
        return asked;
    }
    QString store() const { return documents() + QStringLiteral("/portalDB.sqlite"); }
    // Removes under a running copy what `removed` names, and has the next
    // launch seed the store.
    void removeUnder(Removed removed)
    {
        if (removed == Removed::TheFolder) {
            ASSERT_TRUE(QDir(documents()).removeRecursively());
            return;
        }
        ASSERT_TRUE(QFile::remove(QDir(documents()).filePath(DocumentsFolderLock::kFileName)));
        emptyServices(store());
    }
    // Whether this process has a file of the store in documents() open.
    bool storeOpenHere() const
    {
        const QString path = QFileInfo(documents()).canonicalFilePath() + QStringLiteral("/portalDB.sqlite");
        const QDir descriptors(QStringLiteral("/proc/self/fd"));
        for (const QString& name : descriptors.entryList(QDir::System | QDir::Files)) {
            if (QFile::symLinkTarget(descriptors.filePath(name)).startsWith(path))
                return true;
        }
        return false;
    }

    LoopbackHttpServer catalogue;
};

// The file at the path by its identity; none when there is no file.
std::optional<std::pair<dev_t, ino_t>> fileAt(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return std::pair { status.st_dev, status.st_ino };
}

} // namespace

// Two copies launched together on a new folder, over enough rounds to have
// shown the store seeded twice when both ran (it was, in 5 rounds of 12).
TEST_F(OneCopyPerFolderTest, OfTwoCopiesLaunchedTogetherOnANewFolderOneRunsAndTheOtherSaysSo)
{
    constexpr int kRounds = 12;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        catalogue.clearRequests();
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        AppCopy first(folder.path(), resources());
        AppCopy second(folder.path(), resources());
        const auto refusals = [&] { return int(first.hasSaidAnotherCopyRuns()) + int(second.hasSaidAnotherCopyRuns()); };
        ASSERT_TRUE(QTest::qWaitFor([&] { return refusals() + launchesAsked() >= 2; }, kComesWithinMs))
            << "first: " << first.said().toStdString() << "\nsecond: " << second.said().toStdString();
        EXPECT_EQ(launchesAsked(), 1);
        ASSERT_EQ(refusals(), 1);
        AppCopy& refused = first.hasSaidAnotherCopyRuns() ? first : second;
        EXPECT_FALSE(refused.holdsTheStoreOpen());
        EXPECT_TRUE(refused.isRunning()) << "it ends once the user has read it";
        first.kill();
        second.kill();
        EXPECT_EQ(servicesIn(folder.filePath(QStringLiteral("portalDB.sqlite"))),
            std::pair(kSampleServices, kSampleServices));
    }
}

// A launch on a folder that a running copy of the app holds (the real app, in
// a process of its own) says so in the window, in Persian, and ends once the
// user has read it, by its button or by closing the window. It opens nothing
// of the store: the running copy's rows and, when the user removed the store
// meanwhile, its live log and the log's index stay as they are, and no store
// is copied in beside them.
TEST_F(OneCopyPerFolderTest, ALaunchOnAFolderARunningCopyHoldsSaysSoAndLeavesItsStoreAlone)
{
    enum class Read { Button, ClosingTheWindow };
    const struct {
        const char* name;
        bool storeRemoved;
        Read read;
    } cases[] = {
        { "the store as the running copy keeps it, read by the button", false, Read::Button },
        { "the store removed while the copy runs, read by closing the window", true, Read::ClosingTheWindow },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetProcessState();
        catalogue.clearRequests();
        ASSERT_TRUE(QDir(documents()).removeRecursively() && QDir().mkpath(documents()));
        AppCopy running(documents(), resources());
        ASSERT_TRUE(QTest::qWaitFor([&] { return launchesAsked() == 1; }, kComesWithinMs)) << running.said().toStdString();
        // Held still from here, the running copy changes nothing of the
        // folder: what changes is the second launch's doing. (Free, it would
        // find its store removed at its launch's last look at it, and rightly
        // put a new one in its place, its leftover log and index removed.)
        ASSERT_TRUE(running.pause());
        ASSERT_EQ(servicesIn(store()), std::pair(kSampleServices, kSampleServices));
        const auto log = fileAt(store() + QStringLiteral("-wal"));
        const auto logIndex = fileAt(store() + QStringLiteral("-shm"));
        ASSERT_TRUE(log && logIndex) << "the running copy keeps its log";
        if (c.storeRemoved) {
            ASSERT_TRUE(QFile::remove(store()));
        }

        int quits = 0;
        PageHostWindow::setQuitAction([&quits] { ++quits; });
        EXPECT_EQ(launch(), nullptr);
        const QList<AlertView*> alerts = AlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), 1) << alertMessages().join(" | ").toStdString();
        AlertView* told = alerts.first();
        EXPECT_EQ(told->window(), window.get());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(told->message(), BrindleAppDelegate::kAnotherCopyRunsMessage);
        ASSERT_EQ(told->numberOfButtons(), 1);
        EXPECT_EQ(told->buttonTitleAtIndex(0), QStringLiteral("تایید"));
        static const QRegularExpression latinOrArabicForms(QStringLiteral("[A-Za-z\\x{064A}\\x{0643}]"));
        for (const QString& text : { told->title(), told->message(), told->buttonTitleAtIndex(0) }) {
            EXPECT_FALSE(text.isEmpty());
            EXPECT_FALSE(text.contains(latinOrArabicForms)) << text.toStdString();
        }
        savePng(window.get(), c.storeRemoved ? "another-copy-runs-store-removed.png" : "another-copy-runs.png");
        EXPECT_EQ(MobileSettings::instance(), nullptr) << "the options were read from the store";
        EXPECT_FALSE(storeOpenHere());
        EXPECT_EQ(quits, 0);

        if (c.read == Read::Button)
            ASSERT_TRUE(clickOnceUncovered(told->buttonAtIndex(0)));
        else
            window->close();
        EXPECT_EQ(quits, 1);
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(storeOpenHere());

        EXPECT_TRUE(running.isRunning());
        EXPECT_EQ(fileAt(store() + QStringLiteral("-wal")), log);
        EXPECT_EQ(fileAt(store() + QStringLiteral("-shm")), logIndex);
        if (c.storeRemoved) {
            EXPECT_FALSE(QFile::exists(store())) << "a store was copied in beside the running copy's log";
        } else {
            EXPECT_EQ(servicesIn(store()), std::pair(kSampleServices, kSampleServices));
        }
        PageHostWindow::setQuitAction(nullptr);
    }
}

// The folder's lock is no file's existence: a copy killed with SIGKILL leaves
// its lock file behind, and the next launch runs on the store it left. Nor
// does this process's own earlier launch, still about (a restart inside the
// tests' one process), hold its next launch out.
TEST_F(OneCopyPerFolderTest, NeitherAKilledCopyNorThisProcesssOwnLaunchLocksTheNextOneOut)
{
    enum class Before { ACopyKilled, ALaunchOfThisProcess };
    for (const Before before : { Before::ACopyKilled, Before::ALaunchOfThisProcess }) {
        SCOPED_TRACE(before == Before::ACopyKilled ? "a copy killed with SIGKILL" : "a launch of this process");
        resetProcessState();
        catalogue.clearRequests();
        ASSERT_TRUE(QDir(documents()).removeRecursively() && QDir().mkpath(documents()));
        std::unique_ptr<PageHostWindow> earlierWindow;
        std::unique_ptr<BrindleAppDelegate> earlier;
        if (before == Before::ACopyKilled) {
            AppCopy killed(documents(), resources());
            ASSERT_TRUE(QTest::qWaitFor([&] { return launchesAsked() == 1; }, kComesWithinMs)) << killed.said().toStdString();
            killed.kill();
        } else {
            ASSERT_TRUE(launch());
            earlierWindow = std::move(window);
            earlier = std::move(delegate);
        }
        ASSERT_TRUE(QFile::exists(documents() + QLatin1Char('/') + DocumentsFolderLock::kFileName));

        BrindleViewController* home = launch();
        EXPECT_TRUE(home) << alertMessages().join(" | ").toStdString();
        EXPECT_FALSE(alertMessages().contains(BrindleAppDelegate::kAnotherCopyRunsMessage));
        EXPECT_EQ(servicesIn(store()), std::pair(kSampleServices, kSampleServices));
        earlier.reset();
        earlierWindow.reset();
        resetProcessState();
    }
}

// A copy holds its folder only while the lock file at the folder's path is
// the one it locked. Removed under a running copy (the real app, as is the
// second one), the folder or its lock file alone makes way for a second
// launch there: it runs, and saves its rows. The first copy, at its next use
// of the store (its launch's last look at it, or the catalogue's list coming
// in to be compared with it), finds the folder held: it lets the store go,
// leaves the second's log where it is (it took it for its own leftover, and
// removed it), and says so in Persian as a second launch does, waiting for the
// user to read it. Every row the second copy saved is in the store.
TEST_F(OneCopyPerFolderTest, ACopyWhoseFolderAnotherCopyHoldsNowLeavesTheStoreToItAndSaysSo)
{
    for (const Removed removed : { Removed::TheFolder, Removed::TheLockFile }) {
        SCOPED_TRACE(nameOf(removed));
        catalogue.clearRequests();
        ASSERT_TRUE(QDir(documents()).removeRecursively() && QDir().mkpath(documents()));
        AppCopy first(documents(), resources());
        ASSERT_TRUE(QTest::qWaitFor([&] { return launchesAsked() == 1; }, kComesWithinMs)) << first.said().toStdString();
        // Until the second copy holds the folder: a first copy that used its
        // store before then would find no lock file of its own, take the
        // lock of one it made (nobody held it), and the second launch would
        // rightly not run.
        ASSERT_TRUE(first.pause());
        removeUnder(removed);

        AppCopy second(documents(), resources());
        ASSERT_TRUE(QTest::qWaitFor([&] { return launchesAsked() == 2; }, kComesWithinMs))
            << "second: " << second.said().toStdString();
        first.resume();
        ASSERT_FALSE(second.hasSaidAnotherCopyRuns()) << "the second launch runs";
        ASSERT_EQ(servicesIn(store()), std::pair(kSampleServices, kSampleServices)) << "the second copy saved its rows";

        catalogue.releaseHeldBodies();
        EXPECT_TRUE(QTest::qWaitFor([&] { return first.hasSaidAnotherCopyRuns(); }, kComesWithinMs))
            << "first: " << first.said().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !first.holdsTheStoreOpen(); }, kComesWithinMs));
        EXPECT_TRUE(first.isRunning()) << "it ends once the user has read it";
        EXPECT_TRUE(second.isRunning());
        EXPECT_FALSE(second.hasSaidAnotherCopyRuns());
        // Killed, the second copy leaves its rows in its log, as a copy the
        // phone ended would: they are read from there.
        second.kill();
        first.kill();
        EXPECT_EQ(servicesIn(store()), std::pair(kSampleServices, kSampleServices)) << "the second copy's rows were lost";
    }
}

// The same seen from inside the first copy (this process, the second one the
// real app): the window says it in Persian, and its button ends the app. The
// store is let go, and nothing of the second copy's is removed.
TEST_F(OneCopyPerFolderTest, ACopyThatLostItsFolderSaysSoInItsWindowAndEndsOnceRead)
{
    for (const Removed removed : { Removed::TheFolder, Removed::TheLockFile }) {
        SCOPED_TRACE(nameOf(removed));
        resetProcessState();
        catalogue.clearRequests();
        ASSERT_TRUE(QDir(documents()).removeRecursively() && QDir().mkpath(documents()));
        ASSERT_TRUE(launch());
        ASSERT_TRUE(catalogue.waitForRequests(1));
        ASSERT_TRUE(storeOpenHere());
        removeUnder(removed);
        AppCopy second(documents(), resources());
        ASSERT_TRUE(QTest::qWaitFor([&] { return launchesAsked() == 2; }, kComesWithinMs))
            << "second: " << second.said().toStdString();
        ASSERT_EQ(servicesIn(store()), std::pair(kSampleServices, kSampleServices));
        const auto log = fileAt(store() + QStringLiteral("-wal"));
        ASSERT_TRUE(log);
        ASSERT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();

        int quits = 0;
        PageHostWindow::setQuitAction([&quits] { ++quits; });
        catalogue.releaseHeldBodies();
        ASSERT_TRUE(QTest::qWaitFor([] { return !AlertView::visibleAlerts().isEmpty(); }, kComesWithinMs));
        ASSERT_EQ(alertMessages(), QStringList { BrindleAppDelegate::kAnotherCopyRunsMessage });
        AlertView* told = AlertView::visibleAlerts().first();
        EXPECT_EQ(told->window(), window.get());
        EXPECT_FALSE(storeOpenHere());
        EXPECT_EQ(fileAt(store() + QStringLiteral("-wal")), log);
        ASSERT_TRUE(clickOnceUncovered(told->buttonAtIndex(0)));
        EXPECT_EQ(quits, 1);
        EXPECT_FALSE(window->isVisible());

        EXPECT_TRUE(second.isRunning());
        second.kill();
        EXPECT_EQ(servicesIn(store()), std::pair(kSampleServices, kSampleServices));
        PageHostWindow::setQuitAction(nullptr);
    }
}
