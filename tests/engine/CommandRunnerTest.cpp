// The command runner: its failure rule, `set` and `setStringValue` by the
// target's type, the commands that bind parameters, and unknown names.

#include "EngineFixture.h"

#include "engine/NorvikException.h"
#include "engine/NorvikVariableValue.h"
#include "engine/NorvikWebCommandHook.h"
#include "foundation/ZeltoUtils.h"
#include "platform/AlertView.h"
#include "support/Waits.h"

#include <QTest>

class CommandRunnerTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        load(QStringLiteral("<w><globalVars><v name='$g' type='string'/></globalVars><workflowActions/></w>"));
    }
};

TEST_F(CommandRunnerTest, FirstFailureEndsTheListOnceAndKeepsEarlierWrites)
{
    const auto scope = scopeOf(QStringLiteral("$a:string $b:string"));
    const auto runner = runList(QStringLiteral("<set variable='$a' value='one'/><set variable='$missing' value='x'/>"
                                               "<set variable='$b' value='three'/>"),
        scope);
    EXPECT_TRUE(runner->lastRunFailed());
    EXPECT_EQ(textOf(scope, QStringLiteral("$a")), QStringLiteral("one"));
    EXPECT_TRUE(scope->getVariable(QStringLiteral("$b"))->getStringValue().isNull());
    EXPECT_EQ(failureMessages(), 1);
}

TEST_F(CommandRunnerTest, AFailureClosesTheWaitAndProgressBoxes)
{
    const auto shown = [](AlertView* box) { return box && box->isVisible(); };
    ZeltoUtils::showWaiting();
    ZeltoUtils::showProgressBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(ZeltoUtils::waitBox()) || shown(ZeltoUtils::progressBox()); }, kComesWithinMs));
    EXPECT_TRUE(runList(QStringLiteral("<set variable='$missing' value='x'/>"))->lastRunFailed());
    EXPECT_FALSE(shown(ZeltoUtils::waitBox()));
    EXPECT_FALSE(shown(ZeltoUtils::progressBox()));
    EXPECT_EQ(failureMessages(), 1);
}

TEST_F(CommandRunnerTest, UnknownCommandsAndTextDoNothing)
{
    const auto scope = scopeOf(QStringLiteral("$a:string $b:string"));
    runList(QStringLiteral("<set variable='$a' value='1'/>loose text<frobnicate/><Set variable='$b' value='no'/>"
                           "<set variable='$b' value='2'/>"),
        scope);
    EXPECT_EQ(textOf(scope, QStringLiteral("$a")), QStringLiteral("1"));
    EXPECT_EQ(textOf(scope, QStringLiteral("$b")), QStringLiteral("2"));
    EXPECT_EQ(failureMessages(), 0);
}

TEST_F(CommandRunnerTest, FailureInsideABranchEndsOnlyTheBranch)
{
    const auto scope = scopeOf(QStringLiteral("$after:string"));
    runList(QStringLiteral("<if><condition><simpleCondition param='a' value='a' type='equal'/></condition>"
                           "<doCommand><set variable='$nope' value='1'/></doCommand></if>"
                           "<set variable='$after' value='ran'/>"),
        scope);
    EXPECT_EQ(textOf(scope, QStringLiteral("$after")), QStringLiteral("ran"));
    EXPECT_EQ(failureMessages(), 1);
}

TEST_F(CommandRunnerTest, SetByTargetType)
{
    struct Case {
        const char* targetType;
        const char* command;
        const char* expected;
    };
    const Case cases[] = {
        { "int", "<set variable='$t' expression='7/2'/>", "3" },
        { "int", "<set variable='$t' expression='0-2.5'/>", "-2" },
        { "float", "<set variable='$t' expression='7/2'/>", "3.5" },
        { "string", "<set variable='$t' expression='7/2'/>", "3" },
        { "int", "<set variable='$t' value='$f'/>", "2.75" },   // value never converts
        { "int", "<set variable='$t' value='abc'/>", "abc" },    // an int may hold any text
        { "string", "<set variable='$t'/>", "" },
    };
    for (const auto& c : cases) {
        auto scope = scopeOf(QStringLiteral("$t:%1 $f:float").arg(QLatin1String(c.targetType)));
        scope->getVariable(QStringLiteral("$f"))->setStringValue(QStringLiteral("2.75"));
        runList(QLatin1String(c.command), scope);
        EXPECT_EQ(textOf(scope, QStringLiteral("$t")), QLatin1String(c.expected)) << c.targetType << " " << c.command;
    }
    EXPECT_EQ(failureMessages(), 0);
}

TEST_F(CommandRunnerTest, SetCopiesByTheTargetsTypeNotTheSources)
{
    auto scope = scopeOf(QStringLiteral("$ds:datasource $s:string $x:xmlvalue"));
    runList(QStringLiteral("<set variable='$ds' value='text'/><set variable='$x' value='$s'/>"), scope);
    EXPECT_FALSE(scope->getVariable(QStringLiteral("$ds"))->getDataSourceValue());
    EXPECT_TRUE(scope->getVariable(QStringLiteral("$ds"))->getStringValue().isNull());
    EXPECT_EQ(failureMessages(), 0);
}

TEST_F(CommandRunnerTest, SetFailures)
{
    const char* lists[] = {
        "<set variable='$undeclared' value='1'/>",
        "<set variable='$undeclared' expression='1+1'/>",
        "<set variable='$t' value='$undeclared'/>",
        "<set value='1'/>",
    };
    for (const char* list : lists) {
        closeMessages();
        auto scope = scopeOf(QStringLiteral("$t:string"));
        EXPECT_TRUE(runList(QLatin1String(list), scope)->lastRunFailed()) << list;
        EXPECT_EQ(failureMessages(), 1) << list;
    }
}

TEST_F(CommandRunnerTest, SetStringValueJoinsResolvedTextsAndIgnoresUndeclaredTargets)
{
    auto scope = scopeOf(QStringLiteral("$t:int $name:string"));
    scope->getVariable(QStringLiteral("$name"))->setStringValue(QStringLiteral("علی"));
    runList(QStringLiteral("<setStringValue variable='$t'><p value='سلام '/><p value='$name'/><p/><p value='!'/></setStringValue>"
                           "<setStringValue variable='$nobody'><p value='x'/></setStringValue>"),
        scope);
    EXPECT_EQ(textOf(scope, QStringLiteral("$t")), QStringLiteral("سلام علی!"));
    EXPECT_EQ(failureMessages(), 0);
    EXPECT_TRUE(runList(QStringLiteral("<setStringValue><p value='x'/></setStringValue>"), scope)->lastRunFailed());
}

TEST_F(CommandRunnerTest, SystemCommandBindsParametersByReferenceWithTheGlobals)
{
    auto scope = scopeOf(QStringLiteral("$src:string $dst:string $n:string"));
    scope->getVariable(QStringLiteral("$src"))->setStringValue(QStringLiteral("hello"));
    scope->getVariable(QStringLiteral("$n"))->setStringValue(QStringLiteral("echo"));
    runList(QStringLiteral("<systemCommand commandName='$n'><outputParams><p name='from' value='$src'/>"
                           "<p name='to' value='$dst'/></outputParams></systemCommand>"),
        scope);
    ASSERT_EQ(systemCommands->calls.size(), 1u);
    EXPECT_EQ(systemCommands->calls[0].name, QStringLiteral("echo"));
    EXPECT_EQ(textOf(scope, QStringLiteral("$dst")), QStringLiteral("hello"));
    EXPECT_TRUE(systemCommands->calls[0].parameters->getVariable(QStringLiteral("$g")));
    EXPECT_EQ(scope->getVariable(QStringLiteral("$dst"))->getVariableName(), QStringLiteral("$dst"));
}

TEST_F(CommandRunnerTest, SystemCommandWithAFailedBindingPassesNoScope)
{
    runList(QStringLiteral("<systemCommand commandName='x'><outputParams><p name='a' value='$nobody'/></outputParams>"
                           "</systemCommand>"));
    ASSERT_EQ(systemCommands->calls.size(), 1u);
    EXPECT_FALSE(systemCommands->calls[0].parameters);
    EXPECT_EQ(failureMessages(), 0);
}

TEST_F(CommandRunnerTest, CallAlwaysFailsAfterBinding)
{
    auto scope = scopeOf(QStringLiteral("$a:string"));
    runList(QStringLiteral("<call><outputParams><p name='x' value='$a'/></outputParams></call>"), scope);
    EXPECT_EQ(failureMessages(), 1);
    EXPECT_EQ(scope->getVariable(QStringLiteral("$a"))->getVariableName(), QStringLiteral("$a"));
}

TEST_F(CommandRunnerTest, DebugVariableValueHasNoVisibleEffect)
{
    auto scope = scopeOf(QStringLiteral("$a:string"));
    EXPECT_FALSE(runList(QStringLiteral("<debugVariableValue variable='$a'/><debugVariableValue/>"), scope)->lastRunFailed());
    EXPECT_EQ(messages().size(), 0);
}

TEST_F(CommandRunnerTest, ListVarsDeclaringACallersNameClearIt)
{
    auto scope = scopeOf(QStringLiteral("$shared:string"));
    scope->getVariable(QStringLiteral("$shared"))->setStringValue(QStringLiteral("kept?"));
    runList(QStringLiteral("<vars><v name='$shared' type='int'/><v name='$own' type='string'/></vars>"), scope);
    EXPECT_TRUE(scope->getVariable(QStringLiteral("$shared"))->getStringValue().isNull());
    EXPECT_FALSE(scope->getVariable(QStringLiteral("$own")));
}

namespace {

// Notes each web command it is handed, as "name:url" ("+image" for an image).
class RecordingWebHook : public NorvikWebCommandHook {
public:
    void callWebRequestFromXML(NorvikCommandRunner&, const XmlNode& command, bool responseIsImage) override
    {
        calls.append(command.nodeName() + QLatin1Char(':') + command.getAttribute(QStringLiteral("url"))
            + (responseIsImage ? QStringLiteral("+image") : QString()));
    }
    void callWebServiceFromXML(NorvikCommandRunner&, const XmlNode& command) override
    {
        calls.append(command.nodeName() + QLatin1Char(':') + command.getAttribute(QStringLiteral("url")));
    }
    QStringList calls;
};

} // namespace

TEST_F(CommandRunnerTest, WebCommandsDoNothingUntilARequestManagerIsInstalled)
{
    const QString commands = QStringLiteral("<webRequestCall url='http://127.0.0.1:1/a' resultVariable='$r'/>"
                                            "<webRequestImageCall url='http://127.0.0.1:1/b'/><webServiceCall url='http://127.0.0.1:1/c'/>");
    auto scope = scopeOf(QStringLiteral("$r:string"));
    const auto runner = runList(commands, scope);
    EXPECT_FALSE(runner->lastRunFailed());
    EXPECT_TRUE(scope->getVariable(QStringLiteral("$r"))->getStringValue().isNull());

    // Once a manager is there, each command goes to it as what it is.
    auto hook = std::make_shared<RecordingWebHook>();
    NorvikWebCommandHook::install(hook);
    const bool failed = runList(commands, scope)->lastRunFailed();
    NorvikWebCommandHook::install(nullptr);
    EXPECT_FALSE(failed);
    EXPECT_EQ(hook->calls, QStringList({ "webRequestCall:http://127.0.0.1:1/a", "webRequestImageCall:http://127.0.0.1:1/b+image",
                               "webServiceCall:http://127.0.0.1:1/c" }));
}

TEST_F(CommandRunnerTest, ARunnerOverNoElementCannotBeBuilt)
{
    EXPECT_THROW(NorvikCommandRunner::init(nullptr, nullptr, nullptr, item.get()), NorvikNullReferenceException);
}

TEST_F(CommandRunnerTest, EveryCommandNameIsDispatched)
{
    const char* names[] = { "goto", "set", "setStringValue", "systemCommand", "restore", "call", "pageCommand", "if",
        "while", "for", "foreach", "dataSourceSelect", "dataSourceInsert", "dataSourceDelete", "dataSourceUpdate",
        "dataSourceCount", "dataSourceRowGetFieldValue", "dataSourceSelectRow", "webRequestCall", "webRequestImageCall",
        "webServiceCall", "xmlGetChildCount", "xmlGetNodeValue", "xmlGetNode", "xmlGetNodeName",
        "xmlConvertFromXMLString", "xmlSetPath", "debugVariableValue", "gotoModule" };
    auto runner = NorvikCommandRunner::init(XmlNode::element(QStringLiteral("doCommand")), scopeOf(QString()), nullptr, item.get());
    for (const char* name : names) {
        bool known = false;
        try {
            known = runner->executeCommand(QLatin1String(name), XmlNode::element(QLatin1String(name)));
        } catch (const std::exception&) {
            known = true;   // it was dispatched and failed on its empty element
        }
        EXPECT_TRUE(known) << name;
    }
    EXPECT_FALSE(runner->executeCommand(QStringLiteral("GOTO"), XmlNode::element(QStringLiteral("GOTO"))));
}
