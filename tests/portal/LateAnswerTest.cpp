// An answer that comes after the service that asked for it has ended, on the
// real launch: a web-service call (the engine's command and the portal's),
// a text request and a download, each answered by a loopback server only
// once the test lets it. A service that goes back to the portal by itself
// while its request runs, and a resident who leaves a service once a message
// has taken its box down, then opens another group: the answer that comes
// afterwards runs none of the service's commands and says nothing. (Under
// AddressSanitizer these are also the tests that nothing reads the freed
// service record.) While the service still runs, the same answer is taken.
#include "PortalFixture.h"

#include "foundation/ZeltoUtils.h"
#include "gen/ServiceTextGenerator.h"
#include "pages/Portlet2.h"
#include "platform/AlertView.h"
#include "platform/UIButton.h"
#include "portal/BrindleViewController.h"
#include "portal/OldServicesListPage.h"
#include "support/LoopbackHttpServer.h"
#include "support/Waits.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPushButton>
#include <QTest>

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

enum class Kind { EngineWebService, PortalWebService, TextRequest, Download };

struct KindCase {
    const char* name;
    Kind kind;
};

const KindCase kKinds[] = {
    { "the engine's web-service call", Kind::EngineWebService },
    { "the portal's web-service call", Kind::PortalWebService },
    { "a text request", Kind::TextRequest },
    { "a download", Kind::Download },
};

QString soapAnswer(const QString& method)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                          "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                          "<%1Response xmlns=\"http://tempuri.org/\"><%1Result><ErrorMessage />ok</%1Result></%1Response>"
                          "</soap:Body></soap:Envelope>")
        .arg(method);
}

// The command that sends the kind's request; its answer raises "arrived"
// (a failed download raises it too).
QString callOf(Kind kind, const LoopbackHttpServer& server)
{
    switch (kind) {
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
                          "</globalVars><workflowActions>")
        + states + QStringLiteral("</workflowActions></workflow>");
}

const QString kPages = QStringLiteral(
    "<pages><menu id='ask' caption='پرسش'><generic><commands returnCommandId='9'>"
    "<command id='9' caption='بازگشت'/></commands></generic>"
    "<options><item id='1' caption='درخواست'/></options></menu>"
    "<textPage id='answered' caption='%1'><generic><commands returnCommandId='9'>"
    "<command id='9' caption='بازگشت'/></commands></generic>"
    "<content><textPart value='$answer' alignment='right'/></content></textPage></pages>");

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
        signUpInStore();
    }

    // (Stored once the launch has seeded the store: a store that has rows is not seeded.)
    // A service of the resident's: a menu whose one row sends the request and
    // then shows a message, which takes the box down while it runs.
    void writeResidentService(Kind kind)
    {
        writeService(9001,
            workflow(QStringLiteral("<showPage stateId='0' pageId='ask'><doCommand><set variable='$menuPage' value='$this'/>"
                                    "</doCommand><onCommands><command id='1'><doCommand>")
                + callOf(kind, server)
                + QStringLiteral("<pageCommand page='$menuPage' commandName='showMessage'><outputParams>"
                                 "<p name='msg' value='%1'/></outputParams></pageCommand>")
                      .arg(kOnItsWay)
                + QStringLiteral("</doCommand></command><command id='9'><doCommand>"
                                 "<systemCommand commandName='backToPortal'/></doCommand></command></onCommands>")
                + kAnswerSignal + QStringLiteral("</showPage>") + kAnsweredState));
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
        writeResource(QStringLiteral("w%1.x").arg(id), serviceTextFile(workflowText));
        writeResource(QStringLiteral("p%1.x").arg(id), serviceTextFile(kPages.arg(kAnswered)));
        QFile data(QDir(resources()).filePath(QStringLiteral("d1018.x")));
        ASSERT_TRUE(data.open(QIODevice::ReadOnly));
        writeResource(QStringLiteral("d%1.x").arg(id), data.readAll());
    }

    bool closeAlert(const QString& message)
    {
        for (AlertView* alert : AlertView::visibleAlerts()) {
            if (persian(alert->message()) == message && alert->buttonAtIndex(0))
                return clickOnScreen(static_cast<QWidget*>(alert->buttonAtIndex(0)));
        }
        return false;
    }
    // Every held answer goes out; true once each request has ended and the loop has run dry.
    bool answerAndSettle()
    {
        server.releaseHeldBodies();
        if (!QTest::qWaitFor([&] { return server.heldBodyCount() == 0 && !ZeltoUtils::boxesShownOrDue(); }, kDeadline))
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

    void relaunch()
    {
        resetProcessState();
        home = launch();
        ASSERT_TRUE(home);
        ASSERT_TRUE(waitForHiddenChecks());
    }

    LoopbackHttpServer server;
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

} // namespace
