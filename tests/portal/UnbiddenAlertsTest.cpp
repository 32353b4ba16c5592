// Messages that come at a moment of their own (AlertView::setUnbidden), met
// as a resident meets them: the catalogue's notice over a list or over the
// sign-up screen, another copy found holding the Documents folder, the group
// an install's groups refresh did not bring, a request's failure once a
// message took its box down, and the launch's word on a broken shipped file. What the resident taps and types as one comes
// reaches what it was aimed at, the field they type in keeps every key, and
// the message stands for them to read; once it has stood in sight it is
// theirs as any alert is.
//
// The sample portal server stands behind a relay whose gate holds the
// requests of one kind until the test lets them through, or drops them.
#include "CatalogueFixture.h"

#include "engine/NorvikRequestSender.h"
#include "pages/NorvikFormPage.h"
#include "pages/Portlet2.h"
#include "platform/DocumentsFolderLock.h"
#include "platform/PageHostWindow.h"
#include "platform/TextField.h"
#include "platform/UIScrollView.h"
#include "portal/BrindleAppDelegate.h"
#include "portal/BrindleViewController.h"
#include "portal/NewServices.h"
#include "portal/OldServicesListPage.h"
#include "portal/ZeltoMembership.h"
#include "portal/ZeltoNotificationManager.h"
#include "server/PortalServer.h"
#include "support/HoldingRelay.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

constexpr int kGuideGroup = 6;
constexpr int kLongWaitMs = 3600 * 1000;
const QString kCityGuide = QStringLiteral("راهنمای شهر");
// The launch check's list (the catalogue's parts add a query), the groups
// list, and the request of the service written below.
const QByteArray kListLine = "/Systems/ServiceList.aspx HTTP";
const QByteArray kGroupsLine = "AndroidGroupsList";
const QByteArray kLateLine = "/late.txt";
const QString kNotice = QStringLiteral("۱ ماژول جدید و ۱ ماژول قابل به‌روز شدن موجود می‌باشد.");
const QString kInstalled = QStringLiteral("دریافت انجام شد");
const QString kSent = QStringLiteral("درخواست فرستاده شد");
const QString kBrokenList = QStringLiteral("فهرست سرویس‌های برنامه خراب است.");

// A service with a field and a command that sends a request and then says
// so: the message takes the box down, and the resident goes on with the
// page while the request runs.
constexpr int kLateService = 9101;
const QString kLateTitle = QStringLiteral("پیشنهاد");
const QString kLatePages = QStringLiteral(
    "<pages><form id='ask' caption='%1'><generic><commands returnCommandId='9'>"
    "<command id='1' caption='فرستادن'/><command id='9' caption='بازگشت'/></commands></generic>"
    "<elements><textbox name='note' caption='یادداشت'/></elements></form></pages>");
const QString kLateWorkflow = QStringLiteral(
    "<workflow><globalVars><v name='$formPage' type='action'/><v name='$answer' type='string'/></globalVars>"
    "<workflowActions><showPage stateId='0' pageId='ask'><doCommand><set variable='$formPage' value='$this'/>"
    "</doCommand><onCommands><command id='1'><doCommand>"
    "<webRequestCall url='http://%1/late.txt' resultVariable='$answer' resultSignalName='arrived'/>"
    "<pageCommand page='$formPage' commandName='showMessage'><outputParams><p name='msg' value='%2'/>"
    "</outputParams></pageCommand></doCommand></command><command id='9'><doCommand>"
    "<systemCommand commandName='backToPortal'/></doCommand></command></onCommands></showPage>"
    "</workflowActions></workflow>");

// The keys a widget is given, as it is given them.
class KeyRecorder : public QObject {
public:
    explicit KeyRecorder(QWidget* widget) { widget->installEventFilter(this); }
    QList<int> keys;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys.append(static_cast<QKeyEvent*>(event)->key());
        return false;
    }
};

// What the resident has before them as a message comes, and how it comes.
struct Scene {
    // The field they type in, holding "ab"; null where they type in none.
    QPointer<QLineEdit> field;
    // Lets the message come; true once it is up.
    std::function<bool()> bring;
    QString message;
};

class UnbiddenAlertsTest : public CatalogueFixture {
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        ASSERT_TRUE(serverState.isValid());
        server = std::make_unique<PortalServer>(serverState.path(), PortalServer::defaultContentFolder());
        const quint16 port = server->listen(0);
        ASSERT_NE(port, 0);
        relay = std::make_unique<HoldingRelay>(port, 0);
        writeSettings([&](QJsonObject& s) {
            s.insert("defURL", QStringLiteral("http://%1/Systems/ServiceList.aspx").arg(relay->address()));
        });
        doubleClickInterval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        PageHostWindow::setQuitAction([] {});
    }
    void TearDown() override
    {
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(doubleClickInterval);
        CatalogueFixture::TearDown();
        PageHostWindow::setQuitAction(nullptr);
        letTheFolderGo();
        relay.reset();
        server.reset();
    }

    // However long this machine takes between a message's coming and the
    // input, the message has not stood in sight long enough to be the
    // user's; what the user does before it comes is no double click. The
    // time between clicks that makes each the first of its own run.
    static int holdTheWait()
    {
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(kLongWaitMs);
        return 2 * kLongWaitMs;
    }
    // A first launch on a new Documents folder, with the requests of one
    // kind held at the gate.
    BrindleViewController* launchHolding(const QByteArray& line, bool signedUp)
    {
        prepareLaunch(line, signedUp);
        return launch();
    }
    void prepareLaunch(const QByteArray& line, bool signedUp)
    {
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(doubleClickInterval);
        // The clicks of the launch before are long past.
        QTest::lastMouseTimestamp += 2 * kLongWaitMs;
        resetProcessState();
        letTheFolderGo();
        EXPECT_TRUE(QDir(documents()).removeRecursively() && QDir().mkpath(documents()));
        relay->openGate();
        relay->closeGate(line);
        if (signedUp)
            signUpInStore();
    }
    static AlertView* alertSaying(const QString& message)
    {
        for (AlertView* alert : AlertView::visibleAlerts()) {
            if (persian(alert->message()) == message)
                return alert;
        }
        return nullptr;
    }
    // Once the alert takes taps (it has stood in sight), a real click on its button.
    bool tapOnceItTakesTaps(const QString& message, int index)
    {
        AlertView* alert = alertSaying(message);
        return alert && clickOnceUncovered(alert->buttonAtIndex(index));
    }
    // The centre of the alert's first button on the window, whatever takes a tap there now.
    QPoint buttonOf(const QString& message) const
    {
        AlertView* alert = alertSaying(message);
        QPushButton* button = alert ? alert->buttonAtIndex(0) : nullptr;
        return button ? button->mapTo(window.get(), button->rect().center()) : QPoint();
    }
    // The resident clicks the field and types "ab".
    bool typeAbInto(QLineEdit* field)
    {
        if (!field || !clickOnScreen(field))
            return false;
        typeOnWindow(QStringLiteral("ab"));
        return field->text() == QStringLiteral("ab");
    }
    QLineEdit* signUpField() const
    {
        BrindleViewController* home = BrindleViewController::getRealInstance();
        auto* screen = home ? home->findChild<ZeltoMembership*>() : nullptr;
        return screen && screen->text() ? screen->text()->lineEdit() : nullptr;
    }
    bool letTheListThrough(const QString& message)
    {
        relay->openGate();
        return QTest::qWaitFor([&] { return alertSaying(message) != nullptr; }, kDeadline);
    }
    bool dropAtTheGate(const QString& message)
    {
        relay->dropAtGate();
        return QTest::qWaitFor([&] { return alertSaying(message) != nullptr; }, kDeadline);
    }

    // The guide group's list, long enough to scroll, opened with a click on its button.
    OldServicesListPage* openGuideList(BrindleViewController* home) const
    {
        if (!home || !openGroup(home, kGuideGroup))
            return nullptr;
        return qobject_cast<OldServicesListPage*>(BrindleViewController::getInstance());
    }
    // The centre of the list's row of that title on the window, as the user sees it before the notice.
    std::optional<QPoint> rowOf(OldServicesListPage* list, const QString& title) const
    {
        for (qsizetype row = 0; row < list->services().size(); ++row) {
            if (persian(list->services().at(row)->description()) == title)
                return uncoveredCentre(list->rows().value(row));
        }
        return std::nullopt;
    }
    static QString frontTitle(OldServicesListPage* list)
    {
        Portlet2* page = topPage(list->view());
        return page ? persian(page->title()) : QString();
    }

    // The launch check's list waits at the gate while the resident types in
    // the sign-up screen's field; the notice comes over it.
    Scene noticeOverTheSignUpField()
    {
        Scene scene;
        if (!launchHolding(kListLine, false) || !typeAbInto(signUpField()))
            return scene;
        scene.field = signUpField();
        scene.message = kNotice;
        scene.bring = [this] { return letTheListThrough(kNotice); };
        return scene;
    }
    // The same, with the Documents folder taken over by another copy while
    // the list waits: the list's comparison with the store finds it so.
    Scene anotherCopyOverTheSignUpField()
    {
        Scene scene = noticeOverTheSignUpField();
        scene.message = BrindleAppDelegate::kAnotherCopyRunsMessage;
        scene.bring = [this] { return takeTheFolderOver() && letTheListThrough(BrindleAppDelegate::kAnotherCopyRunsMessage); };
        return scene;
    }
    // The resident installs the parks from the notice's catalogue; the
    // groups list waits at the gate while the install's message stands,
    // and is dropped there.
    Scene groupNotReceivedOverTheInstallsMessage()
    {
        Scene scene;
        if (!launchHolding(kGroupsLine, true) || !QTest::qWaitFor([&] { return alertSaying(kNotice); }, kDeadline)
            || !tapOnceItTakesTaps(kNotice, 1))
            return scene;
        NewServices* catalogue = waitForScreen<NewServices>();
        if (!catalogue || !QTest::qWaitFor([&] { return !catalogue->rows().isEmpty(); }, kDeadline))
            return scene;
        const qsizetype parks = std::find_if(catalogue->rows().begin(), catalogue->rows().end(),
            [](const QString& row) { return persian(row).contains(QStringLiteral("پارک‌های شهر")); }) - catalogue->rows().begin();
        tapRow(catalogue, int(parks));
        if (!QTest::qWaitFor([&] { return alertSaying(kInstalled) && relay->received(kGroupsLine) == 1; }, kDeadline))
            return scene;
        scene.message = NewServices::kGroupNotReceived;
        scene.bring = [this] { return dropAtTheGate(NewServices::kGroupNotReceived); };
        return scene;
    }
    // The resident sends away the launch's notice, opens the service, sends
    // its request, closes the message that took its box down and types in
    // the field; the request waits at the gate and is dropped there. The
    // message answers the tap just made: it has the keyboard at once, and
    // Return closes it.
    Scene lateFailureOverTheServicesField()
    {
        Scene scene;
        writeService(kLateService, kLateWorkflow.arg(relay->address(), kSent), kLatePages.arg(kLateTitle));
        BrindleViewController* home = launchHolding(kLateLine, true);
        storeService(kLateService, kGuideGroup, kLateTitle, kLateService);
        if (!QTest::qWaitFor([&] { return alertSaying(kNotice); }, kDeadline) || !tapOnceItTakesTaps(kNotice, 0)
            || !openGuideList(home) || !openListRow(kLateTitle) || !showing(kLateTitle) || !tapToolbar(front(), 1)
            || !QTest::qWaitFor([&] { return alertSaying(kSent) && relay->received(kLateLine) == 1; }, kDeadline))
            return scene;
        pressOnWindow(Qt::Key_Return);
        if (alertSaying(kSent))
            return scene;
        auto* form = dynamic_cast<NorvikFormPage*>(front());
        auto* note = form ? qobject_cast<TextField*>(form->formElement(QStringLiteral("note"))) : nullptr;
        if (!note || !typeAbInto(note->lineEdit()))
            return scene;
        scene.field = note->lineEdit();
        scene.message = NorvikRequestSender::kUnreachableMessage;
        scene.bring = [this] { return dropAtTheGate(NorvikRequestSender::kUnreachableMessage); };
        return scene;
    }

    // The shipped list of services ends short: the launch says so as the
    // window comes, whatever the resident is clicking there then.
    Scene brokenListAsTheWindowComes()
    {
        Scene scene;
        prepareLaunch(kListLine, true);
        writeResource(QStringLiteral("d.bin"), QByteArray("\0\0\0\5", 4));
        scene.message = kBrokenList;
        scene.bring = [this] { return launch() && alertSaying(kBrokenList); };
        return scene;
    }

    // Another copy's lock on a new lock file where the folder's was.
    bool takeTheFolderOver()
    {
        const QString path = QDir(documents()).filePath(DocumentsFolderLock::kFileName);
        QFile::remove(path);
        folderLock = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        return folderLock >= 0 && ::flock(folderLock, LOCK_EX | LOCK_NB) == 0;
    }
    void letTheFolderGo()
    {
        if (folderLock >= 0)
            ::close(folderLock);
        folderLock = -1;
    }

    QTemporaryDir serverState;
    std::unique_ptr<PortalServer> server;
    std::unique_ptr<HoldingRelay> relay;
    int doubleClickInterval = 0;
    int folderLock = -1;
};

} // namespace

// Each message comes just as the resident taps or types: the resident never
// saw it, and the input reaches what it was aimed at. A row of a list tapped
// as the notice comes, or held down while it comes, opens its service. Keys
// typed into a field as a message comes, Space, Escape and Return among them,
// reach the field; keys meant for the install's message, which the group's
// message hides as it comes, reach nothing. A tap on the message's own button
// as it comes passes through it. The message stands over all of it for the
// resident to read.
TEST_F(UnbiddenAlertsTest, InputMadeAsAMessageComesOfItsOwnReachesWhatItWasAimedAt)
{
    enum class NoticeComes { BeforeThePress, WhileTheRowIsHeld };
    for (const NoticeComes when : { NoticeComes::BeforeThePress, NoticeComes::WhileTheRowIsHeld }) {
        SCOPED_TRACE(when == NoticeComes::BeforeThePress ? "the notice, before the press" : "the notice, while the row is held");
        OldServicesListPage* list = openGuideList(launchHolding(kListLine, true));
        ASSERT_TRUE(list);
        const std::optional<QPoint> row = rowOf(list, kCityGuide);
        ASSERT_TRUE(row);
        ASSERT_EQ(visibleAlertCount(), 0);
        const int apart = holdTheWait();
        if (when == NoticeComes::BeforeThePress) {
            ASSERT_TRUE(letTheListThrough(kNotice));
            clickWindowAt(*row, apart);
        } else {
            pressWindowAt(*row, apart);
            ASSERT_TRUE(letTheListThrough(kNotice));
            releaseWindowAt(*row, 80);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return frontTitle(list) == kCityGuide; }, kComesWithinMs))
            << "in front: " << frontTitle(list).toStdString();
        EXPECT_TRUE(alertSaying(kNotice)) << "the notice waits for the user";
        if (when == NoticeComes::BeforeThePress)
            savePng(window.get(), "notice-over-a-tapped-row.png");
    }

    const struct {
        const char* name;
        std::function<Scene()> arrange;
    } messages[] = {
        { "the notice", [this] { return noticeOverTheSignUpField(); } },
        { "another copy holds the folder", [this] { return anotherCopyOverTheSignUpField(); } },
        { "the group was not received", [this] { return groupNotReceivedOverTheInstallsMessage(); } },
        { "a request fails once a message took its box down", [this] { return lateFailureOverTheServicesField(); } },
        // The last: the shipped list stays broken.
        { "the launch finds the shipped list broken", [this] { return brokenListAsTheWindowComes(); } },
    };
    for (const auto& m : messages) {
        SCOPED_TRACE(m.name);
        const Scene scene = m.arrange();
        ASSERT_TRUE(scene.bring) << "alerts: " << alertMessages().join(" | ").toStdString();
        const int apart = holdTheWait();
        std::optional<KeyRecorder> recorder;
        if (scene.field)
            recorder.emplace(scene.field);
        ASSERT_TRUE(scene.bring());
        if (&m == &messages[0])
            savePng(window.get(), "notice-over-the-sign-up-field.png");

        typeOnWindow(QStringLiteral("cd"));
        for (const Qt::Key key : { Qt::Key_Space, Qt::Key_Escape, Qt::Key_Return })
            pressOnWindow(key);
        EXPECT_TRUE(alertSaying(scene.message)) << "keys closed the message";
        if (scene.field) {
            EXPECT_EQ(recorder->keys, (QList<int> { Qt::Key_C, Qt::Key_D, Qt::Key_Space, Qt::Key_Escape, Qt::Key_Return }));
            EXPECT_EQ(scene.field->text(), QStringLiteral("abcd "));
        }

        clickWindowAt(buttonOf(scene.message), apart);
        EXPECT_TRUE(alertSaying(scene.message)) << "a tap closed the message";
    }
}

// As the notice comes, a tap on its "انصراف" passes through it: the notice
// stays. Once it has stood in sight, it is the user's as any alert is: a tap
// on the list beneath it reaches no row, its "انصراف" sends it away, and the
// list is the user's again.
TEST_F(UnbiddenAlertsTest, TheCatalogueNoticeTakesTapsOnceItHasStoodInSight)
{
    ASSERT_TRUE(openGuideList(launchHolding(kListLine, true)));
    const int held = holdTheWait();
    ASSERT_TRUE(letTheListThrough(kNotice));
    clickWindowAt(buttonOf(kNotice), held);
    EXPECT_TRUE(alertSaying(kNotice)) << "the notice took a tap before it had stood in sight";

    OldServicesListPage* list = openGuideList(launchHolding(kListLine, true));
    ASSERT_TRUE(list);
    const std::optional<QPoint> row = rowOf(list, kCityGuide);
    ASSERT_TRUE(row);
    ASSERT_TRUE(letTheListThrough(kNotice));
    AlertView* shown = alertSaying(kNotice);
    QPushButton* cancel = shown->buttonAtIndex(0);
    ASSERT_TRUE(cancel);
    ASSERT_TRUE(QTest::qWaitFor([&] { return uncoveredCentre(cancel).has_value(); }, kComesWithinMs))
        << "the notice's buttons come within reach";
    const int apart = 2 * QGuiApplication::styleHints()->mouseDoubleClickInterval();

    clickWindowAt(*row, apart);
    EXPECT_EQ(topPage(list->view()), nullptr) << "a tap on the notice reached the row beneath";
    ASSERT_EQ(alertSaying(kNotice), shown);

    ASSERT_TRUE(clickOnScreen(cancel));
    EXPECT_TRUE(QTest::qWaitFor([] { return alertSaying(kNotice) == nullptr; }, kComesWithinMs));
    clickWindowAt(*row, apart);
    EXPECT_TRUE(QTest::qWaitFor([&] { return frontTitle(list) == kCityGuide; }, kComesWithinMs));
}

// Once the notice has stood in sight over the field the user types in, the
// keys still go to the field until the user turns to the notice, by Tab or
// a click on it; its keys are then any alert's: Return or Space presses
// the button that has the keyboard, Escape sends the notice away, and Tab
// goes on to its "تایید", which opens the catalogue.
TEST_F(UnbiddenAlertsTest, TheKeysGoToTheFieldUntilTheUserTurnsToTheNotice)
{
    ASSERT_TRUE(launchHolding(kListLine, false));
    QLineEdit* field = signUpField();
    ASSERT_TRUE(typeAbInto(field));
    ASSERT_TRUE(letTheListThrough(kNotice));
    const struct {
        const char* name;
        std::function<void(AlertView*)> turn;
        QList<Qt::Key> keys;
        bool opensTheCatalogue;
    } cases[] = {
        { "Tab, then Return", [this](AlertView*) { pressOnWindow(Qt::Key_Tab); }, { Qt::Key_Return }, false },
        { "a click on its text, then Space",
            [this](AlertView* notice) { clickWindowAt(notice->textView()->mapTo(window.get(), QPoint(4, 4)), 1000); },
            { Qt::Key_Space }, false },
        { "Tab, then Escape", [this](AlertView*) { pressOnWindow(Qt::Key_Tab); }, { Qt::Key_Escape }, false },
        // The last: the catalogue covers the field.
        { "Tab twice, then Return", [this](AlertView*) { pressOnWindow(Qt::Key_Tab); }, { Qt::Key_Tab, Qt::Key_Return }, true },
    };
    QString typed = QStringLiteral("ab");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The user goes back to the end of the field, and a notice comes again.
        if (&c != &cases[0]) {
            ASSERT_TRUE(clickOnScreen(field));
            pressOnWindow(Qt::Key_End);
            ZeltoNotificationManager::createUpdateNotification(kNotice);
        }
        AlertView* notice = alertSaying(kNotice);
        ASSERT_TRUE(notice);
        ASSERT_TRUE(QTest::qWaitFor([&] { return uncoveredCentre(notice->buttonAtIndex(0)).has_value(); }, kDeadline));

        typeOnWindow(QStringLiteral("x"));
        pressOnWindow(Qt::Key_Return);
        typed += QStringLiteral("x");
        EXPECT_EQ(field->text(), typed) << "the notice took the keyboard from the field";
        ASSERT_EQ(alertSaying(kNotice), notice) << "a key meant for the field reached the notice";
        c.turn(notice);
        EXPECT_TRUE(notice->isAncestorOf(QApplication::focusWidget())) << "the user turned to the notice";
        for (const Qt::Key key : c.keys)
            pressOnWindow(key);
        EXPECT_TRUE(QTest::qWaitFor([] { return alertSaying(kNotice) == nullptr; }, kDeadline));
        EXPECT_EQ(field->text(), typed);
        EXPECT_EQ(!shown<NewServices>().isEmpty(), c.opensTheCatalogue);
    }
}
