// A service's run and the work it starts, on the real launch: a web-service
// call (the engine's command and the portal's), a text request, a download
// and a picture, each answered by a loopback server once the test lets it.
//
// An answer that comes after the service that asked for it has ended: a
// service that goes back to the portal by itself while its request runs, and
// a resident who leaves a service once a message has taken its box down, then
// opens another group: the answer that comes afterwards runs none of the
// service's commands and says nothing. (Under AddressSanitizer these are also
// the tests that nothing reads the freed service record.) While the service
// still runs, the same answer is taken.
//
// The run as a whole: however a service's pages left (the resident's back,
// moduleFinished, backToPortal of a listed record or of a cached module, its
// objects built afresh, a build afresh that fails), by a row or by a page
// state's own entry list, whatever it does next (a request in the same list
// or in a branch, a goto to a state that asks or to a page, the first page
// restored, a tap on a page carried over, an answer of work in flight at the
// end) is sent and answered while its objects stay, and neither sent nor run
// once they are released. Released objects put no page on the host: every
// page there belongs to a running service and keeps its way back. Work that
// outlives its service leaves the boxes to the services that still run, and a
// page of a service that opens itself again keeps a way back.
#include "PortalFixture.h"

#include "engine/NorvikCommandRunner.h"
#include "engine/NorvikModuleRuntime.h"
#include "engine/NorvikRequestSender.h"
#include "foundation/ZeltoUtils.h"
#include "gen/ServiceTextGenerator.h"
#include "pages/Portlet2.h"
#include "platform/AlertView.h"
#include "platform/UIButton.h"
#include "portal/BrindleViewController.h"
#include "portal/OldServicesListPage.h"
#include "support/LoopbackHttpServer.h"
#include "support/SolidTile.h"
#include "support/Waits.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <span>

namespace {

constexpr int kDeadline = kComesWithinMs;
// A group of many services, whose button opens their list; the stored
// services join it.
constexpr int kGroup = 6;
// Another group of several services: its list takes the place of the first
// group's, which lets go of the records it held.
constexpr int kOtherGroup = 2;
// What waits to be deleted goes (pages and records let go during the event just handled).
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

const QString kAnswered = QStringLiteral("پاسخ رسید");
const QString kOnItsWay = QStringLiteral("درخواست فرستاده شد");

enum class Kind { EngineWebService, PortalWebService, TextRequest, Download, Picture };

struct KindCase {
    const char* name;
    Kind kind;
};

// The kinds of work a service can start; the picture, last, is fetched while
// the main thread waits, from a server of its own thread.
const KindCase kKindsWithPicture[] = {
    { "the engine's web-service call", Kind::EngineWebService },
    { "the portal's web-service call", Kind::PortalWebService },
    { "a text request", Kind::TextRequest },
    { "a download", Kind::Download },
    { "a picture", Kind::Picture },
};
// The kinds answered on the test's own loop.
const std::span<const KindCase> kKinds(kKindsWithPicture, std::size(kKindsWithPicture) - 1);

QString soapAnswer(const QString& method)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                          "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                          "<%1Response xmlns=\"http://tempuri.org/\"><%1Result><ErrorMessage />ok</%1Result></%1Response>"
                          "</soap:Body></soap:Envelope>")
        .arg(method);
}

// The command that sends the kind's request; its answer raises "arrived"
// (a failed download raises it too). A picture comes from `pictures`, which the picture kind needs.
QString callOf(Kind kind, const LoopbackHttpServer& server, const LoopbackHttpServer* pictures = nullptr)
{
    switch (kind) {
    case Kind::Picture:
        return QStringLiteral("<webRequestImageCall url='%1' resultVariable='$picture' resultSignalName='arrived'/>")
            .arg(pictures->url(QStringLiteral("/picture.png")));
    case Kind::EngineWebService:
        return QStringLiteral("<webServiceCall url='%1' methodName='GetNews' SOAPAction='http://tempuri.org/GetNews'"
                              " resultVariable='$answer' resultSignalName='arrived'/>")
            .arg(server.url(QStringLiteral("/engine.asmx")));
    case Kind::PortalWebService:
        return QStringLiteral("<systemCommand commandName='webServiceCall'><outputParams>"
                              "<p name='url' value='%1'/><p name='SOAPAction' value='http://tempuri.org/GetNews'/>"
                              "<p name='methodName' value='GetNews'/><p name='resultVariable' value='$answer'/>"
                              "<p name='resultSignalName' value='arrived'/></outputParams></systemCommand>")
            .arg(server.url(QStringLiteral("/portal.asmx")));
    case Kind::TextRequest:
        return QStringLiteral("<webRequestCall url='%1' resultVariable='$answer' resultSignalName='arrived'/>")
            .arg(server.url(QStringLiteral("/news.txt")));
    case Kind::Download:
        return QStringLiteral("<systemCommand commandName='downloadWebAddress'><outputParams>"
                              "<p name='url' value='%1'/><p name='fileName' value='news.txt'/>"
                              "<p name='callDownloadedSignal' value='arrived'/><p name='callNoDownloadedSignal' value='arrived'/>"
                              "<p name='resultPath' value='$answer'/></outputParams></systemCommand>")
            .arg(server.url(QStringLiteral("/Downloads/news.txt")));
    }
    return {};
}

// What the service does with an answer: back to the portal (which reads the
// service's record), then the page that says it came.
const QString kAnswerSignal = QStringLiteral(
    "<onSignals><signal name='arrived'><doCommand>"
    "<systemCommand commandName='backToPortal'/><goto stateId='1'/>"
    "</doCommand></signal></onSignals>");
const QString kAnsweredState = QStringLiteral("<showPage stateId='1' pageId='answered'/>");

QString workflow(const QString& states)
{
    return QStringLiteral("<workflow><globalVars><v name='$menuPage' type='action'/><v name='$answer' type='string'/>"
                          "<v name='$picture' type='image'/></globalVars><workflowActions>")
        + states + QStringLiteral("</workflowActions></workflow>");
}

// The menu's rows: 1 sends the request, 2 and 3 start the service afresh in
// the ways a test writes for them.
const QString kPages = QStringLiteral(
    "<pages><menu id='ask' caption='پرسش'><generic><commands returnCommandId='9'>"
    "<command id='9' caption='بازگشت'/></commands></generic>"
    "<options><item id='1' caption='درخواست'/><item id='2' caption='از نو'/><item id='3' caption='تازه'/>"
    "</options></menu>"
    "<textPage id='answered' caption='%1'><generic><commands returnCommandId='9'>"
    "<command id='9' caption='بازگشت'/></commands></generic>"
    "<content><textPart value='$answer' alignment='right'/></content></textPage></pages>");

// State 0: the menu "پرسش", whose rows run these commands, whose back goes
// to the portal, and whose "arrived" shows the answer.
QString askState(const QString& rowOne, const QString& rowTwo = {}, const QString& rowThree = {})
{
    return QStringLiteral("<showPage stateId='0' pageId='ask'><doCommand><set variable='$menuPage' value='$this'/>"
                          "</doCommand><onCommands><command id='1'><doCommand>")
        + rowOne + QStringLiteral("</doCommand></command><command id='2'><doCommand>") + rowTwo
        + QStringLiteral("</doCommand></command><command id='3'><doCommand>") + rowThree
        + QStringLiteral("</doCommand></command><command id='9'><doCommand>"
                         "<systemCommand commandName='backToPortal'/></doCommand></command></onCommands>")
        + kAnswerSignal + QStringLiteral("</showPage>") + kAnsweredState;
}

class LateAnswerTest : public PortalFixture {
protected:
    void SetUp() override
    {
        PortalFixture::SetUp();
        // Every answer's head goes out at once and its body only when the test lets it.
        const auto held = [](const QByteArray& body, const QByteArray& type) {
            auto response = LoopbackHttpServer::Response::bytes(body, type);
            response.holdAfter = 0;
            return response;
        };
        server.setResponse("/engine.asmx", held(soapAnswer(QStringLiteral("GetNews")).toUtf8(), "text/xml; charset=utf-8"));
        server.setResponse("/portal.asmx", held(soapAnswer(QStringLiteral("GetNews")).toUtf8(), "text/xml; charset=utf-8"));
        server.setResponse("/news.txt", held("the city's news", "text/plain; charset=utf-8"));
        server.setResponse("/Downloads/news.txt", held("the city's news", "text/plain"));
        server.setResponse("/quick.txt", LoopbackHttpServer::Response::text("the day's weather"));
        pictures.setResponse("/picture.png", LoopbackHttpServer::Response::bytes(solidPng(QSize(3, 2), Qt::red), "image/png"));
        signUpInStore();
    }

    // (Stored once the launch has seeded the store: a store that has rows is not seeded.)
    // A service of the resident's: a menu whose one row sends the request and
    // then shows a message, which takes the box down while it runs.
    void writeResidentService(Kind kind)
    {
        writeListedService(askState(callOf(kind, server)
            + QStringLiteral("<pageCommand page='$menuPage' commandName='showMessage'><outputParams>"
                             "<p name='msg' value='%1'/></outputParams></pageCommand>")
                  .arg(kOnItsWay)));
    }
    // The service "پرسش" of the group's list, whose record the list holds.
    void writeListedService(const QString& states)
    {
        writeService(9001, workflow(states));
        storeService(9001, kGroup, QStringLiteral("پرسش"), 9001);
    }
    // A service that opens a module (9003) which sends the request and goes
    // back to the portal in the same command list.
    void writeServiceThatLeavesByItself(Kind kind)
    {
        writeService(9002, workflow(QStringLiteral("<action stateId='0'><doCommand><gotoModule moduleId='9003' stateId='0'/>"
                                                   "</doCommand></action>")));
        writeService(9003,
            workflow(QStringLiteral("<action stateId='0'><doCommand>") + callOf(kind, server)
                + QStringLiteral("<systemCommand commandName='backToPortal'/></doCommand>") + kAnswerSignal
                + QStringLiteral("</action>") + kAnsweredState));
        storeService(9002, kGroup, QStringLiteral("پرسش"), 9002);
    }
    void writeService(int id, const QString& workflowText)
    {
        PortalFixture::writeService(id, workflowText, kPages.arg(kAnswered));
    }

    // A real click on the button of the alert that shows the message. On a
    // slow machine the alert may have come up in the very turn of the loop
    // that the test looked in: the click waits for the button to be where
    // the window shows it. No box may stand or be due over the message,
    // which took the boxes down: that would be the app's fault, not the test's.
    bool closeAlert(const QString& message)
    {
        QPointer<QWidget> button;
        for (AlertView* alert : AlertView::visibleAlerts()) {
            if (persian(alert->message()) == message && alert->buttonAtIndex(0))
                button = static_cast<QWidget*>(alert->buttonAtIndex(0));
        }
        if (!button)
            return false;
        if (!QTest::qWaitFor([&] { return !button || ZeltoUtils::boxesShownOrDue() || uncoveredCentre(button); }, kDeadline))
            ADD_FAILURE() << "the button of the message " << message.toStdString() << " never came uncovered";
        EXPECT_FALSE(ZeltoUtils::boxesShownOrDue()) << "a box stands or is due over the message " << message.toStdString();
        return button && clickOnScreen(button);
    }
    // Every held answer goes out; true once each request has ended and the loop has run dry.
    bool answerAndSettle()
    {
        server.releaseHeldBodies();
        // (A request of a service that has ended holds no box: the boxes alone do not tell it is over.)
        if (!QTest::qWaitFor([&] {
                return server.heldBodyCount() == 0 && NorvikRequestSender::underway() == 0 && !ZeltoUtils::boxesShownOrDue();
            }, kDeadline))
            return false;
        // The answer's work, had any been left, would run within these turns.
        for (int turn = 0; turn < 5; ++turn) {
            QTest::qWait(20);
            flushDeletes();
        }
        return true;
    }
    // What the answer left on the screen: an alert's message, or the caption of the page in front.
    QStringList whatTheAnswerShowed() const
    {
        QStringList shown;
        for (const QString& message : alertMessages())
            shown << persian(message);
        if (Portlet2* page = front())
            shown << persian(page->title());
        return shown;
    }

    // On a new launch, the resident opens the service from its group's list
    // and taps the row that sends the request; the request comes, and the
    // resident closes the message that took the box down.
    void sendAsAResident(Kind kind)
    {
        ASSERT_NO_FATAL_FAILURE(relaunch());
        writeResidentService(kind);
        ASSERT_TRUE(openGroup(home, kGroup));
        ASSERT_TRUE(openListRow(QStringLiteral("پرسش")));
        ASSERT_TRUE(showing(QStringLiteral("پرسش")));
        const int before = server.requestCount();
        ASSERT_TRUE(tapMenuRow());
        ASSERT_TRUE(server.waitForRequests(before + 1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return alertMessages().contains(kOnItsWay); }, kDeadline));
        ASSERT_TRUE(closeAlert(kOnItsWay));
    }

    // Each page on the host is one that a running service lists (the portal's
    // own views are no pages).
    void expectEveryPageOwned() const
    {
        for (Portlet2* page : pagesOn(hostView())) {
            EXPECT_NE(NorvikModuleRuntime::serviceShowing(page), nullptr)
                << "no running service lists the page " << persian(page->title()).toStdString();
        }
    }
    // ... and a tap on the back of the page in front takes it off the host,
    // until none is left and the portal is in front.
    void expectEveryPageKeepsAWayBack()
    {
        expectEveryPageOwned();
        for (int taps = 0; front() && taps < 5; ++taps) {
            const QPointer<Portlet2> page = front();
            const std::string title = persian(page->title()).toStdString();
            EXPECT_TRUE(tapToolbar(page, 9)) << title;
            flushDeletes();
            if (page && pagesOn(hostView()).contains(page.data())) {
                ADD_FAILURE() << "the back of " << title << " did not take it off the host";
                return;
            }
        }
        EXPECT_EQ(front(), nullptr);
        EXPECT_TRUE(alertMessages().isEmpty()) << alertMessages().join(u'|').toStdString();
    }

    void relaunch()
    {
        resetProcessState();
        home = launch();
        ASSERT_TRUE(home);
        ASSERT_TRUE(waitForHiddenChecks());
    }

    LoopbackHttpServer server;
    LoopbackHttpServer pictures { LoopbackHttpServer::Threading::OwnThread };
    BrindleViewController* home = nullptr;
};

// The resident opens the service from its group's list, taps the row that
// sends the request, closes the message that took the box down, goes back
// and opens another group: the list lets go of the service's record. The
// answer that comes then does nothing.
TEST_F(LateAnswerTest, AnAnswerAfterTheResidentLeftRunsNothingOfTheService)
{
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(sendAsAResident(c.kind));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ZeltoUtils::boxesShownOrDue() && visibleAlertCount() == 0; }, kDeadline));
        ASSERT_TRUE(tapToolbar(front(), 9));
        ASSERT_TRUE(QTest::qWaitFor([&] { return front() == nullptr; }, kDeadline));
        auto* list = qobject_cast<OldServicesListPage*>(BrindleViewController::getInstance());
        ASSERT_TRUE(list && clickOnScreen(list->backButton()));
        ASSERT_TRUE(openGroup(home, kOtherGroup));
        flushDeletes();

        ASSERT_TRUE(answerAndSettle());
        EXPECT_TRUE(alertMessages().isEmpty()) << alertMessages().join(u'|').toStdString();
        EXPECT_FALSE(whatTheAnswerShowed().contains(kAnswered)) << whatTheAnswerShowed().join(u'|').toStdString();
    }
}

// A module goes back to the portal in the command list that sent its
// request, and the module cache lets go of its record; the box stands until
// the answer, which then does nothing.
TEST_F(LateAnswerTest, AnAnswerAfterTheServiceLeftByItselfRunsNothingOfIt)
{
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(relaunch());
        writeServiceThatLeavesByItself(c.kind);
        ASSERT_TRUE(openGroup(home, kGroup));
        const int before = server.requestCount();
        ASSERT_TRUE(openListRow(QStringLiteral("پرسش")));
        ASSERT_TRUE(server.waitForRequests(before + 1));
        flushDeletes();

        ASSERT_TRUE(answerAndSettle());
        EXPECT_TRUE(whatTheAnswerShowed().isEmpty()) << whatTheAnswerShowed().join(u'|').toStdString();
    }
}

// While the service still shows its pages, the same answer is taken: the
// signal's commands run and the page that says so shows.
TEST_F(LateAnswerTest, AnAnswerWhileTheServiceRunsIsTaken)
{
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(sendAsAResident(c.kind));

        server.releaseHeldBodies();
        EXPECT_TRUE(showing(kAnswered));
    }
}

// A service whose pages left shows its page again in the same command list,
// as a service that starts afresh does: it runs again, and what that page
// asks for is answered as on any page of a running service. It leaves in the
// two ways that keep its objects: moduleFinished, and backToPortal of a
// record that the group's list holds.
TEST_F(LateAnswerTest, AServiceThatShowsItsPageAgainAfterItsEndTakesThatPagesAnswers)
{
    for (const char* end : { "moduleFinished", "backToPortal" }) {
        for (const KindCase& c : kKindsWithPicture) {
            SCOPED_TRACE(std::string(end) + ", " + c.name);
            ASSERT_NO_FATAL_FAILURE(relaunch());
            writeListedService(askState(callOf(c.kind, server, &pictures),
                QStringLiteral("<systemCommand commandName='%1'/><goto stateId='0'/>").arg(QLatin1String(end))));
            ASSERT_TRUE(openGroup(home, kGroup));
            ASSERT_TRUE(openListRow(QStringLiteral("پرسش")));
            ASSERT_TRUE(showing(QStringLiteral("پرسش")));
            ASSERT_TRUE(tapMenuRow(1));
            flushDeletes();
            ASSERT_TRUE(showing(QStringLiteral("پرسش")));
            ASSERT_EQ(pageCaptions(hostView()).size(), 1);

            const int before = server.requestCount();
            ASSERT_TRUE(tapMenuRow(0));
            // The picture is fetched while the tap is answered.
            if (c.kind != Kind::Picture) {
                ASSERT_TRUE(server.waitForRequests(before + 1));
                server.releaseHeldBodies();
            }
            EXPECT_TRUE(showing(kAnswered));
            EXPECT_TRUE(alertMessages().isEmpty()) << alertMessages().join(u'|').toStdString();
        }
    }
}

// A command list that goes back to the portal and then asks for work, the
// service's objects kept by the group's list: the work is sent and its
// answer taken, whichever kind it is, as the service's work always is.
TEST_F(LateAnswerTest, WorkAskedForOnceThePagesLeftIsSentAndAnswered)
{
    for (const KindCase& c : kKindsWithPicture) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(relaunch());
        writeListedService(askState(QStringLiteral("<systemCommand commandName='backToPortal'/>")
            + callOf(c.kind, server, &pictures)));
        ASSERT_TRUE(openGroup(home, kGroup));
        ASSERT_TRUE(openListRow(QStringLiteral("پرسش")));
        ASSERT_TRUE(showing(QStringLiteral("پرسش")));
        const int asked = server.requestCount();
        ASSERT_TRUE(tapMenuRow(0));
        // The picture is fetched while the tap is answered.
        if (c.kind != Kind::Picture) {
            ASSERT_TRUE(server.waitForRequests(asked + 1));
            server.releaseHeldBodies();
        }
        EXPECT_TRUE(showing(kAnswered));
        EXPECT_TRUE(alertMessages().isEmpty()) << alertMessages().join(u'|').toStdString();
        if (c.kind == Kind::Download) {
            EXPECT_TRUE(QFile::exists(QDir(documents()).filePath(QStringLiteral("Downloads/news.txt"))));
        }
    }
}

// Work from a server that holds its answer outlives its service, which
// leaves by itself or is left by the resident: from the service's end on,
// nobody waits for that work. No box stands over the portal, the next
// service's box goes with that service's own answer, and a download still
// lands its file, quietly.
TEST_F(LateAnswerTest, WorkThatOutlivesItsServiceLeavesTheBoxesToTheServicesThatRun)
{
    const QString news = QStringLiteral("خبر");
    const auto writeNewsService = [&] {
        writeService(9004, workflow(QStringLiteral(
            "<showPage stateId='0' pageId='ask'><doCommand><webRequestCall url='%1' resultVariable='$answer'"
            " resultSignalName='arrived'/></doCommand><onSignals><signal name='arrived'><doCommand><goto stateId='1'/>"
            "</doCommand></signal></onSignals></showPage>").arg(server.url(QStringLiteral("/quick.txt")))
            + kAnsweredState));
        storeService(9004, kGroup, news, 9004);
    };
    const std::pair<const char*, std::function<void(Kind)>> leavings[] = {
        { "the service leaves by itself", [&](Kind kind) {
             ASSERT_NO_FATAL_FAILURE(relaunch());
             writeListedService(askState(callOf(kind, server) + QStringLiteral("<systemCommand commandName='backToPortal'/>")));
             writeNewsService();
             ASSERT_TRUE(openGroup(home, kGroup));
             ASSERT_TRUE(openListRow(QStringLiteral("پرسش")));
             ASSERT_TRUE(showing(QStringLiteral("پرسش")));
             const int before = server.requestCount();
             ASSERT_TRUE(tapMenuRow(0));
             ASSERT_TRUE(server.waitForRequests(before + 1));
         } },
        { "the resident leaves once a message took the box down", [&](Kind kind) {
             ASSERT_NO_FATAL_FAILURE(sendAsAResident(kind));
             writeNewsService();
             ASSERT_TRUE(QTest::qWaitFor([&] { return visibleAlertCount() == 0; }, kDeadline));
             ASSERT_TRUE(tapToolbar(front(), 9));
         } },
    };
    for (const KindCase& c : kKinds) {
        for (const auto& [how, leave] : leavings) {
            SCOPED_TRACE(std::string(c.name) + ", " + how);
            ASSERT_NO_FATAL_FAILURE(leave(c.kind));
            flushDeletes();
            ASSERT_EQ(front(), nullptr);
            EXPECT_FALSE(ZeltoUtils::boxesShownOrDue());
            ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldBodyCount() == 1; }, kDeadline));

            // The next service asks and is answered while the work before is still held.
            ASSERT_TRUE(openListRow(news));
            ASSERT_TRUE(showing(kAnswered));
            EXPECT_TRUE(QTest::qWaitFor([] { return !ZeltoUtils::boxesShownOrDue(); }, kDeadline));
            EXPECT_EQ(server.heldBodyCount(), 1);

            ASSERT_TRUE(answerAndSettle());
            if (c.kind == Kind::Download) {
                EXPECT_TRUE(QFile::exists(QDir(documents()).filePath(QStringLiteral("Downloads/news.txt"))));
            }
            EXPECT_TRUE(alertMessages().isEmpty()) << alertMessages().join(u'|').toStdString();
            EXPECT_TRUE(showing(kAnswered));
        }
    }
}

// A module that opens itself again while its page is on the host has its
// objects built afresh, and the page before stays its own: whether its
// first page is shown anew over that page or the page stays in front, a back
// on the page in front takes every page of it off and the portal shows.
TEST_F(LateAnswerTest, APageOfAServiceThatOpensItselfAgainKeepsAWayBack)
{
    const struct {
        const char* name;
        int row;
        qsizetype pages;
    } ways[] = {
        { "its first page shown anew over the page", 1, 2 },
        { "its objects built afresh under the page in front", 2, 1 },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_NO_FATAL_FAILURE(relaunch());
        writeService(9002, workflow(QStringLiteral("<action stateId='0'><doCommand><gotoModule moduleId='9003' stateId='0'/>"
                                                   "</doCommand></action>")));
        writeService(9003, workflow(askState({}, QStringLiteral("<gotoModule moduleId='9003' stateId='0'/>"),
                               QStringLiteral("<gotoModule moduleId='9003' stateId='7'/>"))
                               + QStringLiteral("<action stateId='7'/>")));
        storeService(9002, kGroup, QStringLiteral("پرسش"), 9002);
        ASSERT_TRUE(openGroup(home, kGroup));
        ASSERT_TRUE(openListRow(QStringLiteral("پرسش")));
        ASSERT_TRUE(showing(QStringLiteral("پرسش")));

        ASSERT_TRUE(tapMenuRow(way.row));
        flushDeletes();
        ASSERT_TRUE(showing(QStringLiteral("پرسش")));
        EXPECT_EQ(pageCaptions(hostView()).size(), way.pages);
        ASSERT_TRUE(tapToolbar(front(), 9));
        flushDeletes();
        EXPECT_TRUE(QTest::qWaitFor([&] { return front() == nullptr; }, kDeadline))
            << pageCaptions(hostView()).join(u'|').toStdString();
        EXPECT_TRUE(alertMessages().isEmpty()) << alertMessages().join(u'|').toStdString();
    }
}

// How a service's pages leave the host.
enum class Leave {
    ResidentsBack,       // the resident's back on a listed service: its objects stay
    ModuleFinished,      // the service takes its pages off: its objects stay
    BackToPortalListed,  // backToPortal of a record the group's list holds: its objects stay
    BackToPortalCached,  // backToPortal of a module the cache opened: its objects are released
    BuiltAfresh,         // the module opens itself again: its objects before are released
    RebuildOfPagesNotXml,            // ... and building afresh fails: its pages on disk are no longer XML
    RebuildOfWorkflowWithoutStates,  // ... its workflow on disk has no states
};
// What the service does next.
enum class Next {
    Nothing,
    RequestInTheList,      // the list that left goes on with a request
    RequestInABranch,      // ... with a request inside an `if`
    GotoStateThatAsks,     // ... with a goto to an action state whose entry list asks
    GotoPage,              // ... with a goto to a page state, whose row the resident taps
    GotoPageThatFinishes,  // ... the same, the page state's entry list running moduleFinished first
    AnswerOfWorkInFlight,  // a request on its way as the pages leave is answered later
    TapOnCarriedPage,      // the resident taps a row of the page the rebuilt objects kept
    RestoreThePage,        // the list brings the first page back (restore), whose row the resident taps
    FirstPageLeaves,       // the leaving is the first page state's own entry list, before it shows
    PageThatLeaves,        // a row goes to a page state whose entry list leaves, then taps its row
    PageThatLeavesThroughAGoto,  // ... its entry list goes, in an `if`, to an action state that leaves
};

struct RunCase {
    const char* name;
    Leave leave;
    Next next;
    bool sent;               // the request reaches the server
    const char* inFront;     // the caption in front while the answer is held; null for the portal
    bool boxStands;          // a box stands (or is due) while the answer is held
    const char* thenInFront; // the caption in front once the answer came; null for the portal
    bool failsOnce = false;  // the processing message shows once, as the resident leaves
};

const QString kAgain = QStringLiteral("دوباره");

const RunCase kRunCases[] = {
    { "the resident's back, nothing", Leave::ResidentsBack, Next::Nothing, false, nullptr, false, nullptr },
    { "the resident's back, work in flight", Leave::ResidentsBack, Next::AnswerOfWorkInFlight, true, nullptr, false, nullptr },

    { "moduleFinished, nothing", Leave::ModuleFinished, Next::Nothing, false, nullptr, false, nullptr },
    { "moduleFinished, a request in the list", Leave::ModuleFinished, Next::RequestInTheList, true, nullptr, true, "پاسخ رسید" },
    { "moduleFinished, a request in a branch", Leave::ModuleFinished, Next::RequestInABranch, true, nullptr, true, "پاسخ رسید" },
    { "moduleFinished, a state that asks", Leave::ModuleFinished, Next::GotoStateThatAsks, true, nullptr, true, "پاسخ رسید" },
    { "moduleFinished, a page and its row", Leave::ModuleFinished, Next::GotoPage, true, "دوباره", true, "پاسخ رسید" },
    { "moduleFinished, a page that finishes first and its row", Leave::ModuleFinished, Next::GotoPageThatFinishes, true,
        "دوباره", true, "پاسخ رسید" },
    { "moduleFinished, work in flight", Leave::ModuleFinished, Next::AnswerOfWorkInFlight, true, nullptr, false, nullptr },
    { "moduleFinished, the first page restored and its row", Leave::ModuleFinished, Next::RestoreThePage, true, "پرسش", false,
        "پاسخ رسید" },
    { "moduleFinished by the first page as it enters", Leave::ModuleFinished, Next::FirstPageLeaves, false, "پرسش", false,
        "پرسش" },
    { "moduleFinished by a page as it enters, and its row", Leave::ModuleFinished, Next::PageThatLeaves, true, "دوباره", true,
        "پاسخ رسید" },
    { "moduleFinished through a goto of a page as it enters, and its row", Leave::ModuleFinished,
        Next::PageThatLeavesThroughAGoto, true, "دوباره", true, "پاسخ رسید" },

    { "a listed backToPortal, nothing", Leave::BackToPortalListed, Next::Nothing, false, nullptr, false, nullptr },
    { "a listed backToPortal, a request in the list", Leave::BackToPortalListed, Next::RequestInTheList, true, nullptr, true,
        "پاسخ رسید" },
    { "a listed backToPortal, a request in a branch", Leave::BackToPortalListed, Next::RequestInABranch, true, nullptr, true,
        "پاسخ رسید" },
    { "a listed backToPortal, a state that asks", Leave::BackToPortalListed, Next::GotoStateThatAsks, true, nullptr, true,
        "پاسخ رسید" },
    { "a listed backToPortal, a page and its row", Leave::BackToPortalListed, Next::GotoPage, true, "دوباره", true, "پاسخ رسید" },
    { "a listed backToPortal, a page that finishes first and its row", Leave::BackToPortalListed, Next::GotoPageThatFinishes,
        true, "دوباره", true, "پاسخ رسید" },
    { "a listed backToPortal, work in flight", Leave::BackToPortalListed, Next::AnswerOfWorkInFlight, true, nullptr, false,
        nullptr },
    { "a listed backToPortal, the first page restored and its row", Leave::BackToPortalListed, Next::RestoreThePage, true,
        "پرسش", false, "پاسخ رسید" },
    { "a listed backToPortal by the first page as it enters", Leave::BackToPortalListed, Next::FirstPageLeaves, false, "پرسش",
        false, "پرسش" },
    { "a listed backToPortal by a page as it enters, and its row", Leave::BackToPortalListed, Next::PageThatLeaves, true,
        "دوباره", true, "پاسخ رسید" },
    { "a listed backToPortal through a goto of a page as it enters, and its row", Leave::BackToPortalListed,
        Next::PageThatLeavesThroughAGoto, true, "دوباره", true, "پاسخ رسید" },

    { "a cached backToPortal, nothing", Leave::BackToPortalCached, Next::Nothing, false, nullptr, false, nullptr },
    { "a cached backToPortal, a request in the list", Leave::BackToPortalCached, Next::RequestInTheList, false, nullptr, false,
        nullptr },
    { "a cached backToPortal, a request in a branch", Leave::BackToPortalCached, Next::RequestInABranch, false, nullptr, false,
        nullptr },
    { "a cached backToPortal, a state that asks", Leave::BackToPortalCached, Next::GotoStateThatAsks, false, nullptr, false,
        nullptr },
    { "a cached backToPortal, a page", Leave::BackToPortalCached, Next::GotoPage, false, nullptr, false, nullptr },
    { "a cached backToPortal, a page that finishes first", Leave::BackToPortalCached, Next::GotoPageThatFinishes, false, nullptr,
        false, nullptr },
    { "a cached backToPortal, work in flight", Leave::BackToPortalCached, Next::AnswerOfWorkInFlight, true, nullptr, false,
        nullptr },
    { "a cached backToPortal, the first page restored", Leave::BackToPortalCached, Next::RestoreThePage, false, nullptr, false,
        nullptr },
    { "a cached backToPortal by the first page as it enters", Leave::BackToPortalCached, Next::FirstPageLeaves, false, nullptr,
        false, nullptr },
    { "a cached backToPortal by a page as it enters", Leave::BackToPortalCached, Next::PageThatLeaves, false, nullptr, false,
        nullptr },
    { "a cached backToPortal through a goto of a page as it enters", Leave::BackToPortalCached,
        Next::PageThatLeavesThroughAGoto, false, nullptr, false, nullptr },

    { "built afresh, nothing", Leave::BuiltAfresh, Next::Nothing, false, "پرسش", false, "پرسش" },
    { "built afresh, a request in the list", Leave::BuiltAfresh, Next::RequestInTheList, false, "پرسش", false, "پرسش" },
    { "built afresh, a request in a branch", Leave::BuiltAfresh, Next::RequestInABranch, false, "پرسش", false, "پرسش" },
    { "built afresh, a state that asks", Leave::BuiltAfresh, Next::GotoStateThatAsks, false, "پرسش", false, "پرسش" },
    { "built afresh, a page", Leave::BuiltAfresh, Next::GotoPage, false, "پرسش", false, "پرسش" },
    { "built afresh, a page that finishes first", Leave::BuiltAfresh, Next::GotoPageThatFinishes, false, "پرسش", false, "پرسش" },
    { "built afresh, work in flight", Leave::BuiltAfresh, Next::AnswerOfWorkInFlight, true, "پرسش", false, "پرسش" },
    // (The row's message, read through the page's own variable, takes the box down.)
    { "built afresh, a tap on the page carried over", Leave::BuiltAfresh, Next::TapOnCarriedPage, true, "پرسش", false,
        "پاسخ رسید" },
    // (The restore is of the objects before: the page in front is the one carried over.)
    { "built afresh, the first page restored, a tap on the page carried over", Leave::BuiltAfresh, Next::RestoreThePage, true,
        "پرسش", false, "پاسخ رسید" },
    { "built afresh by the first page as it enters", Leave::BuiltAfresh, Next::FirstPageLeaves, false, nullptr, false, nullptr },
    { "built afresh by a page as it enters", Leave::BuiltAfresh, Next::PageThatLeaves, false, "پرسش", false, "پرسش" },
    { "built afresh through a goto of a page as it enters", Leave::BuiltAfresh, Next::PageThatLeavesThroughAGoto, false,
        "پرسش", false, "پرسش" },

    // Building afresh fails once the module's definitions on disk changed: the
    // page carried over leaves with the objects before.
    { "built afresh from pages that are not XML, nothing", Leave::RebuildOfPagesNotXml, Next::Nothing, false, nullptr, false,
        nullptr, true },
    { "built afresh from pages that are not XML, a request in the list", Leave::RebuildOfPagesNotXml, Next::RequestInTheList,
        false, nullptr, false, nullptr, true },
    { "built afresh from pages that are not XML, work in flight", Leave::RebuildOfPagesNotXml, Next::AnswerOfWorkInFlight, true,
        nullptr, false, nullptr, true },
    { "built afresh from a workflow without states, nothing", Leave::RebuildOfWorkflowWithoutStates, Next::Nothing, false,
        nullptr, false, nullptr, true },
    { "built afresh from a workflow without states, a request in the list", Leave::RebuildOfWorkflowWithoutStates,
        Next::RequestInTheList, false, nullptr, false, nullptr, true },
    { "built afresh from a workflow without states, work in flight", Leave::RebuildOfWorkflowWithoutStates,
        Next::AnswerOfWorkInFlight, true, nullptr, false, nullptr, true },
};

bool opensAModule(Leave leave)
{
    return leave == Leave::BackToPortalCached || leave == Leave::BuiltAfresh || leave == Leave::RebuildOfPagesNotXml
        || leave == Leave::RebuildOfWorkflowWithoutStates;
}

QString leaveCommand(Leave leave)
{
    switch (leave) {
    case Leave::ModuleFinished:
        return QStringLiteral("<systemCommand commandName='moduleFinished'/>");
    case Leave::BuiltAfresh:
    case Leave::RebuildOfPagesNotXml:
    case Leave::RebuildOfWorkflowWithoutStates:
        return QStringLiteral("<gotoModule moduleId='9003' stateId='7'/>");
    case Leave::ResidentsBack:
    case Leave::BackToPortalListed:
    case Leave::BackToPortalCached:
        break;
    }
    return QStringLiteral("<systemCommand commandName='backToPortal'/>");
}

QString inABranch(const QString& commands)
{
    return QStringLiteral("<if><condition><simpleCondition param='a' value='a' type='equal'/></condition><doCommand>") + commands
        + QStringLiteral("</doCommand></if>");
}

// The service of the run's table. Its menu "پرسش" has two rows: the first
// leaves as the case says and goes on as it says, the second asks, shows a
// message through the page's own variable, and so takes the box down. Every
// answer shows the page "پاسخ رسید". Every page's back goes to the portal.
QString runWorkflow(const RunCase& c, const QString& request)
{
    const QString leave = leaveCommand(c.leave);
    const auto gotoState = [](int state) { return QStringLiteral("<goto stateId='%1'/>").arg(state); };
    QString row;
    QString firstEntry;
    switch (c.next) {
    case Next::Nothing:
    case Next::TapOnCarriedPage:
        row = leave;
        break;
    case Next::RequestInTheList:
        row = leave + request;
        break;
    case Next::RequestInABranch:
        row = leave + inABranch(request);
        break;
    case Next::GotoStateThatAsks:
        row = leave + gotoState(3);
        break;
    case Next::GotoPage:
        row = leave + gotoState(2);
        break;
    case Next::GotoPageThatFinishes:
        row = leave + gotoState(4);
        break;
    case Next::AnswerOfWorkInFlight:
        row = request + leave;
        break;
    case Next::RestoreThePage:
        row = leave + QStringLiteral("<restore state='$menuPage'/>");
        break;
    case Next::FirstPageLeaves:
        firstEntry = leave;
        break;
    case Next::PageThatLeaves:
        row = gotoState(5);
        break;
    case Next::PageThatLeavesThroughAGoto:
        row = gotoState(6);
        break;
    }
    const QString back = QStringLiteral(
        "<command id='9'><doCommand><systemCommand commandName='backToPortal'/></doCommand></command>");
    const QString answered = QStringLiteral(
        "<onSignals><signal name='arrived'><doCommand><goto stateId='1'/></doCommand></signal></onSignals>");
    const QString againPage = QStringLiteral("<onCommands><command id='1'><doCommand>%1</doCommand></command>%2</onCommands>"
                                             "%3</showPage>")
                                  .arg(request, back, answered);
    const auto againState = [&](int state, const QString& entry) {
        return QStringLiteral("<showPage stateId='%1' pageId='again'><doCommand>%2</doCommand>").arg(state).arg(entry)
            + againPage;
    };
    return workflow(QStringLiteral("<showPage stateId='0' pageId='ask'><doCommand>") + firstEntry
        + QStringLiteral("<set variable='$menuPage' value='$this'/></doCommand><onCommands><command id='1'><doCommand>") + row
        + QStringLiteral("</doCommand></command><command id='2'><doCommand>") + request
        + QStringLiteral("<pageCommand page='$menuPage' commandName='showMessage'><outputParams><p name='msg' value='%1'/>"
                         "</outputParams></pageCommand></doCommand></command>")
              .arg(kOnItsWay)
        + back + QStringLiteral("</onCommands>") + answered + QStringLiteral("</showPage>")
        + QStringLiteral("<showPage stateId='1' pageId='answered'><onCommands>") + back
        + QStringLiteral("</onCommands></showPage>") + againState(2, {})
        + QStringLiteral("<action stateId='3'><doCommand>") + request + QStringLiteral("</doCommand>") + answered
        + QStringLiteral("</action>") + againState(4, QStringLiteral("<systemCommand commandName='moduleFinished'/>"))
        + againState(5, leave) + againState(6, inABranch(gotoState(8))) + QStringLiteral("<action stateId='7'/>")
        + QStringLiteral("<action stateId='8'><doCommand>") + leave + QStringLiteral("</doCommand></action>"));
}

// The run as a whole, case by case: how the pages left, what the service
// does next, whether the request is sent, what is in front and whether a
// box stands while its answer is held, and what is in front once it came.
// No case says anything but the one processing message of a build that
// fails. In every case, each page on the host is one that a running service
// lists, and a tap on the back of the page in front takes it off, until the
// portal is in front.
TEST_F(LateAnswerTest, TheRunGoesOnWhileTheObjectsStayAndStopsForGoodOnceTheyAreReleased)
{
    const QString again = QStringLiteral(
        "<menu id='again' caption='%1'><generic><commands returnCommandId='9'><command id='9' caption='بازگشت'/></commands>"
        "</generic><options><item id='1' caption='درخواست'/></options></menu>")
                              .arg(kAgain);
    const auto caption = [](const char* text) { return text ? QString::fromUtf8(text) : QString(); };
    const auto inFront = [&] { return front() ? persian(front()->title()) : QString(); };
    for (const RunCase& c : kRunCases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(relaunch());
        const QString request = callOf(Kind::TextRequest, server);
        const QString pages = QString(kPages).replace(QStringLiteral("</pages>"), again + QStringLiteral("</pages>"));
        const auto write = [&](int id, const QString& text) {
            writeService(id, text);
            writeResource(QStringLiteral("p%1.x").arg(id), serviceTextFile(pages.arg(kAnswered)));
        };
        // One stored service, "پرسش", kept from case to case: either the
        // service itself, or one that opens it as a module of the cache.
        if (opensAModule(c.leave)) {
            write(9001, workflow(QStringLiteral("<action stateId='0'><doCommand><gotoModule moduleId='9003' stateId='0'/>"
                                                "</doCommand></action>")));
            write(9003, runWorkflow(c, request));
        } else {
            write(9001, runWorkflow(c, request));
        }
        storeService(9001, kGroup, QStringLiteral("پرسش"), 9001);
        ASSERT_TRUE(openGroup(home, kGroup));
        ASSERT_TRUE(openListRow(QStringLiteral("پرسش")));
        if (c.next != Next::FirstPageLeaves) {
            ASSERT_TRUE(showing(QStringLiteral("پرسش")));
        }
        const int before = server.requestCount();

        // The resident asks through the second row and closes its message.
        const auto askAndCloseTheMessage = [&] {
            ASSERT_TRUE(tapMenuRow(1));
            ASSERT_TRUE(QTest::qWaitFor([&] { return alertMessages().contains(kOnItsWay); }, kDeadline))
                << alertMessages().join(u'|').toStdString();
            ASSERT_TRUE(closeAlert(kOnItsWay));
            ASSERT_TRUE(QTest::qWaitFor([&] { return visibleAlertCount() == 0; }, kDeadline));
        };
        // The module's definitions change on disk under the running module.
        if (c.leave == Leave::RebuildOfPagesNotXml) {
            writeResource(QStringLiteral("p9003.x"), serviceTextFile(QStringLiteral("these are no pages")));
        } else if (c.leave == Leave::RebuildOfWorkflowWithoutStates) {
            writeResource(QStringLiteral("w9003.x"), serviceTextFile(QStringLiteral("<workflow/>")));
        }
        if (c.leave == Leave::ResidentsBack) {
            if (c.next == Next::AnswerOfWorkInFlight) {
                ASSERT_NO_FATAL_FAILURE(askAndCloseTheMessage());
            }
            ASSERT_TRUE(QTest::qWaitFor([] { return !ZeltoUtils::boxesShownOrDue(); }, kDeadline));
            ASSERT_TRUE(tapToolbar(front(), 9));
        } else if (c.next != Next::FirstPageLeaves) {
            ASSERT_TRUE(tapMenuRow(0));
        }
        flushDeletes();
        if (c.failsOnce) {
            const QString failure = NorvikCommandRunner::kFailureMessage;
            ASSERT_TRUE(QTest::qWaitFor([&] { return alertMessages().contains(failure); }, kDeadline))
                << alertMessages().join(u'|').toStdString();
            EXPECT_EQ(alertMessages(), QStringList { failure });
            ASSERT_TRUE(closeAlert(persian(failure)));
            ASSERT_TRUE(QTest::qWaitFor([&] { return visibleAlertCount() == 0; }, kDeadline));
            flushDeletes();
        }
        if (c.next == Next::TapOnCarriedPage) {
            ASSERT_TRUE(showing(QStringLiteral("پرسش")));
        }
        if ((c.next == Next::TapOnCarriedPage || c.next == Next::RestoreThePage) && inFront() == QStringLiteral("پرسش")) {
            EXPECT_EQ(pageCaptions(hostView()).size(), 1) << pageCaptions(hostView()).join(u'|').toStdString();
            if (c.next == Next::RestoreThePage && c.leave == Leave::ModuleFinished)
                savePng(window.get(), "page-restored-after-module-finished.png");
            ASSERT_NO_FATAL_FAILURE(askAndCloseTheMessage());
        }
        const bool goesToAgain = c.next == Next::GotoPage || c.next == Next::GotoPageThatFinishes
            || c.next == Next::PageThatLeaves || c.next == Next::PageThatLeavesThroughAGoto;
        if (goesToAgain && inFront() == kAgain) {
            EXPECT_EQ(pageCaptions(hostView()).size(), 1) << pageCaptions(hostView()).join(u'|').toStdString();
            ASSERT_TRUE(tapMenuRow(0));
        }
        // A request made goes out within the turn that made it: a few turns later, it has come or never will.
        for (int turn = 0; turn < 5; ++turn) {
            QTest::qWait(20);
            flushDeletes();
        }
        if (c.sent) {
            EXPECT_TRUE(server.waitForRequests(before + 1));
        }
        const auto asked = [&] {
            QStringList targets;
            for (const LoopbackHttpServer::Request& request : server.requests().mid(before))
                targets << QString::fromLatin1(request.target);
            return targets.join(u' ').toStdString();
        };
        EXPECT_EQ(server.requestCount() > before, c.sent) << asked();
        EXPECT_EQ(inFront(), caption(c.inFront));
        EXPECT_EQ(ZeltoUtils::boxesShownOrDue(), c.boxStands);
        EXPECT_TRUE(alertMessages().isEmpty()) << alertMessages().join(u'|').toStdString();
        expectEveryPageOwned();

        ASSERT_TRUE(answerAndSettle());
        EXPECT_EQ(inFront(), caption(c.thenInFront));
        EXPECT_FALSE(ZeltoUtils::boxesShownOrDue());
        EXPECT_TRUE(alertMessages().isEmpty()) << alertMessages().join(u'|').toStdString();
        EXPECT_EQ(server.requestCount() - before, c.sent ? 1 : 0) << asked();
        expectEveryPageKeepsAWayBack();
    }
}

} // namespace
