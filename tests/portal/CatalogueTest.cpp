// The catalogue client on a launched portal against a loopback server whose
// answers each test writes: the launch check and its notice (or its silence),
// the comparison, the user's check and its messages, the four-part install of
// a new service and the update of a stored one in the order and at the
// addresses the catalogue expects, the answers it refuses (another id, a part
// out of its format, a redirect elsewhere, a catalogue it may not trust) with
// the store left as it was, the groups refresh, and the removal of a service
// after its question.
#include "CatalogueFixture.h"

#include "engine/NorvikRequestSender.h"
#include "foundation/DatabaseHelper.h"
#include "foundation/GroupItem.h"
#include "foundation/MobileSettings.h"
#include "foundation/SqliteConnection.h"
#include "foundation/StoreConnection.h"
#include "foundation/TobrinDatabaseHelper.h"
#include "foundation/ZeltoUtils.h"
#include "gen/BinaryWriter.h"
#include "gen/DataSourceDefinitionGenerator.h"
#include "gen/JsonSource.h"
#include "pages/Portlet2.h"
#include "platform/LocalNotification.h"
#include "platform/UIActivityIndicatorView.h"
#include "platform/UIButton.h"
#include "platform/UIScrollView.h"
#include "platform/UITextView.h"
#include "portal/AvailableServices.h"
#include "portal/BrindleViewController.h"
#include "portal/MobileServiceRunner.h"
#include "portal/NewServices.h"
#include "portal/OldServicesListPage.h"
#include "portal/ServiceVersion.h"
#include "portal/ZeltoNotificationManager.h"
#include "support/CompressedCuts.h"
#include "support/FakeNotificationServer.h"
#include "support/LoopbackHttpServer.h"
#include "support/PrivateSessionBus.h"
#include "support/RisingCount.h"
#include "support/StoreLockHolder.h"
#include "support/UnwritableFolder.h"

#include <QCoreApplication>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

using Server = LoopbackHttpServer;

const QByteArray kListPath = "/Systems/ServiceList.aspx";
const QByteArray kGroupsPath = "/Systems/Systems/AndroidGroupsList.xml";

const QString kReceiveError = QStringLiteral("بروز خطا در دریافت اطلاعات");
const QString kNoAccess = QStringLiteral("عدم امکان دسترسي به سرور");
const QString kServerError = QStringLiteral("بروز خطاي داخلي سرور");
const QString kDataError = QStringLiteral("بروز خطا در دریافت منابع داده");
const QString kInstalled = QStringLiteral("دریافت انجام شد");
const QString kGroupNotReceived = QStringLiteral("گروه سرویس دریافت نشد؛ در اجرای بعدی برنامه دوباره درخواست می‌شود.");

// The sample city's groups; the parks are in one the server adds.
const QList<QPair<int, QString>> kCityGroups = { { 1, QStringLiteral("خدمات الکترونیک") },
    { 2, QStringLiteral("اطلاعات شهری") }, { 3, QStringLiteral("گردشگری") }, { 4, QStringLiteral("کتابخانه") },
    { 5, QStringLiteral("اجتماعی") }, { 6, QStringLiteral("راهنما") } };
const QList<QPair<int, QString>> kCityGroupsWithParks = kCityGroups + QList<QPair<int, QString>> { { 7, QStringLiteral("تفریحات") } };

QString arabicYeh(QString text)
{
    return text.replace(QChar(0x06CC), QChar(0x064A));
}

QString dataFile(const QString& name)
{
    QFile file(QStringLiteral(BRINDLE_DATA_DIR "/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(file.readAll());
}

QByteArray definitionBytes(const QString& name)
{
    return writeDataSourceDefinitions(
        dataSourceDefinitionsFromJson(readJsonSource(QStringLiteral(BRINDLE_DATA_DIR "/") + name).object()));
}

QByteArray partTarget(int contentType, int id)
{
    return kListPath + "?contentType=" + QByteArray::number(contentType) + "&id=" + QByteArray::number(id);
}

// The four parts of a service's download, as they are asked for in turn.
QList<QByteArray> partRequests(int id)
{
    return { "GET " + partTarget(0, id), "GET " + partTarget(2, id), "GET " + partTarget(3, id), "GET " + partTarget(1, id) };
}

struct Offer {
    int id = 0;
    QString version;
    int kernel = 3;
    QString title;
    int group = 0;
    QString pages;     // files of data/
    QString workflow;
    QString dataSources;
};

// The service of `offer` stands in the store as its files were written (the
// texts with the Arabic yeh and kaf, as the store keeps them).
void expectStoredAsWritten(const Offer& offer)
{
    const MobileServiceItemPtr stored = DatabaseHelper().getServiceItem(offer.id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->description(), arabicYeh(offer.title));
    EXPECT_EQ(stored->pageContent(), arabicYeh(dataFile(offer.pages)));
    EXPECT_EQ(stored->workflowContent(), arabicYeh(dataFile(offer.workflow)));
    EXPECT_EQ(stored->dataSContent(), definitionBytes(offer.dataSources));
}

// A list entry alone, for a service whose parts are not asked for.
Offer listed(int id, const char* version, int kernel, const QString& title)
{
    Offer offer;
    offer.id = id;
    offer.version = QString::fromLatin1(version);
    offer.kernel = kernel;
    offer.title = title;
    return offer;
}

const Offer kParks { 2001, "1.0", 3, QStringLiteral("پارک‌های شهر"), 7, "catalogue/p2001.xml", "catalogue/w2001.xml",
    "catalogue/d2001.json" };
const Offer kNews { 1004, "1.1", 3, QStringLiteral("اخبار شهری"), 2, "catalogue/p1004.xml", "catalogue/w1004.xml",
    "catalogue/d1004.json" };

QByteArray listOf(const QList<Offer>& offers)
{
    QString entries;
    for (const Offer& offer : offers) {
        entries += QStringLiteral("<Service><id>%1</id><version>%2</version><runningKernel>%3</runningKernel>"
                                  "<description>%4</description></Service>")
                       .arg(offer.id)
                       .arg(offer.version)
                       .arg(offer.kernel)
                       .arg(offer.title);
    }
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Services>") + entries
        + QStringLiteral("</Services>"))
        .toUtf8();
}

QByteArray attributesOf(const Offer& offer, int id)
{
    return QStringLiteral("<ServiceInfo><Service><id>%1</id><version>%2</version><runningKernel>%3</runningKernel>"
                          "<description>%4</description><info>اطلاعات</info><showPlace>%5</showPlace>"
                          "<Icon>aWNvbg==</Icon></Service></ServiceInfo>")
        .arg(id)
        .arg(offer.version)
        .arg(offer.kernel)
        .arg(offer.title)
        .arg(offer.group)
        .toUtf8();
}

class CatalogueTest : public CatalogueFixture {
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        // A request seen to end within the suite's bound was then dropped by
        // the app, never timed out.
        appTimeoutMs = NorvikRequestSender::defaultTimeoutMs();
        NorvikRequestSender::setDefaultTimeoutMs(2 * kComesWithinMs);
        server.setHandler([this](const Server::Request& request) {
            const auto found = answers.constFind(request.target);
            return found != answers.constEnd() ? *found : Server::Response::text("invalid", 404);
        });
        answers.insert(kListPath, Server::Response::text("<Services/>"));
        // Program type 1 puts the boxes on screen at once, so a test sees them close.
        useCatalogueAt(server.url(QString::fromLatin1(kListPath)));
    }
    void TearDown() override
    {
        NorvikRequestSender::setDefaultTimeoutMs(appTimeoutMs);
        CatalogueFixture::TearDown();
    }

    void useCatalogueAt(const QString& url)
    {
        writeSettings([&](QJsonObject& s) {
            s.insert("defURL", url);
            s.insert("programType", 1);
        });
    }
    void answer(const QByteArray& target, const Server::Response& response) { answers.insert(target, response); }
    void answerList(const QList<Offer>& offers) { answer(kListPath, Server::Response::text(listOf(offers), 200, "text/xml")); }
    void offer(const Offer& offer)
    {
        answer(partTarget(0, offer.id), Server::Response::text(attributesOf(offer, offer.id), 200, "text/xml"));
        answer(partTarget(2, offer.id), Server::Response::bytes(BinaryWriter::scrambled(dataFile(offer.pages)), "application/octet-stream"));
        answer(partTarget(3, offer.id), Server::Response::bytes(BinaryWriter::scrambled(dataFile(offer.workflow)), "application/octet-stream"));
        answer(partTarget(1, offer.id), Server::Response::bytes(definitionBytes(offer.dataSources), "application/octet-stream"));
    }
    void answerGroups(const QList<QPair<int, QString>>& groups) { answer(kGroupsPath, groupsList(groups)); }
    static Server::Response groupsList(const QList<QPair<int, QString>>& groups)
    {
        QString entries;
        for (const auto& [id, title] : groups)
            entries += QStringLiteral("<Group><id>%1</id><title>%2</title><pic></pic></Group>").arg(id).arg(title);
        return Server::Response::text(("<Groups>" + entries + "</Groups>").toUtf8(), 200, "text/xml");
    }

    // A launch whose check finds nothing, over before the test goes on.
    BrindleViewController* launchQuietly()
    {
        BrindleViewController* home = launch();
        EXPECT_TRUE(home);
        EXPECT_TRUE(server.waitForRequests(1));
        EXPECT_TRUE(waitForHiddenChecks());
        server.clearRequests();
        return home;
    }
    // The user's check, on show with its rows.
    NewServices* openCheck(int rows, bool onlyNew = false)
    {
        NewServices::present(onlyNew);
        NewServices* screen = waitForScreen<NewServices>();
        const bool listed = screen && QTest::qWaitFor([&] { return screen->rows().size() == rows; }, kDeadline);
        EXPECT_TRUE(listed) << (screen ? screen->rows().join(" | ").toStdString() : "no screen");
        return listed ? screen : nullptr;
    }
    // The next tap on the screen's row installs `service`, from its four parts.
    void installAtTheNextTap(NewServices* screen, const Offer& service)
    {
        offer(service);
        server.clearRequests();
        tapRow(screen, 0);
        ASSERT_TRUE(waitForAlert(kInstalled));
        EXPECT_EQ(targets().mid(0, 4), partRequests(service.id));
    }
    QList<QByteArray> targets() const
    {
        QList<QByteArray> seen;
        for (const Server::Request& request : server.requests())
            seen << request.method + ' ' + request.target;
        return seen;
    }
    // What the store holds of every service: id, version, content type, title, data length.
    static QStringList storeRows()
    {
        QStringList rows;
        for (const MobileServiceItemPtr& item : DatabaseHelper().readFromDatabase())
            rows << QStringLiteral("%1 %2 %3 %4 %5").arg(item->serverID()).arg(item->version()).arg(item->contentType())
                        .arg(item->description()).arg(item->dataSLen());
        return rows;
    }
    // Taps a row of the installed services screen and confirms its question.
    void removeRow(AvailableServices* screen, int row)
    {
        tapRow(screen, row);
        AlertView* question = waitForAlert(AvailableServices::kQuestion);
        ASSERT_TRUE(question);
        tapButton(question, 1);
    }
    void dismissAlerts()
    {
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
    }
    static QString pageText(Portlet2* page)
    {
        QStringList texts;
        for (auto* view : page->scvMain()->findChildren<UITextView*>())
            texts.append(view->text());
        return texts.join(QLatin1Char('\n'));
    }
    // The home screen's button of the group; null when it has none.
    static UIButton* groupButton(BrindleViewController* home, int group)
    {
        for (UIButton* button : home->groupItemButtons()) {
            if (button->tag() == group)
                return button;
        }
        return nullptr;
    }
    // Once the home screen has the group's button, a real click on it opens
    // the group's one service, whose first page has the title.
    void opensFromItsGroup(BrindleViewController* home, int group, const QString& title)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return groupButton(home, group) != nullptr; }, kDeadline))
            << "no button for group " << group << "; alerts: " << alertMessages().join(" | ").toStdString();
        UIButton* button = groupButton(home, group);
        home->scrollViewDesk()->setContentOffset(QPointF(std::max(0.0, button->frame().center().x() - 160), 0));
        ASSERT_TRUE(clickOnScreen(button));
        ASSERT_TRUE(QTest::qWaitFor([&] { return topPage(hostView()) != nullptr; }, kDeadline))
            << alertMessages().join(" | ").toStdString();
        EXPECT_EQ(topPage(hostView())->title(), arabicYeh(title));
    }

    Server server;
    QHash<QByteArray, Server::Response> answers;
    int appTimeoutMs = 0;
};

} // namespace

TEST_F(CatalogueTest, TheLaunchCheckComparesAndAnnounces)
{
    const Offer same = listed(1001, "1.0", 3, QStringLiteral("پرداخت قبوض"));
    const Offer samePadded = listed(1002, "1.0.0", 3, QStringLiteral("تلفن‌های ضروری"));
    const Offer lower = listed(1003, "1.1", 3, QStringLiteral("جاذبه‌های گردشگری"));
    const Offer later = listed(1004, "1.10", 3, QStringLiteral("اخبار شهری"));
    const Offer needsKernel = listed(2002, "2.0", 4, QStringLiteral("بلیت"));
    answerList({ same, samePadded, lower, later, kParks, needsKernel });

    launch();
    // The home screen is up before the catalogue is asked.
    EXPECT_EQ(server.requestCount(), 0);
    AlertView* notice = waitForAlert(QStringLiteral("۲ ماژول جدید و ۱ ماژول قابل به‌روز شدن موجود می‌باشد."));
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->title(), QStringLiteral("به‌روزرسانی"));
    EXPECT_EQ(notice->buttonTitleAtIndex(0), QStringLiteral("انصراف"));
    EXPECT_EQ(notice->buttonTitleAtIndex(1), QStringLiteral("تایید"));
    EXPECT_EQ(targets(), QList<QByteArray> { "GET " + kListPath });
    const NewServices::Comparison& found = NewServices::lastComparison();
    ASSERT_EQ(found.newServices.size(), 2);
    EXPECT_EQ(found.newServices.at(0).id, 2001);
    EXPECT_EQ(found.newServices.at(1).id, 2002);
    ASSERT_EQ(found.updatedServices.size(), 1);
    EXPECT_EQ(found.updatedServices.at(0).id, 1004);
    saveScreen("catalogue-notice-alert.png");

    tapButton(notice, 1);
    NewServices* screen = waitForScreen<NewServices>();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->rows().size() == 3; }, kDeadline));
    EXPECT_FALSE(screen->spinner()->isAnimating());
    EXPECT_EQ(screen->captionLabel()->text(), QStringLiteral("به‌روزرسانی سرویس‌ها"));
    EXPECT_EQ(shownRows(screen), QStringList({ QStringLiteral("(به‌روز شده) اخبار شهری - ۱.۱۰"),
                                     QStringLiteral("(جدید) پارک‌های شهر - ۱.۰"), QStringLiteral("+ (جدید) بلیت - ۲.۰") }));
    savePng(window.get(), "catalogue-new-services.png");

    // A version for a later kernel is listed, and refused on a tap.
    server.clearRequests();
    tapRow(screen, 2);
    AlertView* refusal = waitForAlert(QStringLiteral(
        "نسخه نصب شده بر روی تلفن همراه قابلیت اجرای این نسخه را ندارد. لطفا جدیدترین نسخه را دریافت کنید"));
    ASSERT_TRUE(refusal);
    EXPECT_EQ(server.requestCount(), 0);
    tapButton(refusal, 0);
    screen->prevPage();

    // The new services alone: the updated one is compared and not listed.
    NewServices* onlyNew = openCheck(2, true);
    ASSERT_TRUE(onlyNew);
    EXPECT_EQ(onlyNew->captionLabel()->text(), QStringLiteral("سرویس‌های جدید"));
    EXPECT_EQ(NewServices::lastComparison().updateCount, 0);
    EXPECT_EQ(NewServices::lastComparison().updatedServices.size(), 1);
}

// The store emptied while the app runs (a copy cut short, a file a tool
// truncated), and the catalogue screen is the first part of the app to find
// it: the shipped store it copies in is seeded before anything reads it, so
// a seeded service that the server has a later version of is listed as its
// update, as after a launch, and the row installs that update over the
// seeded service rather than beside it.
TEST_F(CatalogueTest, TheScreenOverAStoreEmptiedMeanwhileListsTheUpdateOfASeededService)
{
    launchQuietly();
    const int seeded = storeRows().size();
    ASSERT_GT(seeded, 1);
    {
        QFile store(DatabaseHelper::storePath());
        ASSERT_TRUE(store.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }
    answerList({ kNews });
    answerGroups(kCityGroups);
    NewServices* screen = openCheck(1);
    ASSERT_TRUE(screen);
    EXPECT_EQ(shownRows(screen).join(" | ").toStdString(), "(به‌روز شده) اخبار شهری - ۱.۱");

    installAtTheNextTap(screen, kNews);
    dismissAlerts();
    ASSERT_TRUE(waitForHiddenChecks());
    EXPECT_EQ(DatabaseHelper().checkNewServices(kNews.id), QStringList({ kNews.version, arabicYeh(kNews.title) }));
    EXPECT_EQ(storeRows().size(), seeded);
}

// A catalogue of 200,000 services is compared with the store in one read of
// it, over many turns of the event loop, and the launch check announces all
// it found.
TEST_F(CatalogueTest, TheLaunchCheckOfALongListReadsTheStoreOnce)
{
    constexpr int kNew = 200000;
    BrindleViewController* home = launchQuietly();
    ASSERT_TRUE(home);
    QList<Offer> offers { listed(1004, "1.10", 3, QStringLiteral("اخبار شهری")) };
    for (int i = 0; i < kNew; ++i)
        offers.append(listed(100000 + i, "1.0", 3, QStringLiteral("سرویس")));
    answerList(offers);

    int statements = 0;
    sqlite3_trace_v2(StoreConnection::get().handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* count, void*, void*) {
            ++*static_cast<int*>(count);
            return 0;
        },
        &statements);
    QPointer<NewServices> check = NewServices::startSilentCheck(home);
    // The window's own events go on between the answer's arrival and the
    // comparison: a zero timer keeps firing meanwhile.
    int turnsWhileReading = 0;
    QTimer turns;
    QObject::connect(&turns, &QTimer::timeout, [&] {
        if (check && !check->request() && NewServices::lastComparison().newCount != kNew)
            ++turnsWhileReading;
    });
    turns.start(0);
    const bool compared = QTest::qWaitFor([] { return NewServices::lastComparison().newCount == kNew; }, 120000);
    turns.stop();
    sqlite3_trace_v2(StoreConnection::get().handle(), 0, nullptr, nullptr);
    ASSERT_TRUE(compared) << NewServices::lastComparison().newCount;
    EXPECT_GE(turnsWhileReading, 20);
    EXPECT_EQ(statements, 1);
    const NewServices::Comparison& found = NewServices::lastComparison();
    EXPECT_EQ(found.newServices.first().id, 100000);
    EXPECT_EQ(found.newServices.last().id, 100000 + kNew - 1);
    ASSERT_EQ(found.updatedServices.size(), 1);
    EXPECT_EQ(found.updatedServices.first().id, 1004);
    EXPECT_TRUE(waitForAlert(QStringLiteral("۲۰۰۰۰۰ ماژول جدید و ۱ ماژول قابل به‌روز شدن موجود می‌باشد.")));
}

// The user's check closed while its long list is still being read stops
// there: nothing is compared, listed or said.
TEST_F(CatalogueTest, ACheckClosedWhileItsListIsReadStopsThere)
{
    launchQuietly();
    const NewServices::Comparison before = NewServices::lastComparison();
    QList<Offer> offers;
    for (int i = 0; i < 50000; ++i)
        offers.append(listed(100000 + i, "1.0", 3, QStringLiteral("سرویس")));
    answerList(offers);

    NewServices::present(false);
    QPointer<NewServices> screen = waitForScreen<NewServices>();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->request(); }, kDeadline));
    ASSERT_TRUE(screen->rows().isEmpty());
    UIButton* back = screen->backButton();
    ASSERT_TRUE(back && back->isVisible());
    QTest::mouseClick(back, Qt::LeftButton, {}, back->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.isNull(); }, kDeadline));
    QTest::qWait(200);

    EXPECT_EQ(NewServices::lastComparison().newCount, before.newCount);
    EXPECT_EQ(NewServices::lastComparison().newServices.size(), before.newServices.size());
    EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
    EXPECT_TRUE(waitForNoProgressBox());
}

TEST_F(CatalogueTest, TheNoticeGoesToTheDesktopWhenThereIsOne)
{
    PrivateSessionBus bus;
    FakeNotificationServer desktop;
    QString reason;
    ASSERT_TRUE(bus.start(&reason)) << reason.toStdString();
    ASSERT_TRUE(desktop.registerOn(bus.address()));
    LocalNotification::useBus(bus.address());
    answerList({ kParks });

    QElapsedTimer clock;
    clock.start();
    launch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !desktop.notices().isEmpty(); }, kDeadline));
    EXPECT_GE(clock.elapsed(), 2000);
    EXPECT_EQ(desktop.notices().first().summary, QStringLiteral("به‌روزرسانی"));
    // The title came with Arabic yehs; the desktop is given the Persian letters.
    EXPECT_EQ(desktop.notices().first().body, QStringLiteral("ماژول جدید: پارک‌های شهر"));
    // The desktop's reply reaches the app after the notice: only then is it
    // known that no alert stands in for the notice.
    ASSERT_TRUE(QTest::qWaitFor([] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return QCoreApplication::instance()->findChildren<QDBusPendingCallWatcher*>().isEmpty();
    }, kDeadline));
    EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
}

TEST_F(CatalogueTest, TheLaunchCheckShowsNothingWhenTheServerFailsIt)
{
    const struct {
        const char* name;
        bool refused;
        Server::Response list;
        // A request that fails closes the wait and progress boxes, whoever
        // opened them; an answer that cannot be used leaves them.
        bool closesBoxes;
    } cases[] = {
        { "nobody listens", true, Server::Response::text(""), true },
        { "invalid", false, Server::Response::text("invalid"), false },
        { "empty", false, Server::Response::text(""), false },
        { "an error page", false, Server::Response::text("<html><body>Server Error</body></html>", 500, "text/html"), false },
        { "a broken list", false, Server::Response::text("<Services><Service><id>1</id>"), false },
        { "closed without answer", false, { 200, "OK", {}, {}, Server::Behaviour::CloseWithoutAnswer }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetProcessState();
        server.clearRequests();
        answer(kListPath, c.list);
        useCatalogueAt(c.refused ? Server::refusingUrl(QString::fromLatin1(kListPath))
                                 : server.url(QString::fromLatin1(kListPath)));
        ASSERT_TRUE(launch());
        // Someone else's wait box, up while the check fails.
        ZeltoUtils::showWaiting();
        ASSERT_TRUE(QTest::qWaitFor([] { return ZeltoUtils::waitBox() && ZeltoUtils::waitBox()->isVisible(); }, kDeadline));
        if (!c.refused) {
            ASSERT_TRUE(server.waitForRequests(1));
        }
        ASSERT_TRUE(waitForHiddenChecks());
        const QList<AlertView*> left = c.closesBoxes ? QList<AlertView*>() : QList<AlertView*> { ZeltoUtils::waitBox() };
        EXPECT_EQ(AlertView::visibleAlerts(), left) << alertMessages().join(" | ").toStdString();
        EXPECT_TRUE(shown<NewServices>().isEmpty());
        ZeltoUtils::stopWaiting();
    }
}

TEST_F(CatalogueTest, TheUsersCheckSaysWhatTheServerSaid)
{
    launchQuietly();
    const Offer installed = listed(1001, "1.0", 3, QStringLiteral("پرداخت قبوض"));
    const struct {
        const char* name;
        Server::Response list;
        QString message;
        bool closes;
    } cases[] = {
        { "invalid", Server::Response::text("invalid"), kNoAccess, false },
        { "empty", Server::Response::text(""), kServerError, false },
        { "not a list", Server::Response::text("<html><p>Bad gateway</p></html", 502, "text/html"), kReceiveError, false },
        { "nothing new", Server::Response::text(listOf({ installed })), QStringLiteral("شما آخرین نسخه نرم‌افزار را در اختیار دارید."), true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answer(kListPath, c.list);
        NewServices::present(false);
        QPointer<NewServices> screen = waitForScreen<NewServices>();
        ASSERT_TRUE(screen);
        AlertView* message = waitForAlert(c.message);
        ASSERT_TRUE(message);
        EXPECT_TRUE(waitForNoProgressBox());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(screen.isNull(), c.closes);
        if (screen) {
            EXPECT_FALSE(screen->spinner()->isAnimating());
            screen->prevPage();
        }
        tapButton(message, 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(CatalogueTest, InstallsANewServiceInFourRequestsThenRefreshesTheGroups)
{
    BrindleViewController* home = launchQuietly();
    answerList({ kParks });
    offer(kParks);
    answerGroups({ { 1, QStringLiteral("خدمات الکترونیک") }, { 6, QStringLiteral("راهنما") }, { 7, QStringLiteral("تفریحات") } });
    NewServices* screen = openCheck(1);
    ASSERT_TRUE(screen);
    tapRow(screen, 0);
    AlertView* done = waitForAlert(kInstalled);
    ASSERT_TRUE(done);
    ASSERT_TRUE(waitForHiddenChecks());
    EXPECT_EQ(targets(), QList<QByteArray>({ "GET " + kListPath, "GET " + partTarget(0, 2001), "GET " + partTarget(2, 2001),
                             "GET " + partTarget(3, 2001), "GET " + partTarget(1, 2001), "GET " + kGroupsPath }));
    EXPECT_TRUE(waitForNoProgressBox());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown<NewServices>().isEmpty());
    // The groups refresh gives no second notice.
    EXPECT_EQ(alertMessages(), QStringList { kInstalled });
    tapButton(done, 0);

    MobileServiceItemPtr stored = DatabaseHelper().getServiceItem(2001);
    EXPECT_EQ(stored->contentType(), MobileServiceItem::SERVICE_INTERNET);
    EXPECT_EQ(stored->version(), QStringLiteral("1.0"));
    EXPECT_EQ(stored->description(), arabicYeh(kParks.title));
    EXPECT_EQ(stored->info(), arabicYeh(QStringLiteral("اطلاعات")));
    EXPECT_EQ(stored->showPlace(), 7);
    EXPECT_TRUE(stored->hasIcon());
    EXPECT_EQ(stored->icon(), QStringLiteral("aWNvbg=="));
    EXPECT_EQ(stored->pageContent(), arabicYeh(dataFile(kParks.pages)));
    EXPECT_EQ(stored->workflowContent(), arabicYeh(dataFile(kParks.workflow)));
    EXPECT_EQ(stored->dataSContent(), definitionBytes(kParks.dataSources));
    EXPECT_EQ(stored->dataSLen(), definitionBytes(kParks.dataSources).size());

    QList<int> groupIds;
    for (const GroupItem& group : DatabaseHelper().readGroupsFromDatabase())
        groupIds << group._GroupId();
    EXPECT_EQ(groupIds, QList<int>({ 1, 6, 7 }));
    ASSERT_EQ(home->groupItemButtons().size(), 3);
    EXPECT_EQ(home->groupItemButtons().at(2)->accessibleName(), arabicYeh(QStringLiteral("تفریحات")));

    // The new group holds the one service, which runs from its row at a tap.
    ASSERT_TRUE(clickOnScreen(home->groupItemButtons().at(2)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return topPage(hostView()) != nullptr; }, kDeadline))
        << alertMessages().join(" | ").toStdString() << " services in 7: " << DatabaseHelper().readFromDatabase().size();
    EXPECT_EQ(topPage(hostView())->title(), arabicYeh(QStringLiteral("پارک‌های شهر")));
}

// On program type 0, where the box waits a second, an install from a
// catalogue that answers each of its four parts half a second after it is
// asked for: no part lasts the box's delay, yet from the tap the box is up
// within it, while the parts are still coming, and stands from then until
// the install has ended.
TEST_F(CatalogueTest, AnInstallOfPartsQuickerThanTheBoxsDelayShowsTheBoxWithinIt)
{
    writeSettings([&](QJsonObject& s) {
        s.insert("defURL", server.url(QString::fromLatin1(kListPath)));
        s.insert("programType", 0);
    });
    launchQuietly();
    answerList({ kParks });
    answerGroups(kCityGroupsWithParks);
    NewServices* screen = openCheck(1);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(QTest::qWaitFor([] { return !ZeltoUtils::boxesShownOrDue(); }, kDeadline));
    offer(kParks);
    for (const int contentType : { 0, 1, 2, 3 })
        answers[partTarget(contentType, kParks.id)].delayMs = 500;
    const auto boxUp = [] { return ZeltoUtils::progressBox() && ZeltoUtils::progressBox()->isVisible(); };
    // Whether the box stood as each part was asked for.
    QList<bool> upAtPart;
    server.setHandler([&](const Server::Request& request) {
        if (request.target.contains("&id=2001"))
            upAtPart << boxUp();
        const auto found = answers.constFind(request.target);
        return found != answers.constEnd() ? *found : Server::Response::text("invalid", 404);
    });
    // How often the box comes up, looked at on every pass of the loop.
    RisingCount ups([&] { return boxUp(); });

    tapRow(screen, 0);
    ASSERT_TRUE(waitForAlert(kInstalled));
    ASSERT_TRUE(waitForNoProgressBox());
    ups.stop();
    // The fourth part is asked for once the third has come, which the server
    // sent on a timer that ends after the box's delay; the loop fires timers
    // in the order they end, so the box is up by then, however busy the machine.
    ASSERT_EQ(upAtPart.size(), 4);
    EXPECT_TRUE(upAtPart[3]) << "the box was not up 1.5 s into the install";
    EXPECT_EQ(ups.count(), 1) << "the box came up once and stood to the end";
    expectStoredAsWritten(kParks);
}

// An install whose groups list does not bring its group says so, whatever
// kept the group away; the service stays installed, and the next launch asks
// for the groups again and shows the group's button, from which it opens.
TEST_F(CatalogueTest, AnInstallWhoseGroupDidNotComeIsToldAndTheNextLaunchBringsIt)
{
    BrindleViewController* home = launchQuietly();
    answerList({ kParks });
    const struct {
        const char* name;
        Server::Response groups;
    } cases[] = {
        { "a list without the group", groupsList(kCityGroups) },
        { "cut off", { 200, "OK", {}, {}, Server::Behaviour::CloseWithoutAnswer } },
        // The last: its install is kept for the next launch.
        { "unavailable", Server::Response::text("<html><body>Service Unavailable</body></html>", 503, "text/html") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        offer(kParks);
        answer(kGroupsPath, c.groups);
        server.clearRequests();
        NewServices* screen = openCheck(1);
        ASSERT_TRUE(screen);
        tapRow(screen, 0);
        ASSERT_TRUE(waitForAlert(kGroupNotReceived));
        ASSERT_TRUE(waitForHiddenChecks());
        EXPECT_TRUE(targets().contains("GET " + kGroupsPath));
        EXPECT_EQ(DatabaseHelper().checkNewServices(2001).value(0), QStringLiteral("1.0"));
        EXPECT_EQ(groupButton(home, 7), nullptr);
        dismissAlerts();
        if (&c != &cases[std::size(cases) - 1]) {
            ASSERT_TRUE(DatabaseHelper().deleteService(2001));
        }
    }

    resetProcessState();
    answerGroups(kCityGroupsWithParks);
    home = launch();
    ASSERT_TRUE(home);
    opensFromItsGroup(home, 7, kParks.title);
    EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
}

// The app ends while an install's groups list is on its way, after the
// service went into the store: the next launch asks for the groups and shows
// the group's button, from which the service opens.
TEST_F(CatalogueTest, AnInstallEndedBeforeItsGroupCameGetsItAtTheNextLaunch)
{
    launchQuietly();
    answerList({ kParks });
    offer(kParks);
    Server::Response held = groupsList(kCityGroupsWithParks);
    held.holdAfter = 0;
    answer(kGroupsPath, held);
    NewServices* screen = openCheck(1);
    ASSERT_TRUE(screen);
    tapRow(screen, 0);
    ASSERT_TRUE(waitForAlert(kInstalled));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldBodyCount() == 1; }, kDeadline));

    // The app ends here, its groups request unanswered.
    resetProcessState();
    EXPECT_EQ(DatabaseHelper().checkNewServices(2001).value(0), QStringLiteral("1.0"));
    for (const GroupItem& group : DatabaseHelper().readGroupsFromDatabase())
        ASSERT_NE(group._GroupId(), 7);
    server.releaseHeldBodies();

    answerGroups(kCityGroupsWithParks);
    server.clearRequests();
    BrindleViewController* home = launch();
    ASSERT_TRUE(home);
    opensFromItsGroup(home, 7, kParks.title);
    EXPECT_TRUE(targets().contains("GET " + kGroupsPath));
    EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
}

// A later install, into a group the home screen has, also brings the group
// that an earlier install could not have.
TEST_F(CatalogueTest, ALaterInstallBringsTheGroupAnEarlierOneMissed)
{
    BrindleViewController* home = launchQuietly();
    answerList({ kParks });
    offer(kParks);
    answer(kGroupsPath, Server::Response::text("<html><body>Service Unavailable</body></html>", 503, "text/html"));
    NewServices* screen = openCheck(1);
    ASSERT_TRUE(screen);
    tapRow(screen, 0);
    ASSERT_TRUE(waitForAlert(kGroupNotReceived));
    ASSERT_TRUE(waitForHiddenChecks());
    dismissAlerts();
    ASSERT_EQ(groupButton(home, 7), nullptr);

    answerList({ kNews });
    offer(kNews);
    answerGroups(kCityGroupsWithParks);
    screen = openCheck(1);
    ASSERT_TRUE(screen);
    tapRow(screen, 0);
    ASSERT_TRUE(waitForAlert(kInstalled));
    ASSERT_TRUE(waitForHiddenChecks());
    EXPECT_EQ(alertMessages(), QStringList { kInstalled });
    dismissAlerts();
    opensFromItsGroup(home, 7, kParks.title);
}

TEST_F(CatalogueTest, UpdatesAStoredServiceInItsRow)
{
    launchQuietly();
    answerList({ kNews });
    offer(kNews);
    ASSERT_EQ(DatabaseHelper().checkNewServices(1004).value(0), QStringLiteral("1.0"));
    NewServices* screen = openCheck(1);
    ASSERT_TRUE(screen);
    tapRow(screen, 0);
    ASSERT_TRUE(waitForAlert(kInstalled));
    // Its group is there: no groups request.
    EXPECT_EQ(targets(), QList<QByteArray>({ "GET " + kListPath, "GET " + partTarget(0, 1004), "GET " + partTarget(2, 1004),
                             "GET " + partTarget(3, 1004), "GET " + partTarget(1, 1004) }));
    EXPECT_EQ(DatabaseHelper().checkNewServices(1004), QStringList({ "1.1", arabicYeh(kNews.title) }));
    MobileServiceItemPtr stored = DatabaseHelper().getServiceItem(1004);
    EXPECT_EQ(stored->contentType(), MobileServiceItem::SERVICE_INTERNET);
    EXPECT_EQ(stored->dataSLen(), 4);
    dismissAlerts();

    ASSERT_TRUE(MobileServiceRunner::showService(stored));
    ASSERT_TRUE(QTest::qWaitFor([&] { return topPage(hostView()) != nullptr; }, kDeadline));
    EXPECT_TRUE(pageText(topPage(hostView())).contains(arabicYeh(QStringLiteral("افتتاح خط دوم قطار شهری"))))
        << pageText(topPage(hostView())).toStdString();
}

TEST_F(CatalogueTest, AnAnswerAboutAnotherServiceIsRefused)
{
    launchQuietly();
    answerList({ kParks });
    offer(kParks);
    answer(partTarget(0, 2001), Server::Response::text(attributesOf(kParks, 2002), 200, "text/xml"));
    const QStringList before = storeRows();
    NewServices* screen = openCheck(1);
    ASSERT_TRUE(screen);
    tapRow(screen, 0);
    ASSERT_TRUE(waitForAlert(kReceiveError));
    EXPECT_EQ(targets(), QList<QByteArray>({ "GET " + kListPath, "GET " + partTarget(0, 2001) }));
    EXPECT_TRUE(waitForNoProgressBox());
    EXPECT_EQ(storeRows(), before);
}

// A part that fails stops the install with the store as it was and the box
// closed; the next tap fetches the service whole again.
TEST_F(CatalogueTest, AFailedPartLeavesTheStoreAsItWas)
{
    launchQuietly();
    answerList({ kParks });
    answerGroups(kCityGroupsWithParks);
    const QByteArray pages = BinaryWriter::scrambled(dataFile(kParks.pages));
    const struct {
        const char* name;
        int contentType;
        Server::Response broken;
        QString message;
    } cases[] = {
        { "attributes refused", 0, Server::Response::text("invalid"), kNoAccess },
        { "attributes empty", 0, Server::Response::text(""), kServerError },
        { "attributes without a version", 0,
            Server::Response::text("<r><s><id>2001</id><runningKernel>3</runningKernel><description>P</description></s></r>"),
            kReceiveError },
        { "pages refused", 2, Server::Response::text("invalid"), kNoAccess },
        { "pages cut short", 2, Server::Response::bytes(pages.chopped(5), "application/octet-stream"), kReceiveError },
        { "pages not scrambled", 2, Server::Response::bytes(dataFile(kParks.pages).toUtf8(), "text/xml"), kReceiveError },
        { "workflow not XML", 3, Server::Response::bytes(BinaryWriter::scrambled("<workflow><oops></workflow>"), "application/octet-stream"),
            kReceiveError },
        { "workflow empty", 3, Server::Response::bytes(BinaryWriter::scrambled(""), "application/octet-stream"), kServerError },
        { "data empty", 1, Server::Response::bytes("", "application/octet-stream"), kDataError },
        { "data not a definition", 1, Server::Response::bytes(QByteArray("\x05\x00\x00\x00", 4), "application/octet-stream"), kDataError },
        { "workflow: the server's error page", 3, Server::Response::text("<html>Internal Server Error</html>", 500, "text/html"),
            kReceiveError },
        { "data cut off", 1, { 200, "OK", {}, {}, Server::Behaviour::CloseWithoutAnswer }, kNoAccess },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        offer(kParks);
        answer(partTarget(c.contentType, 2001), c.broken);
        const QStringList before = storeRows();
        NewServices* screen = openCheck(1);
        ASSERT_TRUE(screen);
        server.clearRequests();
        tapRow(screen, 0);
        ASSERT_TRUE(waitForAlert(c.message));
        EXPECT_TRUE(waitForNoProgressBox());
        EXPECT_EQ(storeRows(), before);
        EXPECT_FALSE(alertMessages().contains(kInstalled));
        dismissAlerts();

        // Whole again: the service goes in from the parts of this download only.
        offer(kParks);
        tapRow(screen, 0);
        ASSERT_TRUE(waitForAlert(kInstalled));
        EXPECT_EQ(DatabaseHelper().getServiceItem(2001)->pageContent(), arabicYeh(dataFile(kParks.pages)));
        EXPECT_EQ(DatabaseHelper().getServiceItem(2001)->workflowContent(), arabicYeh(dataFile(kParks.workflow)));
        dismissAlerts();
        ASSERT_TRUE(waitForHiddenChecks());
        ASSERT_TRUE(DatabaseHelper().deleteService(2001));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A part that comes compressed and cut short fails the install as a cut
// plain part does, however it is framed and cut, from a server that gzips
// when the request allows it or whatever it asks, and so does a plain one
// labelled "none": the server named
// unreachable, the box closed, the store as it was. From a server that gzips
// every part, whole, the service goes in as it was written; every request
// asks for its answer uncompressed.
TEST_F(CatalogueTest, ACutCompressedPartFailsTheInstall)
{
    launchQuietly();
    answerList({ kParks });
    answerGroups(kCityGroupsWithParks);
    const QStringList before = storeRows();
    const struct {
        int contentType;
        Server::Response whole;
    } parts[] = {
        { 0, Server::Response::text(attributesOf(kParks, kParks.id), 200, "text/xml") },
        { 1, Server::Response::bytes(definitionBytes(kParks.dataSources), "application/octet-stream") },
    };
    NewServices* screen = openCheck(1);
    ASSERT_TRUE(screen);
    for (const auto& part : parts) {
        for (const CompressedCut& cut : CompressedCut::all()) {
            SCOPED_TRACE("part " + std::to_string(part.contentType) + ", " + cut.name());
            offer(kParks);
            answer(partTarget(part.contentType, kParks.id), cut.cut(part.whole));
            tapRow(screen, 0);
            ASSERT_TRUE(waitForAlert(kNoAccess));
            EXPECT_TRUE(waitForNoProgressBox());
            EXPECT_EQ(storeRows(), before);
            dismissAlerts();
        }
    }

    offer(kParks);
    for (const int contentType : { 0, 1, 2, 3 })
        answers[partTarget(contentType, kParks.id)].compression = Server::Compression::Always;
    server.clearRequests();
    tapRow(screen, 0);
    ASSERT_TRUE(waitForAlert(kInstalled));
    expectStoredAsWritten(kParks);
    for (const Server::Request& request : server.requests())
        EXPECT_EQ(request.header("Accept-Encoding"), "identity") << request.target.toStdString();
    dismissAlerts();
    ASSERT_TRUE(waitForHiddenChecks());
}

// The install reads whole parts as the server meant them or fails as a
// failed connection (WholeAnswer): where the label names no coding (in any
// case, or beside gzip in a list) the service goes in as it was written;
// where it names a compression the app does not decode, where the coded
// stream stops short of its end though the part came whole, and after an
// informational head (103 Early Hints), the server is named unreachable, the
// box closes and the store stays as it was.
TEST_F(CatalogueTest, EachContentEncodingLabelIsReadOrFailsTheInstall)
{
    launchQuietly();
    answerList({ kParks });
    answerGroups(kCityGroupsWithParks);
    const QStringList before = storeRows();
    // An install closes the screen; a failed one leaves it for the next label.
    QPointer<NewServices> screen;
    for (const WholeAnswer& whole : WholeAnswer::all()) {
        SCOPED_TRACE(whole.name());
        if (!screen)
            screen = openCheck(1);
        ASSERT_TRUE(screen);
        offer(kParks);
        for (const int contentType : { 0, 1, 2, 3 }) {
            Server::Response& part = answers[partTarget(contentType, kParks.id)];
            part = whole.sent(part);
        }
        tapRow(screen, 0);
        if (!whole.readable) {
            ASSERT_TRUE(waitForAlert(kNoAccess));
            EXPECT_TRUE(waitForNoProgressBox());
            EXPECT_EQ(storeRows(), before);
            dismissAlerts();
            continue;
        }
        ASSERT_TRUE(waitForAlert(kInstalled));
        expectStoredAsWritten(kParks);
        dismissAlerts();
        ASSERT_TRUE(waitForHiddenChecks());
        ASSERT_TRUE(DatabaseHelper().deleteService(kParks.id));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// An install or an update that the store refuses (another process holds it
// past its wait, or the Documents folder or the store's file takes no write)
// is told as the catalogue's other failures are, and leaves nothing behind:
// the store as it was (an updated service keeps its old version), no groups
// list asked for, the screen still offering the service. Once the store is
// free, or its folder or file takes writes again while the app runs, a tap on
// it installs it.
TEST_F(CatalogueTest, AnInstallTheStoreRefusesIsToldAndStaysOffered)
{
    enum class Refusal { Held, ReadOnlyFolder, ReadOnlyFile };
    const struct {
        const char* name;
        Offer service;
        Refusal refusal;
    } cases[] = {
        { "a new service, the store held", kParks, Refusal::Held },
        { "an update, the store held", kNews, Refusal::Held },
        { "a new service, the folder read only", kParks, Refusal::ReadOnlyFolder },
        { "a new service, the file read only", kParks, Refusal::ReadOnlyFile },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case on a store fresh from the shipped one.
        resetProcessState();
        StoreConnection::close();
        for (const QString& name : QDir(documents()).entryList({ QStringLiteral("portalDB.sqlite*") }, QDir::Files))
            ASSERT_TRUE(QFile::remove(QDir(documents()).filePath(name)));
        answer(kListPath, Server::Response::text("<Services/>"));
        std::optional<UnwritableFolder> readOnlyFolder;
        std::optional<UnwritableFile> readOnlyFile;
        if (c.refusal != Refusal::Held) {
            // The store of an earlier launch, which put it in write-ahead-log
            // mode; its log and the log's index went when that launch quit.
            ASSERT_TRUE(DatabaseHelper::ensureWorkingStore());
            ASSERT_TRUE(StoreConnection::get().isOpen());
            StoreConnection::close();
            if (c.refusal == Refusal::ReadOnlyFolder)
                readOnlyFolder.emplace(documents());
            else
                readOnlyFile.emplace(DatabaseHelper::storePath());
            if (readOnlyFolder ? !readOnlyFolder->isUnwritable() : !readOnlyFile->isUnwritable())
                GTEST_SKIP() << "the store cannot be made unwritable here";
        }
        ASSERT_TRUE(launch());
        // What the launch says of the store is not this test's; its check ends first.
        QCoreApplication::processEvents();
        ASSERT_TRUE(waitForHiddenChecks());
        dismissAlerts();
        answerList({ c.service });
        offer(c.service);
        answerGroups(kCityGroupsWithParks);
        const QStringList before = storeRows();
        NewServices* screen = openCheck(1);
        ASSERT_TRUE(screen);
        server.clearRequests();

        std::optional<StoreLockHolder> lock;
        if (c.refusal == Refusal::Held) {
            lock.emplace(QStringLiteral(BRINDLE_STORE_LOCKER_PATH), DatabaseHelper::storePath());
            ASSERT_TRUE(lock->isHolding()) << lock->failure().toStdString();
        }
        tapRow(screen, 0);
        AlertView* refusal = waitForAlert(NewServices::kNotStored);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->title(), QStringLiteral(""));
        ASSERT_EQ(refusal->numberOfButtons(), 1);
        EXPECT_EQ(refusal->buttonTitleAtIndex(0), QStringLiteral("تایید"));
        EXPECT_EQ(alertMessages(), QStringList { NewServices::kNotStored });
        EXPECT_TRUE(waitForNoProgressBox());
        EXPECT_EQ(targets(), partRequests(c.service.id));
        EXPECT_EQ(shown<NewServices>(), QList<NewServices*> { screen });
        EXPECT_EQ(screen->rows().size(), 1);
        tapButton(refusal, 0);
        if (lock) {
            EXPECT_TRUE(lock->release());
        }
        EXPECT_EQ(storeRows(), before);
        readOnlyFolder.reset();
        readOnlyFile.reset();

        server.clearRequests();
        tapRow(screen, 0);
        ASSERT_TRUE(waitForAlert(kInstalled)) << alertMessages().join(" | ").toStdString();
        dismissAlerts();
        ASSERT_TRUE(waitForHiddenChecks());
        // Read as a restart reads it: from the file.
        StoreConnection::close();
        EXPECT_EQ(DatabaseHelper().checkNewServices(c.service.id).value(0), c.service.version);
    }
}

// An install or an update whose server cannot be reached says so; one
// cancelled at the progress box while a part is on its way ends there without
// a word, its request dropped, so the server's later answer installs nothing.
// The screen stays, and the next tap installs the service whole.
TEST_F(CatalogueTest, ADownloadThatFailsOrIsCancelledStoresNothing)
{
    launchQuietly();
    answerGroups(kCityGroupsWithParks);
    const QString catalogue = MobileSettings::getInstance().defURL();
    for (const Offer& service : { kParks, kNews }) {
        SCOPED_TRACE(service.id);
        answerList({ service });
        offer(service);
        const QStringList before = storeRows();
        NewServices* screen = openCheck(1);
        ASSERT_TRUE(screen);

        // The server is down once the list is on show.
        MobileSettings::getInstance().setDefURL(Server::refusingUrl(QString::fromLatin1(kListPath)));
        tapRow(screen, 0);
        AlertView* failure = waitForAlert(kNoAccess);
        ASSERT_TRUE(failure);
        EXPECT_TRUE(waitForNoProgressBox());
        EXPECT_EQ(storeRows(), before);
        saveScreen("catalogue-download-failed.png");
        tapButton(failure, 0);
        MobileSettings::getInstance().setDefURL(catalogue);

        // The workflow's answer is held back; the user cancels meanwhile.
        Server::Response held = answers.value(partTarget(3, service.id));
        held.holdAfter = 0;
        answer(partTarget(3, service.id), held);
        server.clearRequests();
        tapRow(screen, 0);
        ASSERT_TRUE(server.waitForRequests(3));
        ASSERT_TRUE(QTest::qWaitFor([] { return ZeltoUtils::progressBox() && ZeltoUtils::progressBox()->isVisible(); }, kDeadline));
        AlertView* box = ZeltoUtils::progressBox();
        EXPECT_EQ(box->buttonTitleAtIndex(0), QStringLiteral("انصراف"));
        tapButton(box, 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.heldBodyCount() == 0; }, kDeadline)) << "the request is dropped";
        server.releaseHeldBodies();
        EXPECT_TRUE(waitForNoProgressBox());
        EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
        EXPECT_EQ(storeRows(), before);
        EXPECT_EQ(shown<NewServices>(), QList<NewServices*> { screen });

        // Whole at the next tap, from this download's four parts.
        ASSERT_NO_FATAL_FAILURE(installAtTheNextTap(screen, service));
        EXPECT_EQ(DatabaseHelper().checkNewServices(service.id).value(0), service.version);
        dismissAlerts();
        ASSERT_TRUE(waitForHiddenChecks());
    }
}

// The user's cancel ends an install whatever came before it: here a first
// attempt that failed (its server refused, or closed without an answer),
// then the server up again with one part held back. On a tablet, where the
// box comes a second after the install began, a real click on the box's
// "انصراف" is the last thing the server hears of the install: no later part,
// no groups list, even once the held answer is let go; nothing is stored, no
// word is said, and the screen stays. The next tap installs the service whole.
TEST_F(CatalogueTest, NothingOfACancelledInstallIsFetchedOrStoredAfterAFailedOne)
{
    writeSettings([&](QJsonObject& s) {
        s.insert("defURL", server.url(QString::fromLatin1(kListPath)));
        s.insert("programType", 0);
    });
    signUpInStore();
    ASSERT_TRUE(launch(true));
    ASSERT_TRUE(server.waitForRequests(1));
    ASSERT_TRUE(waitForHiddenChecks());
    answerGroups(kCityGroupsWithParks);
    answerList({ kParks });
    const QString catalogue = MobileSettings::getInstance().defURL();
    const struct {
        const char* name;
        bool refused;  // else the attributes' connection closes without an answer
        int heldPart;
    } cases[] = {
        { "refused, then the attributes held", true, 0 },
        { "closed, then the pages held", false, 2 },
        { "refused, then the workflow held", true, 3 },
        { "closed, then the data held", false, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = storeRows();
        NewServices* screen = openCheck(1);
        ASSERT_TRUE(screen);

        offer(kParks);
        if (c.refused)
            MobileSettings::getInstance().setDefURL(Server::refusingUrl(QString::fromLatin1(kListPath)));
        else
            answer(partTarget(0, kParks.id), { 200, "OK", {}, {}, Server::Behaviour::CloseWithoutAnswer });
        tapRow(screen, 0);
        AlertView* failure = waitForAlert(kNoAccess);
        ASSERT_TRUE(failure);
        ASSERT_TRUE(clickOnceUncovered(failure->buttonAtIndex(0)));
        MobileSettings::getInstance().setDefURL(catalogue);

        offer(kParks);
        Server::Response held = answers.value(partTarget(c.heldPart, kParks.id));
        held.holdAfter = 0;
        answer(partTarget(c.heldPart, kParks.id), held);
        server.clearRequests();
        tapRow(screen, 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldBodyCount() == 1; }, kDeadline));
        const int asked = server.requestCount();
        ASSERT_TRUE(QTest::qWaitFor([] { return ZeltoUtils::progressBox() && ZeltoUtils::progressBox()->isVisible(); }, kDeadline));
        ASSERT_TRUE(clickOnceUncovered(ZeltoUtils::progressBox()->buttonAtIndex(0)));
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.heldBodyCount() == 0; }, kDeadline)) << "the held part is still asked for";
        server.releaseHeldBodies();
        EXPECT_FALSE(QTest::qWaitFor([&] { return server.requestCount() > asked; }, 1500)) << targets().join(' ').toStdString();
        EXPECT_EQ(storeRows(), before);
        EXPECT_FALSE(ZeltoUtils::boxesShownOrDue());
        EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
        EXPECT_EQ(shown<NewServices>(), QList<NewServices*> { screen });

        ASSERT_NO_FATAL_FAILURE(installAtTheNextTap(screen, kParks));
        EXPECT_EQ(DatabaseHelper().getServiceItem(kParks.id)->workflowContent(), arabicYeh(dataFile(kParks.workflow)));
        dismissAlerts();
        ASSERT_TRUE(waitForHiddenChecks());
        ASSERT_TRUE(DatabaseHelper().deleteService(kParks.id));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The update notice's "تایید" shows the catalogue over what the user sees,
// also after a list screen was opened and dismissed (which stays the page
// host, off the window).
TEST_F(CatalogueTest, TheNoticeOpensTheCatalogueWhereTheUserSeesIt)
{
    BrindleViewController* home = launchQuietly();
    UIButton* group = nullptr;
    for (UIButton* button : home->groupItemButtons()) {
        if (button->tag() == 2)
            group = button;
    }
    ASSERT_TRUE(group);
    home->scrollViewDesk()->setContentOffset(QPointF(std::max(0.0, group->frame().center().x() - 160), 0));
    ASSERT_TRUE(clickOnScreen(group));
    auto* list = qobject_cast<OldServicesListPage*>(BrindleViewController::getInstance());
    ASSERT_TRUE(list);
    ASSERT_TRUE(clickOnScreen(list->backButton()));
    ASSERT_FALSE(list->view()->isVisible());
    ASSERT_EQ(BrindleViewController::getInstance(), list);

    answerList({ kParks });
    offer(kParks);
    ZeltoNotificationManager::createUpdateNotification(QStringLiteral("ماژول جدید: پارک‌های شهر"));
    AlertView* notice = waitForAlert(QStringLiteral("ماژول جدید: پارک‌های شهر"));
    ASSERT_TRUE(notice);
    tapButton(notice, 1);
    NewServices* screen = waitForScreen<NewServices>();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->rows().size() == 1; }, kDeadline));
    EXPECT_EQ(screen->view()->window(), window.get());
    savePng(window.get(), "catalogue-after-dismissed-list.png");
    tapRow(screen, 0);
    ASSERT_TRUE(waitForAlert(kInstalled));
}

// The launch check's notice, when it comes while an install's progress box
// stands (the check's list came late), waits for the box: the "انصراف" the
// user taps on screen is the box's, and ends the install there, nothing more
// fetched or stored. The notice shows once the box has gone.
TEST_F(CatalogueTest, TheNoticeWaitsForTheBoxSoTheUsersCancelEndsTheInstall)
{
    launchQuietly();
    answerList({ kParks });
    answerGroups(kCityGroupsWithParks);
    NewServices* screen = openCheck(1);
    ASSERT_TRUE(screen);
    const QStringList before = storeRows();
    offer(kParks);
    Server::Response held = answers.value(partTarget(2, kParks.id));
    held.holdAfter = 0;
    answer(partTarget(2, kParks.id), held);
    server.clearRequests();
    tapRow(screen, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldBodyCount() == 1; }, kDeadline));
    ASSERT_TRUE(QTest::qWaitFor([] { return ZeltoUtils::progressBox() && ZeltoUtils::progressBox()->isVisible(); }, kDeadline));
    const int asked = server.requestCount();

    const QString noticeText = QStringLiteral("ماژول جدید: پارک‌های شهر");
    ZeltoNotificationManager::createUpdateNotification(noticeText);
    QTest::qWait(ZeltoNotificationManager::kFireDelayMs + 200);
    // What the user sees and taps: the one "انصراف" on screen.
    QPushButton* cancel = nullptr;
    for (AlertView* alert : AlertView::visibleAlerts()) {
        if (uncoveredCentre(alert->buttonAtIndex(0)))
            cancel = alert->buttonAtIndex(0);
    }
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel, ZeltoUtils::progressBox()->buttonAtIndex(0)) << "the notice covers the box: " << alertMessages().join(" | ").toStdString();
    ASSERT_TRUE(clickOnScreen(cancel));

    // Dropped at once, not when the request times out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.heldBodyCount() == 0; }, kDeadline)) << "the held part is still asked for";
    server.releaseHeldBodies();
    EXPECT_FALSE(QTest::qWaitFor([&] { return server.requestCount() > asked; }, 1500)) << targets().join(' ').toStdString();
    EXPECT_EQ(storeRows(), before);
    EXPECT_FALSE(ZeltoUtils::boxesShownOrDue());
    AlertView* notice = waitForAlert(noticeText);
    ASSERT_TRUE(notice);
    EXPECT_TRUE(uncoveredCentre(notice->buttonAtIndex(1)));
}

// The launch check's list comes while the user installs from the catalogue
// screen, one part held back under the progress box: the check counts the
// service on its way as new, and its notice waits for the box. Once the box
// has gone the notice counts again against the store: an install that took
// what it named leaves the rest to announce, or nothing at all; one that
// failed or was cancelled leaves the count as it was. The notice's "تایید"
// lists what the notice counted.
TEST_F(CatalogueTest, ANoticeThatWaitedForAnInstallCountsWhatIsLeft)
{
    BrindleViewController* home = launchQuietly();
    ASSERT_TRUE(home);
    answerGroups(kCityGroupsWithParks);
    enum class End { Installed, Failed, Cancelled };
    const QString newsRow = QStringLiteral("(به‌روز شده) اخبار شهری - ۱.۱");
    const QString parksRow = QStringLiteral("(جدید) پارک‌های شهر - ۱.۰");
    const QString both = QStringLiteral("۱ ماژول جدید و ۱ ماژول قابل به‌روز شدن موجود می‌باشد.");
    const struct {
        const char* name;
        QList<Offer> listed;
        Offer taken;
        int row;  // the catalogue screen lists the updates first
        End end;
        QString notice;  // empty: none
        QStringList rows;
    } cases[] = {
        { "the install fails", { kNews, kParks }, kParks, 1, End::Failed, both, { newsRow, parksRow } },
        { "the install is cancelled", { kNews, kParks }, kParks, 1, End::Cancelled, both, { newsRow, parksRow } },
        { "the only new service installed, an update left", { kNews, kParks }, kParks, 1, End::Installed,
            QStringLiteral("ماژول جهت به‌روزرسانی: اخبار شهری"), { newsRow } },
        { "the only service announced installed", { kParks }, kParks, 0, End::Installed, {}, {} },
        // Last: the store keeps the update.
        { "the update installed, a new service left", { kNews, kParks }, kNews, 0, End::Installed,
            QStringLiteral("ماژول جدید: پارک‌های شهر"), { parksRow } },
    };
    const auto noticeOnShow = [] {
        const QList<AlertView*> alerts = AlertView::visibleAlerts();
        return std::any_of(alerts.cbegin(), alerts.cend(),
            [](AlertView* alert) { return alert->title() == ZeltoNotificationManager::kTitle; });
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answerList(c.listed);
        QPointer<NewServices> screen = openCheck(int(c.listed.size()));
        ASSERT_TRUE(screen);
        offer(c.taken);
        Server::Response held = c.end == End::Failed ? Server::Response::text("invalid")
                                                     : answers.value(partTarget(2, c.taken.id));
        held.holdAfter = 0;
        answer(partTarget(2, c.taken.id), held);
        tapRow(screen, c.row);
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldBodyCount() == 1; }, kDeadline));
        ASSERT_TRUE(QTest::qWaitFor([] { return ZeltoUtils::progressBox() && ZeltoUtils::progressBox()->isVisible(); }, kDeadline));

        NewServices::startSilentCheck(home);
        ASSERT_TRUE(waitForHiddenChecks());
        const NewServices::Comparison& found = NewServices::lastComparison();
        ASSERT_EQ(found.newCount + found.updateCount, int(c.listed.size())) << "the service on its way is counted";
        EXPECT_FALSE(noticeOnShow()) << "the notice covers the box";

        if (c.end == End::Cancelled) {
            ASSERT_TRUE(clickOnceUncovered(ZeltoUtils::progressBox()->buttonAtIndex(0)));
        }
        server.releaseHeldBodies();
        if (c.end != End::Cancelled) {
            ASSERT_TRUE(waitForAlert(c.end == End::Installed ? kInstalled : kNoAccess));
        }
        ASSERT_TRUE(waitForNoProgressBox());
        ASSERT_TRUE(waitForHiddenChecks());

        if (c.notice.isEmpty()) {
            EXPECT_FALSE(QTest::qWaitFor(noticeOnShow, 1500)) << alertMessages().join(" | ").toStdString();
        } else {
            AlertView* notice = waitForAlert(c.notice);
            ASSERT_TRUE(notice) << alertMessages().join(" | ").toStdString();
            tapButton(notice, 1);
            NewServices* opened = nullptr;
            ASSERT_TRUE(QTest::qWaitFor([&] {
                for (NewServices* shownScreen : shown<NewServices>()) {
                    if (shownScreen != screen && !shownScreen->rows().isEmpty())
                        opened = shownScreen;
                }
                return opened != nullptr;
            }, kDeadline));
            EXPECT_EQ(shownRows(opened), c.rows) << shownRows(opened).join(" | ").toStdString();
        }

        dismissAlerts();
        for (NewServices* shownScreen : shown<NewServices>())
            shownScreen->prevPage();
        // The next case starts without the new service, installed or not.
        ASSERT_TRUE(DatabaseHelper().deleteService(kParks.id));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        server.clearRequests();
    }
}

// A catalogue screen's rows and what a tap on each installs come from the
// list that screen asked for, whatever comparison comes after it: the launch
// check's (announcing more than the screen lists, or nothing at all), or that
// of another screen opened over it and closed. The store shows which service
// the tap installed.
TEST_F(CatalogueTest, ARowInstallsWhatItShowsWhateverIsComparedLater)
{
    BrindleViewController* home = launchQuietly();
    ASSERT_TRUE(home);
    answerGroups(kCityGroupsWithParks);
    offer(kParks);
    offer(kNews);
    const MobileServiceItemPtr shippedNews = DatabaseHelper().getServiceItem(kNews.id);
    ASSERT_TRUE(ServiceVersion::isLater(kNews.version, shippedNews->version()));
    enum class Later { LaunchCheck, LaunchCheckFindingNothing, NoticesScreen, NewOnlyScreenOverIt };
    const struct {
        const char* name;
        bool onlyNew;  // the screen tapped lists new services only
        Later later;
        Offer installed;
    } cases[] = {
        { "the launch check announces an update too", true, Later::LaunchCheck, kParks },
        { "the launch check finds nothing", true, Later::LaunchCheckFindingNothing, kParks },
        { "the notice's screen is opened and closed over it", true, Later::NoticesScreen, kParks },
        { "a new-only screen is opened and closed over it", false, Later::NewOnlyScreenOverIt, kNews },
    };
    const auto dismissNotice = [&] {
        AlertView* notice = waitForAlert(QStringLiteral("۱ ماژول جدید و ۱ ماژول قابل به‌روز شدن موجود می‌باشد."));
        ASSERT_TRUE(notice);
        tapButton(notice, 0);
    };
    const auto closeScreen = [&](NewServices* over) {
        ASSERT_TRUE(over);
        ASSERT_TRUE(clickOnScreen(over->backButton()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown<NewServices>().contains(over); }, kDeadline));
    };
    // The case's screen lists, a later comparison comes, the screen's first row is tapped.
    const auto tapAfterALaterComparison = [&](const auto& c) {
        answerList({ kNews, kParks });
        QPointer<NewServices> screen = openCheck(c.onlyNew ? 1 : 2, c.onlyNew);
        ASSERT_TRUE(screen);
        const QStringList rows = shownRows(screen);

        switch (c.later) {
        case Later::LaunchCheck:
            NewServices::startSilentCheck(home);
            ASSERT_TRUE(waitForHiddenChecks());
            dismissNotice();
            break;
        case Later::LaunchCheckFindingNothing:
            answerList({});
            NewServices::startSilentCheck(home);
            ASSERT_TRUE(waitForHiddenChecks());
            ASSERT_EQ(NewServices::lastComparison().newCount + NewServices::lastComparison().updateCount, 0);
            break;
        case Later::NoticesScreen: {
            NewServices::startSilentCheck(home);
            ASSERT_TRUE(waitForHiddenChecks());
            AlertView* notice = waitForAlert(QStringLiteral("۱ ماژول جدید و ۱ ماژول قابل به‌روز شدن موجود می‌باشد."));
            ASSERT_TRUE(notice);
            tapButton(notice, 1);
            NewServices* opened = nullptr;
            ASSERT_TRUE(QTest::qWaitFor([&] {
                for (NewServices* shownScreen : shown<NewServices>()) {
                    if (shownScreen != screen && shownScreen->rows().size() == 2)
                        opened = shownScreen;
                }
                return opened != nullptr;
            }, kDeadline));
            closeScreen(opened);
            break;
        }
        case Later::NewOnlyScreenOverIt:
            closeScreen(openCheck(1, true));
            ASSERT_EQ(NewServices::lastComparison().updateCount, 0);
            break;
        }
        ASSERT_TRUE(screen);
        EXPECT_EQ(shownRows(screen), rows);

        server.clearRequests();
        tapRow(screen, 0);
        ASSERT_TRUE(waitForAlert(kInstalled));
        EXPECT_EQ(targets().mid(0, 4), partRequests(c.installed.id));
        expectStoredAsWritten(c.installed);
        const Offer& other = c.installed.id == kParks.id ? kNews : kParks;
        const MobileServiceItemPtr untouched = DatabaseHelper().getServiceItem(other.id);
        EXPECT_EQ(untouched->version(), other.id == kNews.id ? shippedNews->version() : QString())
            << "the tap installed " << other.id;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tapAfterALaterComparison(c);
        // The next case starts from the store of the launch.
        dismissAlerts();
        ASSERT_TRUE(waitForNoProgressBox());
        for (NewServices* shownScreen : shown<NewServices>())
            shownScreen->prevPage();
        ASSERT_TRUE(DatabaseHelper().deleteService(kParks.id));
        ASSERT_TRUE(DatabaseHelper().installDownloadedService(*shippedNews));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(CatalogueTest, ServicesComeOnlyFromTheCataloguesHost)
{
    launchQuietly();
    answerList({ kParks });
    offer(kParks);
    Server elsewhere;
    elsewhere.setDefaultResponse(Server::Response::bytes(BinaryWriter::scrambled(dataFile(kParks.pages)), "application/octet-stream"));
    // "localhost" is this machine too, but another host than the catalogue's.
    const QByteArray away = "http://localhost:" + QByteArray::number(elsewhere.port()) + "/pages";
    answer(partTarget(2, 2001), { 302, "Found", { { "Location", away } }, {} });
    const QStringList before = storeRows();
    NewServices* screen = openCheck(1);
    ASSERT_TRUE(screen);
    tapRow(screen, 0);
    ASSERT_TRUE(server.waitForRequests(3));
    AlertView* refused = waitForAlert(kNoAccess);
    ASSERT_TRUE(refused);
    EXPECT_TRUE(waitForNoProgressBox());
    EXPECT_EQ(elsewhere.requestCount(), 0);
    EXPECT_EQ(storeRows(), before);
    tapButton(refused, 0);

    // On the same host a redirect is followed.
    answer("/moved/pages", Server::Response::bytes(BinaryWriter::scrambled(dataFile(kParks.pages)), "application/octet-stream"));
    answer(partTarget(2, 2001), { 302, "Found", { { "Location", server.url("/moved/pages").toUtf8() } }, {} });
    tapRow(screen, 0);
    ASSERT_TRUE(waitForAlert(kInstalled));
    dismissAlerts();

    // A catalogue over plain http elsewhere than this machine is not asked at all.
    resetProcessState();
    server.clearRequests();
    useCatalogueAt(QStringLiteral("http://portal.example/Systems/ServiceList.aspx"));
    ASSERT_TRUE(launch());
    ASSERT_TRUE(waitForHiddenChecks());
    EXPECT_EQ(visibleAlertCount(), 0);
    NewServices::present(false);
    ASSERT_TRUE(waitForAlert(kNoAccess));
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(CatalogueTest, RemovesAServiceAfterItsQuestion)
{
    launchQuietly();
    storeService(3001, 2, QStringLiteral("آزمایشی"), 1004);
    storeService(3001, 2, QStringLiteral("آزمایشی دوم"), 1004);
    ASSERT_TRUE(TobrinDatabaseHelper::getInstance().saveTobrinTable(QStringLiteral("3001Notes"), QByteArray("rows")));
    const int stored = int(DatabaseHelper().readFromDatabase().size());
    ASSERT_GT(stored, 10);

    AvailableServices* screen = AvailableServices::present();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->captionLabel()->text(), QStringLiteral("سرویس‌های موجود"));
    ASSERT_EQ(screen->rows().size(), stored);
    savePng(window.get(), "catalogue-installed-services.png");

    const int row = int(screen->rows().indexOf(QStringLiteral("آزمایشی")));
    ASSERT_GE(row, 0);
    tapRow(screen, row);
    AlertView* question = waitForAlert(QStringLiteral("آیا مایل به حذف سرویس می‌باشید؟"));
    ASSERT_TRUE(question);
    EXPECT_EQ(question->title(), QStringLiteral(""));
    EXPECT_EQ(question->buttonTitleAtIndex(0), QStringLiteral("انصراف"));
    EXPECT_EQ(question->buttonTitleAtIndex(1), QStringLiteral("تایید"));
    saveScreen("catalogue-remove-question.png");
    tapButton(question, 0);
    EXPECT_EQ(DatabaseHelper().checkNewServices(3001).size(), 4);
    EXPECT_EQ(screen->rows().size(), stored);

    tapRow(screen, row);
    question = waitForAlert(QStringLiteral("آیا مایل به حذف سرویس می‌باشید؟"));
    tapButton(question, 1);
    // Both rows of the id go; its saved data source stays.
    EXPECT_TRUE(DatabaseHelper().checkNewServices(3001).isEmpty());
    EXPECT_EQ(screen->rows().size(), stored - 2);
    EXPECT_FALSE(screen->rows().contains(QStringLiteral("آزمایشی دوم")));
    EXPECT_EQ(TobrinDatabaseHelper::getInstance().loadTobrinTable(QStringLiteral("3001Notes")), QByteArray("rows"));
}

// The installed services are listed in the Persian alphabet's order, where
// the characters' codes would put "پ", "چ", "ژ" and "گ" after "ن", a word
// with a zero-width non-joiner after the same word written on, and a title
// stored with the Arabic kaf or yeh before every title of the Persian letter.
TEST_F(CatalogueTest, InstalledServicesAreInPersianOrder)
{
    launchQuietly();
    // In the order a Persian reader expects; stored in another.
    const QStringList persianOrder = {
        QStringLiteral("بلیت"),
        QStringLiteral("پارک‌ها"),
        QStringLiteral("پارکینگ"),
        QStringLiteral("پرداخت"),
        QStringLiteral("جشن"),
        QStringLiteral("چاپ"),
        QStringLiteral("زمان"),
        QStringLiteral("ژاله"),
        QStringLiteral("کتاب"),
        QStringLiteral("كوير"),
        QStringLiteral("گردشگری"),
        QStringLiteral("نقشه"),
        QStringLiteral("یادگار"),
        QStringLiteral("يزد"),
    };
    int id = 3100;
    for (const int index : { 11, 3, 7, 0, 13, 5, 9, 1, 12, 6, 2, 10, 4, 8 })
        storeService(++id, 2, persianOrder.at(index), 1004);

    AvailableServices* screen = AvailableServices::present();
    ASSERT_TRUE(screen);
    QStringList shown;
    for (const QString& row : screen->rows()) {
        if (persianOrder.contains(row))
            shown << row;
    }
    EXPECT_EQ(shown, persianOrder);
    savePng(window.get(), "catalogue-installed-services-order.png");
}

// An entry the portal cannot offer (no version, no title, no id) hides only
// itself: the rest of the list is compared and listed.
TEST_F(CatalogueTest, AnEntryWithoutWhatItNeedsHidesOnlyItself)
{
    launchQuietly();
    const Offer later = listed(1004, "1.10", 3, QStringLiteral("اخبار شهری"));
    QByteArray list = listOf({ later, kParks });
    list.replace("<Services>", "<Services><Service><id>2003</id><description>بی‌نسخه</description></Service>"
                               "<Service><id>2004</id><version>1.0</version></Service>"
                               "<Service><version>1.0</version><description>بی‌شناسه</description></Service>");
    answer(kListPath, Server::Response::text(list, 200, "text/xml"));
    NewServices* screen = openCheck(2);
    ASSERT_TRUE(screen);
    EXPECT_EQ(shownRows(screen),
        QStringList({ QStringLiteral("(به‌روز شده) اخبار شهری - ۱.۱۰"), QStringLiteral("(جدید) پارک‌های شهر - ۱.۰") }));
    EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
}

// The user's check says so when the list could not be had at all; the screen
// stays with its spinner stopped.
TEST_F(CatalogueTest, TheUsersCheckSaysWhenTheListCouldNotBeHad)
{
    const struct {
        const char* name;
        bool refused;
    } cases[] = { { "nobody listens", true }, { "closed without answer", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetProcessState();
        answer(kListPath, { 200, "OK", {}, {}, Server::Behaviour::CloseWithoutAnswer });
        useCatalogueAt(c.refused ? Server::refusingUrl(QString::fromLatin1(kListPath))
                                 : server.url(QString::fromLatin1(kListPath)));
        ASSERT_TRUE(launch());
        ASSERT_TRUE(waitForHiddenChecks());
        EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
        NewServices::present(false);
        NewServices* screen = waitForScreen<NewServices>();
        ASSERT_TRUE(screen);
        AlertView* message = waitForAlert(kNoAccess);
        ASSERT_TRUE(message);
        EXPECT_TRUE(waitForNoProgressBox());
        EXPECT_FALSE(screen->spinner()->isAnimating());
        EXPECT_TRUE(screen->rows().isEmpty());
        if (c.refused)
            saveScreen("catalogue-no-list.png");
        tapButton(message, 0);
        screen->prevPage();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The list's request shows the box, and stands behind it with the other
// requests the user waits on: a silent request that fails meanwhile (a
// groups refresh whose connection closes) leaves the box up, and the box
// goes with the list. Its "انصراف" ends the list's request: the server's
// later answer lists nothing, and the screen's spinner stops.
TEST_F(CatalogueTest, TheListsBoxStandsForTheListAlone)
{
    launchQuietly();
    Server::Response held = Server::Response::text(listOf({ kParks }), 200, "text/xml");
    held.holdAfter = 0;
    answer(kListPath, held);
    answer(kGroupsPath, { 200, "OK", {}, {}, Server::Behaviour::CloseWithoutAnswer });
    for (const bool cancelled : { false, true }) {
        SCOPED_TRACE(cancelled ? "cancelled" : "answered");
        server.clearRequests();
        NewServices::present(false);
        NewServices* screen = waitForScreen<NewServices>();
        ASSERT_TRUE(screen);
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldBodyCount() == 1; }, kDeadline));
        ASSERT_TRUE(QTest::qWaitFor([] { return ZeltoUtils::progressBox() && ZeltoUtils::progressBox()->isVisible(); }, kDeadline));

        NewServices::refreshGroups();
        ASSERT_TRUE(server.waitForRequests(2));
        ASSERT_TRUE(waitForHiddenChecks());
        EXPECT_TRUE(ZeltoUtils::progressBox()->isVisible()) << "a silent failure closed the list's box";
        EXPECT_TRUE(screen->spinner()->isAnimating());

        if (!cancelled) {
            server.releaseHeldBodies();
            ASSERT_TRUE(QTest::qWaitFor([&] { return screen->rows().size() == 1; }, kDeadline));
            EXPECT_TRUE(waitForNoProgressBox());
            EXPECT_FALSE(ZeltoUtils::boxesShownOrDue());
        } else {
            ASSERT_TRUE(clickOnceUncovered(ZeltoUtils::progressBox()->buttonAtIndex(0)));
            EXPECT_TRUE(QTest::qWaitFor([&] { return server.heldBodyCount() == 0; }, kDeadline)) << "the list is still asked for";
            server.releaseHeldBodies();
            EXPECT_FALSE(QTest::qWaitFor([&] { return !screen->rows().isEmpty(); }, 1000));
            EXPECT_FALSE(screen->spinner()->isAnimating());
            EXPECT_FALSE(ZeltoUtils::boxesShownOrDue());
            EXPECT_EQ(shown<NewServices>(), QList<NewServices*> { screen });
        }
        EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
        screen->prevPage();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A group whose last service is removed loses its button at once and after a
// restart; a service installed into it again brings the button back.
TEST_F(CatalogueTest, AGroupWithoutServicesHasNoButton)
{
    launchQuietly();
    QList<GroupItem> groups = DatabaseHelper().readGroupsFromDatabase();
    if (groups.isEmpty())
        groups = GroupItem::list();
    groups.append(GroupItem(7, QStringLiteral("تفریحات")));
    DatabaseHelper().insertDownloadedGroups(groups);
    storeService(3001, 7, QStringLiteral("آزمایشی"), 1004);
    const auto buttonGroups = [] {
        QList<int> ids;
        for (UIButton* button : BrindleViewController::getRealInstance()->groupItemButtons())
            ids << button->tag();
        return ids;
    };
    const auto restart = [&] {
        resetProcessState();
        launchQuietly();
    };
    restart();
    ASSERT_EQ(buttonGroups(), QList<int>({ 1, 2, 3, 4, 5, 6, 7 }));

    AvailableServices* screen = AvailableServices::present();
    ASSERT_TRUE(screen);
    removeRow(screen, int(screen->rows().indexOf(QStringLiteral("آزمایشی"))));
    EXPECT_EQ(buttonGroups(), QList<int>({ 1, 2, 3, 4, 5, 6 }));
    screen->prevPage();
    restart();
    EXPECT_EQ(buttonGroups(), QList<int>({ 1, 2, 3, 4, 5, 6 }));
    savePng(window.get(), "catalogue-group-gone.png");

    // The group is still known: an install into it needs no groups list.
    answerList({ kParks });
    offer(kParks);
    NewServices* check = openCheck(1);
    ASSERT_TRUE(check);
    tapRow(check, 0);
    ASSERT_TRUE(waitForAlert(kInstalled));
    EXPECT_EQ(buttonGroups(), QList<int>({ 1, 2, 3, 4, 5, 6, 7 }));
    EXPECT_FALSE(targets().contains("GET " + kGroupsPath));
}

// A delete the store does not make leaves the list and the home screen as
// they were, without a message; once the store can, the same tap deletes.
TEST_F(CatalogueTest, AFailedRemovalLeavesTheListAsItWas)
{
    launchQuietly();
    storeService(3001, 2, QStringLiteral("آزمایشی"), 1004);
    const QString store = DatabaseHelper::storePath();
    const QString aside = store + QStringLiteral(".aside");
    const struct {
        const char* name;
        std::function<void()> fail;
        std::function<void()> mend;
    } cases[] = {
        { "the store refuses the delete",
            [] {
                ASSERT_TRUE(StoreConnection::get().exec(
                    "CREATE TRIGGER keep BEFORE DELETE ON services BEGIN SELECT RAISE(ABORT, 'kept'); END"));
            },
            [] { ASSERT_TRUE(StoreConnection::get().exec("DROP TRIGGER keep")); } },
        { "the store cannot be read",
            [&] {
                StoreConnection::close();
                ASSERT_TRUE(QFile::rename(store, aside));
                QFile broken(store);
                ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
                broken.write(QByteArray(4096, 'x'));
            },
            [&] {
                StoreConnection::close();
                ASSERT_TRUE(QFile::remove(store));
                ASSERT_TRUE(QFile::rename(aside, store));
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AvailableServices* screen = AvailableServices::present();
        ASSERT_TRUE(screen);
        const QStringList before = screen->rows();
        const int row = int(before.indexOf(QStringLiteral("آزمایشی")));
        ASSERT_GE(row, 0);
        const int buttons = int(BrindleViewController::getRealInstance()->groupItemButtons().size());

        c.fail();
        removeRow(screen, row);
        EXPECT_EQ(screen->rows(), before);
        EXPECT_EQ(shownRows(screen).size(), before.size());
        EXPECT_EQ(BrindleViewController::getRealInstance()->groupItemButtons().size(), buttons);
        EXPECT_TRUE(QTest::qWaitFor([&] { return visibleAlertCount() == 0; }, kDeadline))
            << alertMessages().join(" | ").toStdString();
        c.mend();
        EXPECT_EQ(DatabaseHelper().checkNewServices(3001).size(), 2);

        removeRow(screen, row);
        EXPECT_FALSE(screen->rows().contains(QStringLiteral("آزمایشی")));
        EXPECT_TRUE(DatabaseHelper().checkNewServices(3001).isEmpty());
        screen->prevPage();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        storeService(3001, 2, QStringLiteral("آزمایشی"), 1004);
    }
}
