// Every screen of the sample build, as a Persian reader sees it: each is
// reached the way a user reaches it (a launch, taps on group buttons, rows and
// toolbar buttons, typing), drawn to build/screens/<name>.png, and checked:
// no text needs more room than its frame gives, no control lies where no
// finger or scroll reaches it, nothing on a home screen covers anything else,
// no text shows a Latin word (a web address or a file path may), the Arabic
// yeh and kaf of the services' texts draw as the Persian letters and the home
// dates in Persian digits. Every alert the sample build can raise is drawn
// over the screen that raises it.
//
// A screen is one row of kScreens: a name, the device, and the steps that
// bring it up. A later screen (the map, the calendar, a player) is one more row.
#include "AppCopy.h"
#include "PortalFixture.h"
#include "ScreenInspector.h"

#include "content/ContentListScreen.h"
#include "content/ContentScreen.h"
#include "engine/NorvikRequestSender.h"
#include "foundation/Clock.h"
#include "foundation/DatabaseHelper.h"
#include "foundation/StoreConnection.h"
#include "foundation/Menu.h"
#include "foundation/MobileSettings.h"
#include "foundation/ZeltoUtils.h"
#include "pages/GalleryTableCell.h"
#include "pages/NorvikFormPage.h"
#include "pages/NorvikGalleryPage.h"
#include "pages/NorvikListviewPage.h"
#include "pages/NorvikMenuPage.h"
#include "pages/NorvikTreeviewPage.h"
#include "pages/Portlet2.h"
#include "pages/UITableView.h"
#include "pages/UITableViewCell.h"
#include "platform/AlertView.h"
#include "platform/MessageComposeViewController.h"
#include "platform/PersianFonts.h"
#include "platform/TextField.h"
#include "platform/UIActivityIndicatorView.h"
#include "platform/UIButton.h"
#include "platform/UIScrollView.h"
#include "platform/UITextView.h"
#include "portal/BrindleViewController.h"
#include "portal/CaledarPageViewController.h"
#include "portal/CaptchaPageViewController.h"
#include "portal/MobileServiceRunner.h"
#include "portal/NewServices.h"
#include "portal/OldServicesListPage.h"
#include "portal/ZeltoMembership.h"
#include "server/PortalServer.h"
#include "support/LoopbackHttpServer.h"
#include "support/StoreLockHolder.h"
#include "support/UnwritableFolder.h"
#include "support/Waits.h"

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QPushButton>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <functional>

namespace {

constexpr int kDeadline = kComesWithinMs;

class ScreensTest;

enum class Device { Phone, Tablet };

struct Screen {
    const char* name;
    Device device;
    // Brings the screen up on a launched portal; false (with a failure) when it never comes.
    std::function<bool(ScreensTest&)> open;
    // Whether the screen shows the sample services' own texts (their yeh and kaf are checked).
    bool serviceTexts = true;
    // Whether the screen is an alert; any other screen shows none.
    bool alert = false;
};

class ScreensTest : public PortalFixture, public ::testing::WithParamInterface<Screen> {
public:
    // --- steps a screen's row uses ---

    bool signedUpLaunch(int menuType = Menu::MENU_TYPE_DOWN)
    {
        if (menuType != Menu::MENU_TYPE_DOWN)
            setMenuType(menuType);
        signUpInStore();
        home = launch(GetParam().device == Device::Tablet);
        return home != nullptr;
    }

    bool signedOutLaunch()
    {
        home = launch(GetParam().device == Device::Tablet);
        return home != nullptr;
    }

    // A launch whose shipped store is missing, so that none can be copied into Documents.
    bool launchWithoutShippedStore()
    {
        removeResource(QStringLiteral("portalDB.sqlite"));
        return signedOutLaunch();
    }

    // A launch on an empty Documents folder that takes no file: no store can be put there.
    bool launchOnUnwritableDocuments()
    {
        lockedFolder = std::make_unique<UnwritableFolder>(documents());
        if (!lockedFolder->isUnwritable())
            return cannotHappenHere("the Documents folder cannot be made unwritable here");
        return signedOutLaunch();
    }

    // A signed-up user's second launch, on a store that has taken no write
    // since the first, because its folder takes no file or because the file
    // itself is write-protected.
    enum class Refuses { Folder, File };
    bool launchOnReadOnlyStore(Refuses refuses)
    {
        if (!signedUpLaunch())
            return false;
        // The first launch quits: its log and the log's index go with it.
        resetProcessState();
        StoreConnection::close();
        bool unwritable = false;
        if (refuses == Refuses::Folder) {
            lockedFolder = std::make_unique<UnwritableFolder>(documents());
            unwritable = lockedFolder->isUnwritable();
        } else {
            lockedFile = std::make_unique<UnwritableFile>(documents() + QStringLiteral("/portalDB.sqlite"));
            unwritable = lockedFile->isUnwritable();
        }
        if (!unwritable)
            return cannotHappenHere("the store cannot be made unwritable here");
        home = launch(GetParam().device == Device::Tablet);
        return home != nullptr;
    }

    // A launch on a store file that cannot be read.
    bool launchOnUnreadableStore()
    {
        QFile store(documents() + QStringLiteral("/portalDB.sqlite"));
        if (!store.open(QIODevice::WriteOnly) || store.write(QByteArray(8192, '\x5a')) != 8192)
            return false;
        store.close();
        return signedOutLaunch();
    }

    // A launch on a Documents folder that another copy of the app (the real
    // program, running) holds.
    bool launchBesideAnotherCopy()
    {
        otherCopy = std::make_unique<AppCopy>(documents(), resources());
        const bool holds = QTest::qWaitFor([&] { return otherCopy->holdsTheStoreOpen(); }, kDeadline);
        EXPECT_TRUE(holds) << "the other copy did not open its store: " << otherCopy->said().toStdString();
        return holds && launch(GetParam().device == Device::Tablet) == nullptr;
    }

    // The user closes the alert on top with a real click on its button.
    bool closeAlert()
    {
        AlertView* alert = AlertView::visibleAlerts().value(0);
        return alert && alert->numberOfButtons() > 0 && clickOnceUncovered(alert->buttonAtIndex(0))
            && QTest::qWaitFor([] { return AlertView::visibleAlerts().isEmpty(); }, kDeadline);
    }

    // A row whose screen this machine cannot bring about is skipped, not failed.
    bool cannotHappenHere(const char* why)
    {
        skipped = QString::fromLatin1(why);
        return false;
    }

    // A real click on the group's button, after scrolling the strip to it.
    bool openGroup(int group)
    {
        UIButton* button = home->groupItemButtons().value(group - 1);
        if (!button)
            return false;
        UIScrollView* strip = home->scrollViewDesk();
        strip->setContentOffset(QPointF(button->frame().center().x() - strip->width() / 2.0, 0));
        return clickOnScreen(button);
    }

    // A real click on the row of the group's list screen.
    bool openListRow(int row)
    {
        auto* list = qobject_cast<OldServicesListPage*>(BrindleViewController::getInstance());
        QWidget* cell = list ? list->rows().value(row) : nullptr;
        if (!cell)
            return false;
        list->scvMain()->setContentOffset(QPointF(0, cell->y()));
        return clickOnScreen(cell);
    }

    bool runService(int id)
    {
        running = DatabaseHelper().getServiceItem(id);
        return running && MobileServiceRunner::showService(running);
    }

    // The engine page on top of the window: the one a finger touches in its content.
    Portlet2* frontPage() const
    {
        QWidget* hit = window->childAt(QPoint(window->width() / 2, window->height() / 2));
        for (QWidget* w = hit; w; w = w->parentWidget()) {
            const auto pages = w->findChildren<Portlet2*>(QString(), Qt::FindDirectChildrenOnly);
            if (!pages.isEmpty())
                return pages.first();
        }
        return nullptr;
    }

    bool pageShowing(const QString& caption)
    {
        const bool shown = QTest::qWaitFor([&] {
            Portlet2* page = frontPage();
            return page && persian(page->title()) == persian(caption);
        }, kDeadline);
        Portlet2* page = frontPage();
        EXPECT_TRUE(shown) << "waiting for " << caption.toStdString() << "; in front: "
                           << (page ? page->title().toStdString() : std::string("no page"))
                           << "; alerts: " << alertMessages().join(" | ").toStdString();
        return shown;
    }

    bool tap(int commandId) { return tapToolbar(frontPage(), commandId); }

    static UITableView* tableOf(Portlet2* page)
    {
        if (auto* list = dynamic_cast<NorvikListviewPage*>(page))
            return list->tv();
        if (auto* menu = dynamic_cast<NorvikMenuPage*>(page))
            return menu->tv();
        if (auto* tree = dynamic_cast<NorvikTreeviewPage*>(page))
            return tree->tv();
        return nullptr;
    }

    bool tapRow(int row)
    {
        UITableView* table = tableOf(frontPage());
        if (!table)
            return false;
        table->scrollToRow(row);
        UITableViewCell* cell = table->cellForRowAtIndexPath(row);
        if (!cell)
            return false;
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
        return true;
    }

    bool tapGalleryPicture(int index, int columns)
    {
        auto* gallery = dynamic_cast<NorvikGalleryPage*>(frontPage());
        if (!gallery)
            return false;
        const int w = GalleryTableCell::columnWidth(columns);
        const int row = index / columns;
        const int column = index % columns;
        QTest::mouseClick(gallery->tv(), Qt::LeftButton, {},
            QPoint(column * w + w / 2, int(gallery->tv()->rectForRow(row).top() + 30)));
        return true;
    }

    // Types into the form field of that name, as a user would.
    bool type(const QString& name, const QString& text)
    {
        auto* form = dynamic_cast<NorvikFormPage*>(frontPage());
        QWidget* element = form ? form->formElement(name) : nullptr;
        QLineEdit* edit = element ? element->findChild<QLineEdit*>() : nullptr;
        if (!edit)
            return false;
        edit->clear();
        QTest::keyClicks(edit, text);
        return true;
    }

    // The front page changed from the one of that caption.
    bool pageLeft(const QString& caption)
    {
        return QTest::qWaitFor([&] { return frontPage() && persian(frontPage()->title()) != persian(caption); }, kDeadline);
    }

    // A real click on the home screen's calendar control.
    bool openCalendarPage() { return clickOnScreen(home->calendarButton()); }

    bool membershipShowing()
    {
        return !home->findChildren<ZeltoMembership*>().isEmpty();
    }

    bool sendSignUpMessage()
    {
        const auto screens = home->findChildren<ZeltoMembership*>();
        if (screens.isEmpty())
            return false;
        screens.first()->sendSMS();
        return QTest::qWaitFor([] { return !MessageComposeViewController::visibleComposers().isEmpty(); }, kDeadline);
    }

    bool alertShowing()
    {
        return QTest::qWaitFor([] { return !AlertView::visibleAlerts().isEmpty(); }, kDeadline);
    }

    // The alert of that message is up, and no wait or progress box beside it.
    bool alertShowing(const QString& message)
    {
        return QTest::qWaitFor([&] {
            return alertMessages().contains(message) && !ZeltoUtils::boxesShownOrDue();
        }, kDeadline);
    }

    // Types a reply into the sign-up screen's field, key by key, and confirms it with a real click.
    bool confirmSignUpReply(const QString& reply)
    {
        const auto screens = home->findChildren<ZeltoMembership*>();
        if (screens.isEmpty())
            return false;
        for (const QChar unit : reply)
            QTest::sendKeyEvent(QTest::Click, screens.first()->text()->lineEdit(), Qt::Key_unknown, QString(unit), Qt::NoModifier);
        return clickOnScreen(screens.first()->confirmButton());
    }

    // Types a code other than the captcha's into the captcha screen and sends it with a real click.
    bool answerCaptchaWrongly()
    {
        PortalViewController* host = BrindleViewController::getInstance();
        const auto screens = host ? host->findChildren<CaptchaPageViewController*>() : QList<CaptchaPageViewController*>();
        if (screens.isEmpty())
            return false;
        const auto captcha = server->store().captcha(screens.first()->captchaKey());
        if (!captcha)
            return false;
        QString wrong = captcha->answer;
        for (QChar& digit : wrong)
            digit = QChar(u'0' + (digit.unicode() - u'0' + 1) % 10);
        QTest::keyClicks(screens.first()->captchaText()->lineEdit(), wrong);
        return clickOnScreen(screens.first()->verifyButton());
    }

    // The sample portal server on a free port, with the sample services and
    // the catalogue address pointed at it (the shipped ones name port 8734).
    bool serveSamplePortal()
    {
        if (!serverState.isValid())
            return false;
        server = std::make_unique<PortalServer>(serverState.path(), PortalServer::defaultContentFolder());
        const quint16 port = server->listen(0);
        if (port == 0)
            return false;
        const QString address = QStringLiteral("127.0.0.1:%1").arg(port);
        writeSettings([&](QJsonObject& s) {
            s.insert("defURL", QStringLiteral("http://%1/Systems/ServiceList.aspx").arg(address));
        });
        pointSampleServicesAt(address);
        return true;
    }

    // A portal server that takes its time: the catalogue finds nothing new
    // at once, and the web service's answer (its headers, then nothing more)
    // is held back, so the box that covers the call stays up. A call made
    // without a token is told at once that it needs one, when `tokenFirst`:
    // the client then turns the wait box while it asks for a captcha.
    bool serveSlowPortal(bool tokenFirst)
    {
        slowServer = std::make_unique<LoopbackHttpServer>();
        if (!slowServer->isListening())
            return false;
        slowServer->setHandler([tokenFirst](const LoopbackHttpServer::Request& request) {
            if (request.path() == "/Systems/ServiceList.aspx")
                return LoopbackHttpServer::Response::text("<Services/>", 200, "text/xml");
            if (tokenFirst && !request.body.contains("GetCaptcha")) {
                return LoopbackHttpServer::Response::text(
                    QStringLiteral("<soap:Envelope><soap:Body><Response><ErrorMessage>نیاز به ارسال توکن می باشد."
                                   "</ErrorMessage></Response></soap:Body></soap:Envelope>")
                        .toUtf8(),
                    200, "text/xml; charset=utf-8");
            }
            LoopbackHttpServer::Response held = LoopbackHttpServer::Response::text("<soap:Envelope/>", 200, "text/xml");
            held.holdAfter = 0;
            return held;
        });
        writeSettings([&](QJsonObject& s) { s.insert("defURL", slowServer->url(QStringLiteral("/Systems/ServiceList.aspx"))); });
        pointSampleServicesAt(QUrl(slowServer->url()).authority());
        return true;
    }

    // The sample catalogue's new service, from a server whose groups list is
    // unavailable: an install of it cannot have its group.
    bool serveCatalogueWithoutGroups()
    {
        catalogue = std::make_unique<ServiceCatalogue>(PortalServer::defaultDataFolder());
        groupsDown = std::make_unique<LoopbackHttpServer>();
        if (!groupsDown->isListening())
            return false;
        const ServiceCatalogue* parts = catalogue.get();
        groupsDown->setHandler([parts](const LoopbackHttpServer::Request& request) {
            using Response = LoopbackHttpServer::Response;
            if (request.path() != ServiceCatalogue::kListPath)
                return Response::text("<html><body>Service Unavailable</body></html>", 503, "text/html");
            if (request.query().isEmpty()) {
                return Response::text(QStringLiteral("<Services><Service><id>2001</id><version>1.0</version>"
                                                     "<runningKernel>3</runningKernel><description>پارک‌های شهر"
                                                     "</description></Service></Services>").toUtf8(), 200, "text/xml");
            }
            const QUrlQuery query(QString::fromLatin1(request.query()));
            const int contentType = query.queryItemValue(QStringLiteral("contentType")).toInt();
            const std::optional<QByteArray> part = parts->part(contentType, query.queryItemValue(QStringLiteral("id")).toInt());
            if (!part)
                return Response::text("invalid", 404);
            return contentType == 0 ? Response::text(*part, 200, "text/xml") : Response::bytes(*part, "application/octet-stream");
        });
        writeSettings([&](QJsonObject& s) { s.insert("defURL", groupsDown->url(QStringLiteral("/Systems/ServiceList.aspx"))); });
        return true;
    }

    // The launch's own request (the catalogue check) has been made and is
    // over: a request that fails closes every box, so a box opened before
    // the check ends could be closed by it.
    bool launchRequestsOver()
    {
        const bool asked = slowServer->waitForRequests(1);
        EXPECT_TRUE(asked) << "the launch did not ask the catalogue";
        return asked && waitForHiddenChecks() && AlertView::visibleAlerts().isEmpty();
    }

    // The user asks for a bill on the online services; the last call waits on the slow server.
    bool askForABill(int calls)
    {
        return runService(1018) && pageShowing("خدمات برخط شهروندی") && tapRow(0) && pageShowing("استعلام قبض")
            && type("billId", "1111111111") && tap(1) && slowServer->waitForRequests(1 + calls);
    }

    static bool boxShowing(AlertView* (*box)())
    {
        return QTest::qWaitFor([box] { return box() && box()->isVisible(); }, kDeadline);
    }

    // The wait box, with its large white spinner, is up under the progress
    // box, and only the progress box is seen.
    static bool waitBoxUnderTheProgressBox()
    {
        if (!boxShowing(&ZeltoUtils::waitBox) || !boxShowing(&ZeltoUtils::progressBox))
            return false;
        auto* spinner = ZeltoUtils::waitBox()->findChild<UIActivityIndicatorView*>();
        EXPECT_TRUE(spinner && spinner->activityIndicatorViewStyle() == UIActivityIndicatorView::Style::WhiteLarge)
            << "the wait box holds no large white spinner";
        EXPECT_FALSE(ZeltoUtils::waitBox()->box()->isVisible()) << "the wait box is seen under the progress box";
        EXPECT_TRUE(ZeltoUtils::progressBox()->box()->isVisible());
        return spinner && !ZeltoUtils::waitBox()->box()->isVisible() && ZeltoUtils::progressBox()->box()->isVisible();
    }

    // The catalogue screen the update notice opened, with its rows listed.
    NewServices* catalogueShowing()
    {
        NewServices* screen = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            for (NewServices* shown : window->findChildren<NewServices*>()) {
                if (shown->view()->isVisible() && !shown->rows().isEmpty())
                    screen = shown;
            }
            return screen != nullptr;
        }, kDeadline);
        EXPECT_TRUE(shown) << "the catalogue did not list the server's services";
        return screen;
    }

    // A real click on the catalogue's row of a new service (a title that has that text).
    bool installFromCatalogue(NewServices* screen, const QString& title)
    {
        const qsizetype row = std::find_if(screen->rows().begin(), screen->rows().end(),
                                  [&](const QString& text) { return persian(text).contains(title); })
            - screen->rows().begin();
        if (row == screen->rows().size())
            return false;
        screen->table()->scrollToRow(int(row));
        return clickOnScreen(screen->table()->cellForRowAtIndexPath(int(row)));
    }

    // The server's catalogue has news for the launch: its notice comes up,
    // and the user taps it away ("later") with a real click.
    bool dismissUpdateNotice()
    {
        return tapUpdateNotice(0) && QTest::qWaitFor([] { return AlertView::visibleAlerts().isEmpty(); }, kDeadline);
    }

    // The user taps the notice's "تایید", which opens the catalogue.
    bool acceptUpdateNotice()
    {
        return tapUpdateNotice(1);
    }

    // A real click on a button of the notice, once the notice has stood in
    // sight long enough to take it.
    bool tapUpdateNotice(int index)
    {
        if (!alertShowing())
            return false;
        return clickOnceUncovered(AlertView::visibleAlerts().constFirst()->buttonAtIndex(index));
    }

    bool captchaShowing()
    {
        return QTest::qWaitFor([] {
            PortalViewController* host = BrindleViewController::getInstance();
            return host && !host->findChildren<CaptchaPageViewController*>().isEmpty();
        }, kDeadline);
    }

    // A screen of built-in content (a book, the guide, the prayer page) on top of the window.
    bool contentShowing(const char* className)
    {
        // Content screens belong to the view they were shown over, or to the page host that opened them.
        return QTest::qWaitFor([&] {
            const QList<QObject*> objects = window->findChildren<QObject*>() + home->findChildren<QObject*>();
            return std::any_of(objects.begin(), objects.end(), [&](QObject* o) { return o->inherits(className); });
        }, kDeadline);
    }

    // Lets pending layout, timers of a few hundred milliseconds and web pages settle.
    void settle()
    {
        QTest::qWait(700);
    }

    // A call still held by the slow server is cancelled as its user would,
    // with the box's button, so that it ends within this test. A store made
    // unwritable is let go before its folder is made writable again.
    void TearDown() override
    {
        StoreConnection::close();
        if (slowServer) {
            for (AlertView* box : { ZeltoUtils::waitBox(), ZeltoUtils::progressBox() }) {
                if (box && box->isVisible() && box->buttonAtIndex(0))
                    clickOnceUncovered(box->buttonAtIndex(0));
            }
            EXPECT_TRUE(QTest::qWaitFor([&] { return slowServer->heldBodyCount() == 0; }, kDeadline));
        }
        PortalFixture::TearDown();
    }

    BrindleViewController* home = nullptr;
    // The service a row runs, held as the list that runs it would hold it.
    MobileServiceItemPtr running;
    QTemporaryDir serverState;
    std::unique_ptr<PortalServer> server;
    std::unique_ptr<LoopbackHttpServer> slowServer;
    std::unique_ptr<ServiceCatalogue> catalogue;
    std::unique_ptr<LoopbackHttpServer> groupsDown;
    std::unique_ptr<UnwritableFolder> lockedFolder;
    std::unique_ptr<UnwritableFile> lockedFile;
    std::unique_ptr<AppCopy> otherCopy;
    QString skipped;
};

QString screensFolder()
{
    return QStringLiteral(BRINDLE_SAMPLE_DIR "/../screens");
}

const Screen kScreens[] = {
    // Home screens.
    {"home-phone", Device::Phone, [](ScreensTest& t) { return t.signedUpLaunch(); }, false},
    {"home-tablet", Device::Tablet, [](ScreensTest& t) { return t.signedUpLaunch(); }, false},
    {"home-library-phone", Device::Phone, [](ScreensTest& t) { return t.signedUpLaunch(Menu::MENU_TYPE_LIBRARY); }, false},
    {"home-library-tablet", Device::Tablet, [](ScreensTest& t) { return t.signedUpLaunch(Menu::MENU_TYPE_LIBRARY); }, false},
    // The sign-up screen, its composer, and an alert.
    {"signup", Device::Phone, [](ScreensTest& t) { return t.signedOutLaunch() && t.membershipShowing(); }, false},
    {"signup-composer", Device::Phone, [](ScreensTest& t) { return t.signedOutLaunch() && t.sendSignUpMessage(); }, false},
    {"alert", Device::Phone,
        [](ScreensTest& t) {
            if (!t.signedUpLaunch())
                return false;
            ZeltoUtils::showMessageDialog(QStringLiteral("فهرست سرویس‌های برنامه خراب است."));
            return t.alertShowing();
        },
        false, true},
    // A reply with no mobile number in it: the warning runs to two lines.
    {"alert-signup-reply", Device::Phone,
        [](ScreensTest& t) {
            return t.signedOutLaunch() && t.membershipShowing() && t.confirmSignUpReply(QStringLiteral("کد فعال‌سازی"))
                && t.alertShowing(QStringLiteral(
                    "در پاسخ واردشده شماره تلفن همراه پیدا نشد. لطفا متن کامل پیامک پاسخ را وارد نمایید."));
        },
        false, true},
    // A sign-up whose row the store does not take.
    {"alert-activation-failed", Device::Phone,
        [](ScreensTest& t) {
            return t.signedOutLaunch() && t.membershipShowing() && StoreConnection::get().exec("DROP TABLE settings")
                && t.confirmSignUpReply(QStringLiteral("۰۹۱۳۱۲۳۴۵۶۷"))
                && t.alertShowing(DatabaseHelper::kActivationFailedMessage);
        },
        false, true},
    {"alert-store-not-copied", Device::Phone,
        [](ScreensTest& t) { return t.launchWithoutShippedStore() && t.alertShowing(DatabaseHelper::kCopyFailedMessage); },
        false, true},
    // The store and what is wrong with it: a Documents folder that takes no
    // file, where no store could be put (at the launch, and again on a
    // group's button); a store whose folder or whose file takes no write; a
    // store that cannot be read.
    {"alert-documents-unwritable", Device::Phone,
        [](ScreensTest& t) {
            return t.launchOnUnwritableDocuments() && t.alertShowing(DatabaseHelper::kDocumentsUnwritableMessage);
        },
        false, true},
    {"alert-documents-unwritable-group", Device::Phone,
        [](ScreensTest& t) {
            return t.launchOnUnwritableDocuments() && t.alertShowing(DatabaseHelper::kDocumentsUnwritableMessage)
                && t.closeAlert() && t.openGroup(1) && t.alertShowing(DatabaseHelper::kDocumentsUnwritableMessage);
        },
        false, true},
    {"alert-store-folder-read-only", Device::Phone,
        [](ScreensTest& t) {
            return t.launchOnReadOnlyStore(ScreensTest::Refuses::Folder)
                && t.alertShowing(DatabaseHelper::kStoreReadOnlyMessage);
        },
        false, true},
    {"alert-store-file-read-only", Device::Phone,
        [](ScreensTest& t) {
            return t.launchOnReadOnlyStore(ScreensTest::Refuses::File)
                && t.alertShowing(DatabaseHelper::kStoreFileReadOnlyMessage);
        },
        false, true},
    {"alert-store-unreadable", Device::Phone,
        [](ScreensTest& t) { return t.launchOnUnreadableStore() && t.alertShowing(DatabaseHelper::kStoreUnreadableMessage); },
        false, true},
    // Another copy of the app runs on the Documents folder: the launch shows nothing else.
    {"alert-another-copy-runs", Device::Phone,
        [](ScreensTest& t) {
            return t.launchBesideAnotherCopy() && t.alertShowing(BrindleAppDelegate::kAnotherCopyRunsMessage);
        },
        false, true},
    // Group lists.
    {"group-1", Device::Phone, [](ScreensTest& t) { return t.signedUpLaunch() && t.openGroup(1); }},
    {"group-2", Device::Phone, [](ScreensTest& t) { return t.signedUpLaunch() && t.openGroup(2); }},
    {"group-6", Device::Phone, [](ScreensTest& t) { return t.signedUpLaunch() && t.openGroup(6); }},
    {"group-5", Device::Phone, [](ScreensTest& t) {
         return t.signedUpLaunch() && t.openGroup(5) && t.pageShowing("رویدادهای شهر");
     }},
    {"group-6-tablet", Device::Tablet, [](ScreensTest& t) { return t.signedUpLaunch() && t.openGroup(6); }},
    // The sample services, page by page.
    {"1001-bill-form", Device::Phone, [](ScreensTest& t) {
         return t.signedUpLaunch() && t.runService(1001) && t.pageShowing("پرداخت قبوض");
     }},
    {"1001-bill-result", Device::Phone, [](ScreensTest& t) {
         return t.signedUpLaunch() && t.runService(1001) && t.pageShowing("پرداخت قبوض")
             && t.type("billId", "1234567890") && t.type("payId", "24500") && t.tap(1)
             && t.pageShowing("نتیجه پرداخت");
     }},
    {"1002-phones", Device::Phone, [](ScreensTest& t) {
         return t.signedUpLaunch() && t.runService(1002) && t.pageShowing("تلفن‌های ضروری");
     }},
    {"1002-number", Device::Phone, [](ScreensTest& t) {
         return t.signedUpLaunch() && t.runService(1002) && t.pageShowing("تلفن‌های ضروری") && t.tapRow(1)
             && t.pageShowing("شماره تماس");
     }},
    {"1022-offices", Device::Phone, [](ScreensTest& t) {
         // A kind open within an open kind: all three row looks, two levels in.
         return t.signedUpLaunch() && t.runService(1022) && t.pageShowing("ادارات شهر") && t.tapRow(0) && t.tapRow(2);
     }},
    {"1022-office", Device::Phone, [](ScreensTest& t) {
         return t.signedUpLaunch() && t.runService(1022) && t.pageShowing("ادارات شهر") && t.tapRow(0) && t.tapRow(1)
             && t.pageShowing("ساختمان مرکزی شهرداری");
     }},
    {"1003-sights", Device::Phone, [](ScreensTest& t) {
         return t.signedUpLaunch() && t.runService(1003) && t.pageShowing("جاذبه‌های گردشگری");
     }},
    {"1003-sight", Device::Phone, [](ScreensTest& t) {
         return t.signedUpLaunch() && t.runService(1003) && t.pageShowing("جاذبه‌های گردشگری") && t.tapRow(1)
             && t.pageShowing("سی و سه پل");
     }},
    {"1004-news", Device::Phone, [](ScreensTest& t) {
         return t.signedUpLaunch() && t.runService(1004) && t.pageShowing("اخبار شهری");
     }},
    {"1005-installments", Device::Phone, [](ScreensTest& t) {
         return t.signedUpLaunch() && t.runService(1005) && QTest::qWaitFor([&] { return t.frontPage(); }, kDeadline);
     }},
    {"1006-districts", Device::Phone, [](ScreensTest& t) {
         return t.signedUpLaunch() && t.runService(1006) && t.pageShowing("مناطق شهرداری") && t.tapRow(1);
     }},
    {"1006-quarter", Device::Phone, [](ScreensTest& t) {
         return t.signedUpLaunch() && t.runService(1006) && t.pageShowing("مناطق شهرداری") && t.tapRow(1)
             && t.tapRow(4) && t.tapRow(5) && t.pageShowing("چهارباغ عباسی");
     }},
    {"1007-gallery", Device::Phone, [](ScreensTest& t) {
         return t.signedUpLaunch() && t.runService(1007) && t.pageShowing("گالری دیدنی‌ها");
     }},
    {"1007-photo", Device::Phone, [](ScreensTest& t) {
         return t.signedUpLaunch() && t.runService(1007) && t.pageShowing("گالری دیدنی‌ها")
             && t.tapGalleryPicture(1, 3) && t.pageShowing("سی و سه پل");
     }},
    {"1008-buses", Device::Phone, [](ScreensTest& t) {
         return t.signedUpLaunch() && t.runService(1008) && t.pageShowing("خطوط اتوبوس");
     }},
    {"1009-history", Device::Phone, [](ScreensTest& t) {
         return t.signedUpLaunch() && t.runService(1009) && t.pageShowing("تاریخچه اصفهان");
     }},
    {"1009-river", Device::Phone, [](ScreensTest& t) {
         return t.signedUpLaunch() && t.runService(1009) && t.pageShowing("تاریخچه اصفهان") && t.tap(1)
             && t.pageLeft("تاریخچه اصفهان");
     }},
    {"1010-map", Device::Phone, [](ScreensTest& t) {
         return t.signedUpLaunch() && t.runService(1010) && t.pageShowing("نقشه شهر");
     }},
    {"1016-library", Device::Phone, [](ScreensTest& t) {
         return t.signedUpLaunch() && t.runService(1016) && t.pageShowing("کتابخانه");
     }},
    {"1017-guide", Device::Phone, [](ScreensTest& t) {
         return t.signedUpLaunch() && t.runService(1017) && t.pageShowing("راهنمای شهر");
     }},
    {"1016-book", Device::Phone, [](ScreensTest& t) {
         // The book's index, once its cover has made way for it.
         return t.signedUpLaunch() && t.runService(1016) && t.pageShowing("کتابخانه") && t.tapRow(1)
             && t.contentShowing("NahjIndex") && QTest::qWaitFor([&] {
                    QList<ContentScreen*> screens = t.home->findChildren<ContentScreen*>();
                    for (QWidget* top : QApplication::topLevelWidgets())
                        screens += top->findChildren<ContentScreen*>();
                    return std::any_of(screens.begin(), screens.end(), [](ContentScreen* screen) {
                        return screen->inherits("NahjIndex") && screen->view()->isVisible();
                    });
                }, kDeadline);
     }},
    {"1017-guide-list", Device::Phone, [](ScreensTest& t) {
         return t.signedUpLaunch() && t.runService(1017) && t.pageShowing("راهنمای شهر") && t.tapRow(0)
             && t.contentShowing("CityDBListPage");
     }},
    {"1018-online", Device::Phone, [](ScreensTest& t) {
         return t.signedUpLaunch() && t.runService(1018) && t.pageShowing("خدمات برخط شهروندی");
     }},
    {"1018-captcha", Device::Phone, [](ScreensTest& t) {
         return t.serveSamplePortal() && t.signedUpLaunch() && t.dismissUpdateNotice() && t.runService(1018) && t.pageShowing("خدمات برخط شهروندی")
             && t.tapRow(0) && t.pageShowing("استعلام قبض") && t.type("billId", "1111111111") && t.tap(1)
             && t.captchaShowing();
     }},
    {"1018-wrong-captcha", Device::Phone, [](ScreensTest& t) {
         return t.serveSamplePortal() && t.signedUpLaunch() && t.dismissUpdateNotice() && t.runService(1018) && t.pageShowing("خدمات برخط شهروندی")
             && t.tapRow(0) && t.pageShowing("استعلام قبض") && t.type("billId", "1111111111") && t.tap(1)
             && t.captchaShowing() && t.answerCaptchaWrongly()
             && t.alertShowing(QStringLiteral("کد امنیتی وارد شده درست نیست."));
     }, true, true},
    // The portal server cannot be reached (the fixture's addresses refuse).
    {"1018-no-connection", Device::Phone, [](ScreensTest& t) {
         return t.signedUpLaunch() && t.runService(1018) && t.pageShowing("خدمات برخط شهروندی")
             && t.tapRow(0) && t.pageShowing("استعلام قبض") && t.type("billId", "1111111111") && t.tap(1)
             && t.alertShowing(NorvikRequestSender::kUnreachableMessage);
     }, true, true},
    // The boxes that cover a call while it runs, once the launch's own request
    // is over. A call that needs a token opens the wait box and asks for a
    // captcha, whose call opens the progress box over it: one box is seen.
    {"token-call-boxes", Device::Phone, [](ScreensTest& t) {
         return t.serveSlowPortal(true) && t.signedUpLaunch() && t.launchRequestsOver() && t.askForABill(2)
             && t.waitBoxUnderTheProgressBox();
     }, true, true},
    {"progress-box", Device::Phone, [](ScreensTest& t) {
         return t.serveSlowPortal(false) && t.signedUpLaunch() && t.launchRequestsOver() && t.askForABill(1)
             && t.boxShowing(&ZeltoUtils::progressBox);
     }, true, true},
    // The catalogue server goes down once its list is on show: the install fails.
    {"alert-failed-install", Device::Phone, [](ScreensTest& t) {
         if (!t.serveSamplePortal() || !t.signedUpLaunch() || !t.acceptUpdateNotice())
             return false;
         NewServices* catalogue = t.catalogueShowing();
         if (!catalogue)
             return false;
         t.server.reset();
         return t.installFromCatalogue(catalogue, QStringLiteral("پارک‌های شهر"))
             && t.alertShowing(NewServices::kNoAccess);
     }, false, true},
    // Another program holds the store while an install is written: nothing is stored.
    {"alert-install-not-stored", Device::Phone, [](ScreensTest& t) {
         if (!t.serveSamplePortal() || !t.signedUpLaunch() || !t.acceptUpdateNotice())
             return false;
         NewServices* catalogue = t.catalogueShowing();
         if (!catalogue)
             return false;
         StoreLockHolder lock(QStringLiteral(BRINDLE_STORE_LOCKER_PATH), DatabaseHelper::storePath());
         return lock.isHolding() && t.installFromCatalogue(catalogue, QStringLiteral("پارک‌های شهر"))
             && t.alertShowing(NewServices::kNotStored);
     }, false, true},
    // The catalogue's groups list is unavailable after the install of a
    // service in a new group: the group could not be had.
    {"alert-group-not-received", Device::Phone, [](ScreensTest& t) {
         if (!t.serveCatalogueWithoutGroups() || !t.signedUpLaunch() || !t.acceptUpdateNotice())
             return false;
         NewServices* catalogue = t.catalogueShowing();
         return catalogue && t.installFromCatalogue(catalogue, QStringLiteral("پارک‌های شهر"))
             && t.alertShowing(NewServices::kGroupNotReceived);
     }, false, true},
    {"1019-events", Device::Phone, [](ScreensTest& t) {
         return t.signedUpLaunch() && t.runService(1019) && t.pageShowing("رویدادهای شهر") && t.tapRow(0)
             && t.pageShowing("همه رویدادها");
     }},
    {"1019-event", Device::Phone, [](ScreensTest& t) {
         return t.signedUpLaunch() && t.runService(1019) && t.pageShowing("رویدادهای شهر") && t.tapRow(0)
             && t.pageShowing("همه رویدادها") && t.tapRow(3) && t.pageShowing("گشت تاریخی محله جلفا");
     }},
    {"1019-search", Device::Phone, [](ScreensTest& t) {
         return t.signedUpLaunch() && t.runService(1019) && t.pageShowing("رویدادهای شهر") && t.tapRow(1)
             && t.pageShowing("جستجوی رویداد");
     }},
    {"1019-favourites", Device::Phone, [](ScreensTest& t) {
         return t.signedUpLaunch() && t.runService(1019) && t.pageShowing("رویدادهای شهر") && t.tapRow(0)
             && t.pageShowing("همه رویدادها") && t.tapRow(0) && t.pageShowing("کنسرت موسیقی سنتی") && t.tap(1)
             && t.pageShowing("نشان‌شده‌ها: 1، می‌روم: 0");
     }},
    {"1019-districts", Device::Phone, [](ScreensTest& t) {
         return t.signedUpLaunch() && t.runService(1019) && t.pageShowing("رویدادهای شهر") && t.tapRow(3)
             && t.pageShowing("رویدادهای هر منطقه") && t.tapRow(0);
     }},
    {"1011-venue-map", Device::Phone, [](ScreensTest& t) {
         return t.signedUpLaunch() && t.runService(1011) && t.pageShowing("نقشه میدان نقش جهان");
     }},
    {"1021-radio", Device::Phone, [](ScreensTest& t) {
         return t.signedUpLaunch() && t.runService(1021) && t.pageShowing("رادیو شهر") && t.tapRow(0);
     }},
    {"1021-stream", Device::Phone, [](ScreensTest& t) {
         return t.signedUpLaunch() && t.runService(1021) && t.pageShowing("رادیو شهر") && t.tap(3)
             && t.contentShowing("StreamingViewController");
     }},
    {"1005-month-calendar", Device::Phone, [](ScreensTest& t) {
         return t.signedUpLaunch() && t.runService(1005) && QTest::qWaitFor([&] { return t.frontPage(); }, kDeadline)
             && t.tap(3) && t.contentShowing("OrrelViewController");
     }},
    {"calendar-page", Device::Phone, [](ScreensTest& t) {
         // Nowruz, a day with several events under the page.
         Clock::setNow(QDateTime(QDate(2026, 3, 21), QTime(9, 0)));
         return t.signedUpLaunch() && t.openCalendarPage()
             && t.contentShowing("CaledarPageViewController") && QTest::qWaitFor([&] {
                    const auto pages = t.home->findChildren<CaledarPageViewController*>();
                    return pages.size() == 1 && !pages[0]->waitingIndicator()->isVisible();
                }, kDeadline);
     }, false},
    {"1020-installed-services", Device::Phone, [](ScreensTest& t) {
         return t.signedUpLaunch() && t.runService(1020) && t.pageShowing("مدیریت سرویس‌ها") && t.tapRow(2)
             && t.contentShowing("AvailableServices");
     }},
    {"prayer-times", Device::Phone, [](ScreensTest& t) {
         return t.signedUpLaunch() && t.runService(1019) && t.pageShowing("رویدادهای شهر") && t.tapRow(6)
             && t.contentShowing("OwghatPage");
     }},
};

void PrintTo(const Screen& screen, std::ostream* out)
{
    *out << screen.name;
}

std::string screenName(const ::testing::TestParamInfo<Screen>& info)
{
    std::string name = info.param.name;
    for (char& c : name) {
        if (c == '-')
            c = '_';
    }
    return name;
}

} // namespace

TEST_P(ScreensTest, DrawsWholePersianScreens)
{
    const Screen& screen = GetParam();
    const bool opened = screen.open(*this);
    if (!opened && !skipped.isEmpty())
        GTEST_SKIP() << skipped.toStdString();
    ASSERT_TRUE(opened) << "the screen " << screen.name << " did not come up";
    settle();
    const ScreenInspector inspector(window.get());
    // Waits for the web pages, so the picture shows their tables.
    const QStringList cutInTables = inspector.textsCutInWebTables();
    QDir().mkpath(screensFolder());
    const QString file = QDir(screensFolder()).filePath(QString::fromLatin1(screen.name) + QStringLiteral(".png"));
    EXPECT_TRUE(window->grab().save(file)) << file.toStdString();

    const auto none = [](const QStringList& found) { return found.join(QLatin1Char('\n')).toStdString(); };
    EXPECT_EQ(none(inspector.overflowingTexts()), "") << "texts that do not fit";
    EXPECT_EQ(none(inspector.controlsOutOfReach()), "") << "controls out of reach";
    EXPECT_EQ(none(cutInTables), "") << "texts cut in an HTML table";
    if (QString::fromLatin1(screen.name).startsWith(QLatin1String("home"))) {
        EXPECT_EQ(none(inspector.coveredDrawings()), "") << "labels or pictures that cover each other";
    }
    if (!screen.alert) {
        EXPECT_EQ(none(alertMessages()), "") << "an alert covers the screen";
    }
    EXPECT_EQ(none(inspector.textsWithLatinLetters()), "") << "Latin letters on screen";

    // What the app font does (Persian digits and letters) needs the app font.
    if (!PersianFonts::hasApplicationFont())
        GTEST_SKIP() << "the build has no app font (scripts/deps fetches it with npm); Noto draws the texts";
    if (QString::fromLatin1(screen.name).startsWith(QLatin1String("home"))) {
        for (UITextView* date : {home->tarikheShamsi(), home->tarikheGhamari(), home->tarikheMiladi(), home->azaneSobh()}) {
            ASSERT_TRUE(date->text().contains(QRegularExpression(QStringLiteral("[0-9]")))) << date->text().toStdString();
            EXPECT_TRUE(ScreenInspector::drawsPersianDigits(date->text(), date->textFont())) << date->text().toStdString();
        }
    }
    if (screen.serviceTexts) {
        EXPECT_EQ(none(inspector.textsWithArabicLetterForms()), "") << "Arabic letter forms on screen";
    }
}

INSTANTIATE_TEST_SUITE_P(SampleBuild, ScreensTest, ::testing::ValuesIn(kScreens), screenName);

// The app font draws the Arabic yeh and kaf as the Persian letters and ASCII
// digits as Persian digits; the fallback face does not (so the comparison can fail).
TEST(AppFontTest, DrawsArabicYehAndKafAsThePersianLettersAndPersianDigits)
{
    if (!PersianFonts::hasApplicationFont())
        GTEST_SKIP() << "the build has no app font (scripts/deps fetches it with npm)";
    const QFont app = PersianFonts::byekan(40);
    EXPECT_TRUE(ScreenInspector::drawSame(QStringLiteral("\u064A"), QStringLiteral("\u06CC"), app));
    EXPECT_TRUE(ScreenInspector::drawSame(QStringLiteral("\u0643"), QStringLiteral("\u06A9"), app));
    EXPECT_TRUE(ScreenInspector::drawSame(QStringLiteral("سي و سه پل"), QStringLiteral("سی و سه پل"), app));
    EXPECT_TRUE(ScreenInspector::drawsPersianDigits(QStringLiteral("1403/01/01"), app));
    QFont noto(QStringLiteral("Noto Sans Arabic"));
    noto.setPixelSize(40);
    if (QFontInfo(noto).family() == QLatin1String("Noto Sans Arabic")) {
        EXPECT_FALSE(ScreenInspector::drawSame(QStringLiteral("\u064A"), QStringLiteral("\u06CC"), noto));
        EXPECT_FALSE(ScreenInspector::drawsPersianDigits(QStringLiteral("1403"), noto));
    }
}
