// A run of command lists that goes past its budget of commands or wall time
// fails like a failed command, once, however deep it was nested; the tables
// it changed still reach the store, the loop goes on and the service can be
// used and left afterwards. The budgets are lowered here so that endless
// loops end quickly.
#include "EngineFixture.h"

#include "engine/NorvikCommandBudget.h"
#include "engine/NorvikDataSourceManager.h"
#include "engine/NorvikRequestSender.h"
#include "engine/NorvikWebRequestHook.h"
#include "foundation/TobrinDatabaseHelper.h"
#include "foundation/ZeltoUtils.h"
#include "gen/DataSourceDefinitionGenerator.h"
#include "support/LoopbackHttpServer.h"
#include "support/Waits.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QtEndian>

namespace {

// An endless `while`: every pass takes 0 from its countdown.
const QString kEndlessWhile = QStringLiteral(
    "<set variable='$countdown' value='5'/>"
    "<while><condition><simpleCondition param='$countdown' value='0' type='less' num='true'/></condition>"
    "<doCommand>%1<set variable='$countdown' expression='$countdown-0'/></doCommand></while>");

// Every system command raises the signal of its name on the running state,
// at once, as a dialog answered at once would.
class SignalRaisingCommands : public NorvikSystemCommandHook {
public:
    void runSystemCommand(const QString& name, const NorvikScopePtr&, NorvikCommandRunner& runner,
        MobileServiceItem*) override
    {
        if (runner.getAction())
            runner.getAction()->doSignal(name);
    }
};

class CommandBudgetTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        NorvikCommandBudget::setCommandLimit(20000);
        NorvikCommandBudget::setTimeLimitMs(60 * 1000);
    }
    void TearDown() override
    {
        NorvikCommandBudget::setCommandLimit(NorvikCommandBudget::kDefaultCommandLimit);
        NorvikCommandBudget::setTimeLimitMs(NorvikCommandBudget::kDefaultTimeLimitMs);
        NorvikCommandBudget::setNetworkWaitLimitMs(NorvikCommandBudget::kDefaultNetworkWaitLimitMs);
        NorvikRequestSender::setImageFetchTimeoutMs(m_imageFetchTimeoutMs);
        NorvikWebCommandHook::install(nullptr);
        EngineTest::TearDown();
    }

    // A small PNG picture, as a server answers it.
    static LoopbackHttpServer::Response picture(int delayMs)
    {
        QImage image(5, 4, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QByteArray png;
        QBuffer buffer(&png);
        EXPECT_TRUE(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"));
        LoopbackHttpServer::Response response = LoopbackHttpServer::Response::bytes(png, "image/png");
        response.delayMs = delayMs;
        return response;
    }

    static QString fetchFrom(const LoopbackHttpServer& server)
    {
        return QStringLiteral("<webRequestImageCall url='%1' resultVariable='$img'/>").arg(server.url("/p.png"));
    }

    // The run budget of the tests that show that waits are not spent from
    // it. What the run spends is the main thread's wall time, and a thread
    // that waits for a core spends it too: the budget stays far above the
    // few commands of those runs even when every core is busy, and their
    // pictures come later than it all the same.
    static constexpr int kWaitedRunBudgetMs = 1000;

    // A test's first request builds the wait box inside its run: widgets and
    // a style sheet, some 25 ms in a fresh process on a quiet machine and
    // longer than a second when every core is busy. The box is built here
    // beforehand, as every later request finds it, so that the measured run
    // holds only its commands and its waits.
    static void buildTheWaitBox()
    {
        ZeltoUtils::showProgressBar();
        ZeltoUtils::stopBoxesUnlessWaitedOn();
    }

    static QByteArray notesDefinition()
    {
        DataSourceDefinition notes;
        notes.name = QStringLiteral("Notes");
        notes.fields = { { QStringLiteral("n"), QStringLiteral("System.Int32") } };
        return writeDataSourceDefinitions({ notes });
    }

    // The rows of the saved Notes table; -1 when nothing is saved.
    static int storedNotes()
    {
        const QByteArray saved = TobrinDatabaseHelper::getInstance().loadTobrinTable(QStringLiteral("77_Notes"));
        return saved.size() < 8 ? -1 : qFromLittleEndian<qint32>(saved.constData() + 4);
    }

    static bool loopRuns()
    {
        QObject context;
        bool ticked = false;
        QTimer::singleShot(0, &context, [&] { ticked = true; });
        return QTest::qWaitFor([&] { return ticked; }, kComesWithinMs);
    }

    // After a cut run the loop answers, and the page's next command runs
    // without a failure: command 2 of the page leaves the service.
    void expectTheServiceGoesOn(NorvikPageHolder& page)
    {
        EXPECT_TRUE(loopRuns());
        closeMessages();
        page.doCommand(2);
        EXPECT_EQ(failureMessages(), 0);
        ASSERT_FALSE(systemCommands->calls.empty());
        EXPECT_EQ(systemCommands->calls.back().name, QStringLiteral("exit"));
    }

private:
    const int m_imageFetchTimeoutMs = NorvikRequestSender::imageFetchTimeoutMs();
};

}

TEST_F(CommandBudgetTest, AnEndlessWhileInAServiceFailsOnceAndTheServiceGoesOn)
{
    const QString insert = QStringLiteral(
        "<dataSourceInsert dataSourceName='Notes'><r><f name='n' value='$countdown'/></r></dataSourceInsert>");
    start(QStringLiteral(
              "<w><globalVars><v name='$countdown' type='int'/><v name='$after' type='string'/></globalVars>"
              "<workflowActions>"
              "<action stateId='0'><doCommand><goto stateId='1'/></doCommand></action>"
              "<showPage stateId='1' pageId='home'><onCommands>"
              "<c id='1'><doCommand>%1<set variable='$after' value='ran'/></doCommand></c>"
              "<c id='2'><doCommand><goto stateId='2'/></doCommand></c>"
              "</onCommands></showPage>"
              "<action stateId='2'><doCommand><systemCommand commandName='exit'/></doCommand></action>"
              "</workflowActions></w>")
              .arg(kEndlessWhile.arg(insert)),
        QStringLiteral("<pages><form id='home'/></pages>"), notesDefinition());
    ASSERT_EQ(TestPageHolder::built.size(), 1u);
    const auto page = TestPageHolder::built[0].lock();
    ASSERT_TRUE(page);

    page->doCommand(1);
    EXPECT_EQ(failureMessages(), 1);
    EXPECT_EQ(textOf(globals(), QStringLiteral("$countdown")), QStringLiteral("5"));
    EXPECT_TRUE(textOf(globals(), QStringLiteral("$after")).isEmpty());
    // Every row the loop inserted reached the store when the run ended.
    const auto notes = NorvikModuleRuntime::dataSourceManager(item.get())->selectDataSourceByName(nullptr, QStringLiteral("Notes"));
    ASSERT_TRUE(notes);
    EXPECT_GT(notes->getRowsCount(), 1000);
    EXPECT_EQ(storedNotes(), notes->getRowsCount());

    expectTheServiceGoesOn(*page);
}

TEST_F(CommandBudgetTest, EitherLimitEndsTheRun)
{
    struct Case {
        const char* name;
        qint64 commandLimit;
        int timeLimitMs;
        QString commands;
    };
    const Case cases[] = {
        { "endless while, commands", 20000, 60 * 1000, kEndlessWhile.arg(QString()) },
        { "endless while, time", 1'000'000'000'000, 200, kEndlessWhile.arg(QString()) },
        { "2^31 empty passes, commands", 20000, 60 * 1000,
            QStringLiteral("<for variable='$i' from='0' to='2147483647'><doCommand/></for>") },
        { "2^31 empty passes, time", 1'000'000'000'000, 200,
            QStringLiteral("<for variable='$i' from='0' to='2147483647'><doCommand/></for>") },
        // A failure inside a nested list ends only that list, but a run past
        // its budget ends every list around it.
        { "nested in a branch and a loop", 20000, 60 * 1000,
            QStringLiteral("<if><condition><conditionAnd/></condition><doCommand>"
                           "<foreach variable='$i'><params><p value='1'/><p value='2'/></params><doCommand>%1"
                           "<set variable='$after' value='after the inner loop'/></doCommand></foreach>"
                           "</doCommand></if>")
                .arg(kEndlessWhile.arg(QString())) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        closeMessages();
        NorvikCommandBudget::setCommandLimit(c.commandLimit);
        NorvikCommandBudget::setTimeLimitMs(c.timeLimitMs);
        const auto scope = scopeOf(QStringLiteral("$countdown:int $i:int $after:string"));
        const auto runner = runList(c.commands + QStringLiteral("<set variable='$after' value='ran'/>"), scope);
        EXPECT_TRUE(runner->lastRunFailed());
        EXPECT_EQ(failureMessages(), 1);
        EXPECT_TRUE(textOf(scope, QStringLiteral("$after")).isNull());
    }
}

TEST_F(CommandBudgetTest, EveryRunHasABudgetOfItsOwn)
{
    NorvikCommandBudget::setCommandLimit(1000);
    const QString loop = QStringLiteral(
        "<for variable='$i' from='0' to='300'><doCommand><set variable='$n' expression='$n+1'/></doCommand></for>");
    const auto scope = scopeOf(QStringLiteral("$i:int $n:int"));
    scope->getVariable(QStringLiteral("$n"))->setStringValue(QStringLiteral("0"));
    for (int run = 0; run < 4; ++run)
        EXPECT_FALSE(runList(loop, scope)->lastRunFailed()) << run;
    EXPECT_EQ(textOf(scope, QStringLiteral("$n")), QStringLiteral("1200"));
    // Four of those loops in one run are past it.
    EXPECT_TRUE(runList(loop + loop + loop + loop, scope)->lastRunFailed());
    EXPECT_EQ(failureMessages(), 1);
}

TEST_F(CommandBudgetTest, ASignalAnsweredInsideTheRunSharesItsBudget)
{
    NorvikSystemCommandHook::install(std::make_shared<SignalRaisingCommands>());
    start(QStringLiteral(
        "<w><globalVars><v name='$countdown' type='int'/><v name='$after' type='string'/></globalVars>"
        "<workflowActions><action stateId='0'>"
        "<doCommand><systemCommand commandName='loop'/><set variable='$after' value='ran'/></doCommand>"
        "<onSignals><s name='loop'><doCommand>%1</doCommand></s></onSignals>"
        "</action></workflowActions></w>").arg(kEndlessWhile.arg(QString())));
    // The signal's list fails first and tells of it; the list that raised
    // the signal then ends too, without a second message.
    EXPECT_EQ(failureMessages(), 1);
    EXPECT_TRUE(textOf(globals(), QStringLiteral("$after")).isEmpty());
}

// Waiting for a picture is the server's time, not the service's: pictures
// that come later than the whole budget still reach the page that shows
// them, and an endless loop on that page is still cut.
TEST_F(CommandBudgetTest, WaitingForAPictureIsNotSpentFromTheRun)
{
    constexpr int kBudgetMs = kWaitedRunBudgetMs;
    constexpr int kServerDelayMs = kBudgetMs + kBudgetMs / 5;
    NorvikCommandBudget::setTimeLimitMs(kBudgetMs);
    NorvikCommandBudget::setCommandLimit(1'000'000'000'000);  // only the time limit ends a run here
    NorvikWebRequestHook::install();
    buildTheWaitBox();
    QImage picture(5, 4, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"));
    LoopbackHttpServer server(LoopbackHttpServer::Threading::OwnThread);
    LoopbackHttpServer::Response slow = LoopbackHttpServer::Response::bytes(png, "image/png");
    slow.delayMs = kServerDelayMs;
    server.setDefaultResponse(slow);

    // Two slow pictures in a loop, then enough commands for the run's clock
    // to be read, then the page.
    const QString fetch = QStringLiteral("<webRequestImageCall url='%1' resultVariable='$img'/>").arg(server.url("/p.png"));
    QElapsedTimer clock;
    clock.start();
    start(QStringLiteral(
              "<w><globalVars><v name='$img' type='image'/><v name='$i' type='int'/><v name='$n' type='int'/>"
              "<v name='$countdown' type='int'/></globalVars>"
              "<workflowActions>"
              "<action stateId='0'><doCommand>"
              "<for variable='$i' from='0' to='2'><doCommand>%1</doCommand></for>"
              "<for variable='$i' from='1' to='40'><doCommand><set variable='$n' value='$i'/></doCommand></for>"
              "<goto stateId='1'/></doCommand></action>"
              "<showPage stateId='1' pageId='photo'><onCommands>"
              "<c id='1'><doCommand>%2</doCommand></c>"
              "</onCommands></showPage>"
              "</workflowActions></w>")
              .arg(fetch, kEndlessWhile.arg(QString())),
        QStringLiteral("<pages><form id='photo'/></pages>"));
    EXPECT_GE(clock.elapsed(), 2 * kServerDelayMs) << "both pictures came later than the whole budget";
    EXPECT_EQ(server.requestCount(), 2);
    EXPECT_EQ(failureMessages(), 0);
    EXPECT_EQ(globals()->getVariable(QStringLiteral("$img"))->getImageValue().size(), QSize(5, 4));
    ASSERT_EQ(TestPageHolder::built.size(), 1u);
    const auto page = TestPageHolder::built[0].lock();
    ASSERT_TRUE(page);

    page->doCommand(1);
    EXPECT_EQ(failureMessages(), 1);
}

// The waits of a run have a limit of their own: a loop that fetches a picture
// on every pass spends next to nothing of the run's time, yet would keep the
// window frozen for good. Once the waits come to the limit, the run fails as
// a run past its time does, and the service goes on.
TEST_F(CommandBudgetTest, AnEndlessPictureLoopIsCutOnceItsWaitsComeToTheNetworkLimit)
{
    constexpr int kNetworkLimitMs = 800;
    constexpr int kServerDelayMs = 100;
    NorvikCommandBudget::setNetworkWaitLimitMs(kNetworkLimitMs);
    // Far more passes than the waits allow; it only keeps a loop that is not
    // cut from running for good.
    NorvikCommandBudget::setCommandLimit(300);
    NorvikWebRequestHook::install();
    LoopbackHttpServer server(LoopbackHttpServer::Threading::OwnThread);
    server.setDefaultResponse(picture(kServerDelayMs));
    start(QStringLiteral(
              "<w><globalVars><v name='$img' type='image'/><v name='$countdown' type='int'/>"
              "<v name='$after' type='string'/></globalVars>"
              "<workflowActions>"
              "<action stateId='0'><doCommand><goto stateId='1'/></doCommand></action>"
              "<showPage stateId='1' pageId='photo'><onCommands>"
              "<c id='1'><doCommand>%1<set variable='$after' value='ran'/></doCommand></c>"
              "<c id='2'><doCommand><goto stateId='2'/></doCommand></c>"
              "</onCommands></showPage>"
              "<action stateId='2'><doCommand><systemCommand commandName='exit'/></doCommand></action>"
              "</workflowActions></w>")
              .arg(kEndlessWhile.arg(fetchFrom(server))),
        QStringLiteral("<pages><form id='photo'/></pages>"));
    ASSERT_EQ(TestPageHolder::built.size(), 1u);
    const auto page = TestPageHolder::built[0].lock();
    ASSERT_TRUE(page);

    page->doCommand(1);
    EXPECT_EQ(failureMessages(), 1);
    EXPECT_TRUE(textOf(globals(), QStringLiteral("$after")).isEmpty());
    // Every answer took at least the server's delay, so the limit was reached
    // by this many fetches at the most; a last one, given only the rest of
    // the limit, may come on top.
    EXPECT_GE(server.requestCount(), 2);
    EXPECT_LE(server.requestCount(), kNetworkLimitMs / kServerDelayMs + 1);
    EXPECT_EQ(globals()->getVariable(QStringLiteral("$img"))->getImageValue().size(), QSize(5, 4));

    expectTheServiceGoesOn(*page);
}

// A server that never answers holds the run no longer than the network limit,
// however long the fetch's own time-out.
TEST_F(CommandBudgetTest, AWaitLastsNoLongerThanWhatIsLeftOfTheNetworkLimit)
{
    constexpr int kNetworkLimitMs = 600;
    constexpr int kFetchTimeoutMs = 8000;
    NorvikCommandBudget::setNetworkWaitLimitMs(kNetworkLimitMs);
    NorvikCommandBudget::setCommandLimit(30);  // only keeps a loop that is not cut from running for good
    NorvikRequestSender::setImageFetchTimeoutMs(kFetchTimeoutMs);
    NorvikWebRequestHook::install();
    LoopbackHttpServer server(LoopbackHttpServer::Threading::OwnThread);
    LoopbackHttpServer::Response silent;
    silent.behaviour = LoopbackHttpServer::Behaviour::NeverAnswer;
    server.setDefaultResponse(silent);

    QElapsedTimer clock;
    clock.start();
    const auto scope = scopeOf(QStringLiteral("$img:image $countdown:int $after:string"));
    const auto runner = runList(kEndlessWhile.arg(fetchFrom(server)) + QStringLiteral("<set variable='$after' value='ran'/>"), scope);
    EXPECT_LT(clock.elapsed(), kFetchTimeoutMs / 2);
    EXPECT_TRUE(runner->lastRunFailed());
    EXPECT_EQ(failureMessages(), 1);
    EXPECT_TRUE(textOf(scope, QStringLiteral("$after")).isNull());
    EXPECT_GE(server.requestCount(), 1);
    EXPECT_TRUE(loopRuns());
}

// Slow pictures whose waits stay under the network limit are all fetched,
// though together they take twice the run's whole time.
TEST_F(CommandBudgetTest, SlowPicturesWithinTheNetworkLimitAreAllFetched)
{
    constexpr int kBudgetMs = kWaitedRunBudgetMs;
    constexpr int kPictures = 4;
    constexpr int kServerDelayMs = 2 * kBudgetMs / kPictures;
    NorvikCommandBudget::setTimeLimitMs(kBudgetMs);
    NorvikCommandBudget::setCommandLimit(1'000'000'000'000);  // only the time or the waits end a run here
    // Each wait lasts the server's delay and the fetch's own start (a thread,
    // a connection), which a busy machine stretches: the limit leaves room
    // for several times the delays.
    NorvikCommandBudget::setNetworkWaitLimitMs(5 * kPictures * kServerDelayMs);
    NorvikWebRequestHook::install();
    buildTheWaitBox();
    LoopbackHttpServer server(LoopbackHttpServer::Threading::OwnThread);
    server.setDefaultResponse(picture(kServerDelayMs));

    // The pictures, then enough commands for the run's clock to be read.
    QElapsedTimer clock;
    clock.start();
    const auto scope = scopeOf(QStringLiteral("$img:image $i:int $n:int $after:string"));
    const auto runner = runList(
        QStringLiteral("<for variable='$i' from='0' to='%1'><doCommand>%2</doCommand></for>"
                       "<for variable='$i' from='1' to='40'><doCommand><set variable='$n' value='$i'/></doCommand></for>"
                       "<set variable='$after' value='ran'/>")
            .arg(kPictures)
            .arg(fetchFrom(server)),
        scope);
    EXPECT_GE(clock.elapsed(), kPictures * kServerDelayMs) << "the pictures came later than the whole budget";
    EXPECT_FALSE(runner->lastRunFailed());
    EXPECT_EQ(failureMessages(), 0);
    EXPECT_EQ(textOf(scope, QStringLiteral("$after")), QStringLiteral("ran"));
    EXPECT_EQ(server.requestCount(), kPictures);
    EXPECT_EQ(scope->getVariable(QStringLiteral("$img"))->getImageValue().size(), QSize(5, 4));
}
