// The command runner: its failure rule, `set` and `setStringValue` by the
// target's type, the commands that bind parameters, the dispatch of every
// command name to its own operation, and unknown names.

#include "EngineFixture.h"

#include "engine/NorvikCommandBudget.h"
#include "engine/NorvikDataSource.h"
#include "engine/NorvikDataSourceManager.h"
#include "engine/NorvikDataSourceRow.h"
#include "engine/NorvikException.h"
#include "engine/NorvikVariableValue.h"
#include "engine/NorvikWebCommandHook.h"
#include "engine/NorvikXMLUtils.h"
#include "foundation/DatabaseHelper.h"
#include "foundation/ZeltoUtils.h"
#include "gen/DataSourceDefinitionGenerator.h"
#include "gen/PortalDbGenerator.h"
#include "platform/AlertView.h"
#include "support/Waits.h"

#include <QTest>

#include <functional>
#include <vector>

// Every test here gets a service with a single global `$g`; the system-command test looks for that
// global in the scope handed to the hook.
class CommandRunnerTest : public EngineTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, and the load then replaces the fixture service's workflow
        // with the one-global workflow below.
        EngineTest::SetUp();
        load(QStringLiteral("<w><globalVars><v name='$g' type='string'/></globalVars><workflowActions/></w>"));
    }
};

// The list runs in order. The second `set` names an undeclared variable, so the run fails there:
// `$a` keeps its write, the third command never runs, and exactly one failure message is shown.
TEST_F(CommandRunnerTest, FirstFailureEndsTheListOnceAndKeepsEarlierWrites)
{
    const auto scope = scopeOf(QStringLiteral("$a:string $b:string"));
    const auto runner = runList(QStringLiteral("<set variable='$a' value='one'/><set variable='$missing' value='x'/>"
                                               "<set variable='$b' value='three'/>"),
        scope);
    EXPECT_TRUE(runner->lastRunFailed());
    EXPECT_EQ(textOf(scope, QStringLiteral("$a")), QStringLiteral("one"));
    // `isNull`, not `isEmpty`: `$b` was never written at all, which an empty string would not
    // show.
    EXPECT_TRUE(scope->getVariable(QStringLiteral("$b"))->getStringValue().isNull());
    EXPECT_EQ(failureMessages(), 1);
}

// A failed run also closes the wait box and the progress box opened before it.
TEST_F(CommandRunnerTest, AFailureClosesTheWaitAndProgressBoxes)
{
    // A box that was never created (null) counts as not shown, so the checks below hold whichever
    // of the two boxes exists.
    const auto shown = [](AlertView* box) { return box && box->isVisible(); };
    ZeltoUtils::showWaiting();
    ZeltoUtils::showProgressBar();
    // The test first waits until at least one box is really visible, so the checks after the run
    // show a close and not a box that never appeared.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(ZeltoUtils::waitBox()) || shown(ZeltoUtils::progressBox()); }, kComesWithinMs));
    EXPECT_TRUE(runList(QStringLiteral("<set variable='$missing' value='x'/>"))->lastRunFailed());
    EXPECT_FALSE(shown(ZeltoUtils::waitBox()));
    EXPECT_FALSE(shown(ZeltoUtils::progressBox()));
    EXPECT_EQ(failureMessages(), 1);
}

// Loose text, an unknown element and the miscased `Set` are each skipped without a failure. The
// list goes on past them, which is why `$b` ends as "2" and never takes "no".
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

// The failing `set` inside the branch ends only the branch's own list. The outer list still
// reaches `$after`, and the failure is still told once.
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
        // Each case gets a fresh scope with `$t` of the case's type and a float `$f`, so no case
        // sees another's result.
        auto scope = scopeOf(QStringLiteral("$t:%1 $f:float").arg(QLatin1String(c.targetType)));
        // `$f` holds 2.75 for the case that copies it by `value` into an int target.
        scope->getVariable(QStringLiteral("$f"))->setStringValue(QStringLiteral("2.75"));
        runList(QLatin1String(c.command), scope);
        // The streamed type and command name tell which case of the table failed.
        EXPECT_EQ(textOf(scope, QStringLiteral("$t")), QLatin1String(c.expected)) << c.targetType << " " << c.command;
    }
    // No case counts as a failure, not even text stored into an int.
    EXPECT_EQ(failureMessages(), 0);
}

// Text set into a datasource variable leaves it with neither a datasource nor a string. Copying an
// unset string into an xmlvalue also runs without failure.
TEST_F(CommandRunnerTest, SetCopiesByTheTargetsTypeNotTheSources)
{
    auto scope = scopeOf(QStringLiteral("$ds:datasource $s:string $x:xmlvalue"));
    runList(QStringLiteral("<set variable='$ds' value='text'/><set variable='$x' value='$s'/>"), scope);
    EXPECT_FALSE(scope->getVariable(QStringLiteral("$ds"))->getDataSourceValue());
    EXPECT_TRUE(scope->getVariable(QStringLiteral("$ds"))->getStringValue().isNull());
    EXPECT_EQ(failureMessages(), 0);
}

// Each list fails on its own: an undeclared target (by value or by expression), an undeclared
// source, and a `set` without a `variable` attribute.
TEST_F(CommandRunnerTest, SetFailures)
{
    const char* lists[] = {
        "<set variable='$undeclared' value='1'/>",
        "<set variable='$undeclared' expression='1+1'/>",
        "<set variable='$t' value='$undeclared'/>",
        "<set value='1'/>",
    };
    for (const char* list : lists) {
        // Messages are closed before each list, so the count of one belongs to that list alone.
        closeMessages();
        auto scope = scopeOf(QStringLiteral("$t:string"));
        EXPECT_TRUE(runList(QLatin1String(list), scope)->lastRunFailed()) << list;
        EXPECT_EQ(failureMessages(), 1) << list;
    }
}

// `setStringValue` joins the resolved value of each `p` in order. A `p` without a value adds
// nothing, and non-Latin text passes through unchanged. An int target takes the joined text, and
// an undeclared target is skipped without failure.
TEST_F(CommandRunnerTest, SetStringValueJoinsResolvedTextsAndIgnoresUndeclaredTargets)
{
    auto scope = scopeOf(QStringLiteral("$t:int $name:string"));
    scope->getVariable(QStringLiteral("$name"))->setStringValue(QStringLiteral("علی"));
    runList(QStringLiteral("<setStringValue variable='$t'><p value='سلام '/><p value='$name'/><p/><p value='!'/></setStringValue>"
                           "<setStringValue variable='$nobody'><p value='x'/></setStringValue>"),
        scope);
    EXPECT_EQ(textOf(scope, QStringLiteral("$t")), QStringLiteral("سلام علی!"));
    EXPECT_EQ(failureMessages(), 0);
    // Unlike an undeclared target, a missing `variable` attribute fails the run.
    EXPECT_TRUE(runList(QStringLiteral("<setStringValue><p value='x'/></setStringValue>"), scope)->lastRunFailed());
}

// `commandName` is resolved like a value, so `$n` gives "echo". `$dst` reading "hello" after the
// call shows that the parameter named `to` is the caller's `$dst` itself.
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
    // The scope handed to the hook also reaches the service's globals, here the fixture's `$g`.
    EXPECT_TRUE(systemCommands->calls[0].parameters->getVariable(QStringLiteral("$g")));
    // Binding leaves the caller's variable under its own name and does not rename it to the
    // parameter's name.
    EXPECT_EQ(scope->getVariable(QStringLiteral("$dst"))->getVariableName(), QStringLiteral("$dst"));
}

// When a parameter's source is undeclared, the hook is still called, but with no scope at all, and
// no failure is shown.
TEST_F(CommandRunnerTest, SystemCommandWithAFailedBindingPassesNoScope)
{
    runList(QStringLiteral("<systemCommand commandName='x'><outputParams><p name='a' value='$nobody'/></outputParams>"
                           "</systemCommand>"));
    ASSERT_EQ(systemCommands->calls.size(), 1u);
    EXPECT_FALSE(systemCommands->calls[0].parameters);
    EXPECT_EQ(failureMessages(), 0);
}

// `call` binds its output parameters first and then fails every time; the bound variable keeps its
// name afterwards.
TEST_F(CommandRunnerTest, CallAlwaysFailsAfterBinding)
{
    auto scope = scopeOf(QStringLiteral("$a:string"));
    runList(QStringLiteral("<call><outputParams><p name='x' value='$a'/></outputParams></call>"), scope);
    EXPECT_EQ(failureMessages(), 1);
    EXPECT_EQ(scope->getVariable(QStringLiteral("$a"))->getVariableName(), QStringLiteral("$a"));
}

// With or without a `variable`, `debugVariableValue` runs without failure and shows no message of
// any kind, not just no failure message.
TEST_F(CommandRunnerTest, DebugVariableValueHasNoVisibleEffect)
{
    auto scope = scopeOf(QStringLiteral("$a:string"));
    EXPECT_FALSE(runList(QStringLiteral("<debugVariableValue variable='$a'/><debugVariableValue/>"), scope)->lastRunFailed());
    EXPECT_EQ(messages().size(), 0);
}

// A `vars` list that declares the caller's `$shared` again clears the caller's value to null. A
// variable that only the list declares, `$own`, is not left in the caller's scope.
TEST_F(CommandRunnerTest, ListVarsDeclaringACallersNameClearIt)
{
    auto scope = scopeOf(QStringLiteral("$shared:string"));
    scope->getVariable(QStringLiteral("$shared"))->setStringValue(QStringLiteral("kept?"));
    runList(QStringLiteral("<vars><v name='$shared' type='int'/><v name='$own' type='string'/></vars>"), scope);
    EXPECT_TRUE(scope->getVariable(QStringLiteral("$shared"))->getStringValue().isNull());
    EXPECT_FALSE(scope->getVariable(QStringLiteral("$own")));
}

namespace {

// Notes each web command it is handed, as "request|service:name:url"
// ("+image" for an image).
class RecordingWebHook : public NorvikWebCommandHook {
public:
    // A request records the element's name and its `url` attribute, plus "+image" when the runner
    // asks for an image response.
    void callWebRequestFromXML(NorvikCommandRunner&, const XmlNode& command, bool responseIsImage) override
    {
        calls.append(QStringLiteral("request:") + command.nodeName() + QLatin1Char(':') + command.getAttribute(QStringLiteral("url"))
            + (responseIsImage ? QStringLiteral("+image") : QString()));
    }
    // A service call is recorded under "service:" with the element name and url, and never with an
    // image mark.
    void callWebServiceFromXML(NorvikCommandRunner&, const XmlNode& command) override
    {
        calls.append(QStringLiteral("service:") + command.nodeName() + QLatin1Char(':') + command.getAttribute(QStringLiteral("url")));
    }
    // The calls are kept in the order the runner handed them over.
    QStringList calls;
};

} // namespace

// With no web hook installed, all three web commands are passed over without failure, and `$r` is
// never written.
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
    // The hook is removed right after the run and before the expectations, so this global install
    // does not outlive the one list it records.
    NorvikWebCommandHook::install(hook);
    const bool failed = runList(commands, scope)->lastRunFailed();
    NorvikWebCommandHook::install(nullptr);
    EXPECT_FALSE(failed);
    EXPECT_EQ(hook->calls, QStringList({ "request:webRequestCall:http://127.0.0.1:1/a",
                               "request:webRequestImageCall:http://127.0.0.1:1/b+image", "service:webServiceCall:http://127.0.0.1:1/c" }));
}

// `init` throws `NorvikNullReferenceException` when no command element is given, so no runner
// exists over a null list.
TEST_F(CommandRunnerTest, ARunnerOverNoElementCannotBeBuilt)
{
    EXPECT_THROW(NorvikCommandRunner::init(nullptr, nullptr, nullptr, item.get()), NorvikNullReferenceException);
}

namespace {

// A service for the dispatch test: a state that writes `$t`, a page state
// that counts its entries and keeps itself in `$saved`, and a table of notes.
const QString kDispatchWorkflow = QStringLiteral(
    "<w><globalVars><v name='$t' type='string'/><v name='$n' type='int'/><v name='$i' type='int'/>"
    "<v name='$s' type='string'/><v name='$log' type='string'/><v name='$src' type='string'/>"
    "<v name='$saved' type='action'/><v name='$sel' type='datasource'/><v name='$row' type='datasourceRow'/>"
    "<v name='$doc' type='xmlvalue'/><v name='$node' type='xmlvalue'/><v name='$p' type='xmlpath'/></globalVars>"
    "<workflowActions><action stateId='1'><doCommand><set variable='$t' value='state 1'/></doCommand></action>"
    "<showPage stateId='2' pageId='list'><doCommand><set variable='$n' expression='$n+1'/>"
    "<set variable='$saved' value='$this'/></doCommand></showPage></workflowActions></w>");

// The Notes table holds "milk" (count 2) and then "bread" (count 1). The select, update, delete
// and row-index checks below rely on this order.
QByteArray dispatchNotes()
{
    DataSourceDefinition notes;
    notes.name = "Notes";
    notes.fields = { { "title", "System.String" }, { "count", "System.Int32" } };
    notes.rows = { { QStringLiteral("milk"), 2 }, { QStringLiteral("bread"), 1 } };
    return writeDataSourceDefinitions({ notes });
}

// A null datasource gives an empty list, so a row whose select produced nothing shows up as a list
// mismatch instead of a crash.
QStringList fieldOfEveryRow(const NorvikDataSourcePtr& dataSource, const char* field)
{
    QStringList values;
    if (dataSource) {
        for (const auto& row : dataSource->getAllRows())
            values.append(row->getFieldValue(field));
    }
    return values;
}

} // namespace

// Each command name reaches its own operation: every row's element has an
// effect only that operation gives, so a name sent to another operation, or
// to none, fails its row.
TEST_F(CommandRunnerTest, EveryCommandNameReachesItsOwnOperation)
{
    // A second service, id 88, whose state 3 writes `$back`. The `gotoModule` row reaches it
    // through the module factory and gets `$back` back into `$t` through its output parameter.
    const auto other = MobileServiceItem::create();
    other->setServerID(88);
    other->setContentType(MobileServiceItem::SERVICE_INTERNET);
    other->setWorkflowContent(QStringLiteral("<w><workflowActions><action stateId='3'><doCommand>"
                                             "<set variable='$back' value='other service'/></doCommand></action></workflowActions></w>"));
    other->setPageContent(QStringLiteral("<pages/>"));
    QString askedModule;
    // The factory records the id followed by the key it is asked for, so the `gotoModule` row can
    // check "88k".
    NorvikModuleRuntime::setModuleFactory([&](int id, const QString& key) {
        askedModule = QString::number(id) + key;
        return other;
    });
    auto web = std::make_shared<RecordingWebHook>();
    NorvikWebCommandHook::install(web);

    // These helpers look the globals and the table up each time they are called, because every row
    // loads its service anew.
    const auto text = [this](const char* name) { return textOf(globals(), QLatin1String(name)); };
    const auto variable = [this](const char* name) { return globals()->getVariable(QLatin1String(name)); };
    const auto notes = [this] { return NorvikModuleRuntime::dataSourceManager(item.get())->dataSource(QStringLiteral("Notes")); };
    const QString selectAll = QStringLiteral("<dataSourceSelect fromDataSourceName='Notes' toDataSourceName='$sel'/>");
    const QString loadDoc = QStringLiteral("<xmlConvertFromXMLString fromString='$src' toVariable='$doc'/>");
    // Captured by reference in the rows: the `xmlSetPath` check compares `$p` with the command
    // element of the row being run.
    XmlNodePtr element; // the command element of the row being run

    // `setup` runs as an ordinary list before the command. An empty `check` marks the one row
    // whose command must throw instead of succeed.
    struct Row {
        const char* name;
        QString setup;   // run as a list before the command
        QString command;
        std::function<void()> check;
    };
    const std::vector<Row> rows = {
        { "goto", {}, QStringLiteral("<goto stateId='1'/>"), [&] { EXPECT_EQ(text("$t"), "state 1"); } },
        { "set", {}, QStringLiteral("<set variable='$t' value='set'/>"), [&] { EXPECT_EQ(text("$t"), "set"); } },
        { "setStringValue", {}, QStringLiteral("<setStringValue variable='$t'><p value='joined '/><p value='text'/></setStringValue>"),
            [&] { EXPECT_EQ(text("$t"), "joined text"); } },
        { "systemCommand", {}, QStringLiteral("<systemCommand commandName='ping'/>"), [&] {
             ASSERT_EQ(systemCommands->calls.size(), 1u);
             EXPECT_EQ(systemCommands->calls[0].name, "ping");
         } },
        { "restore", QStringLiteral("<goto stateId='2'/>"), QStringLiteral("<restore state='$saved'/>"), [&] {
             // `restore` enters the saved page state again: its entry list runs a second time (so
             // `$n` is 2), and the one page built is presented twice.
             EXPECT_EQ(text("$n"), "2");
             ASSERT_EQ(TestPageHolder::built.size(), 1u);
             EXPECT_EQ(TestPageHolder::built[0].lock()->presented, 2);
         } },
        { "call", {}, QStringLiteral("<call/>"), {} },  // its own failure, checked below
        { "pageCommand", QStringLiteral("<goto stateId='2'/>"), QStringLiteral("<pageCommand page='$saved' commandName='ping'/>"), [&] {
             // `pageCommand` reaches the page held in `$saved`, the state that entered itself
             // there during setup.
             ASSERT_EQ(TestPageHolder::built.size(), 1u);
             EXPECT_EQ(TestPageHolder::built[0].lock()->pageCommands, QStringList({ "ping" }));
         } },
        { "if", QStringLiteral("<set variable='$n' value='0'/>"),
            QStringLiteral("<if><condition><simpleCondition param='a' value='a' type='equal'/></condition>"
                           "<doCommand><set variable='$n' expression='$n+1'/></doCommand></if>"),
            [&] { EXPECT_EQ(text("$n"), "1"); } },
        { "while", QStringLiteral("<set variable='$n' value='0'/>"),
            QStringLiteral("<while><condition><simpleCondition param='$n' value='3' type='large' num='true'/></condition>"
                           "<doCommand><set variable='$n' expression='$n+1'/></doCommand></while>"),
            [&] { EXPECT_EQ(text("$n"), "3"); } },
        { "for", QStringLiteral("<set variable='$log' value=''/>"),
            QStringLiteral("<for variable='$i' from='0' to='3'><doCommand><setStringValue variable='$log'><p value='$log'/>"
                           "<p value='$i'/></setStringValue></doCommand></for>"),
            [&] { EXPECT_EQ(text("$log"), "012"); } },
        { "foreach", QStringLiteral("<set variable='$log' value=''/>"),
            QStringLiteral("<foreach variable='$s'><params><p value='a'/><p value='b'/></params><doCommand>"
                           "<setStringValue variable='$log'><p value='$log'/><p value='$s'/></setStringValue></doCommand></foreach>"),
            [&] { EXPECT_EQ(text("$log"), "ab"); } },
        { "dataSourceSelect", {},
            QStringLiteral("<dataSourceSelect fromDataSourceName='Notes' toDataSourceName='$sel'><f name='title' value='bread'/>"
                           "</dataSourceSelect>"),
            [&] { EXPECT_EQ(fieldOfEveryRow(variable("$sel")->getDataSourceValue(), "title"), QStringList({ "bread" })); } },
        { "dataSourceInsert", {},
            QStringLiteral("<dataSourceInsert dataSourceName='Notes'><r><f name='title' value='tea'/></r></dataSourceInsert>"),
            [&] { EXPECT_EQ(fieldOfEveryRow(notes(), "title"), QStringList({ "milk", "bread", "tea" })); } },
        { "dataSourceDelete",
            QStringLiteral("<dataSourceSelect fromDataSourceName='Notes' toDataSourceName='$sel'><f name='title' value='milk'/>"
                           "</dataSourceSelect>"),
            QStringLiteral("<dataSourceDelete selectedRowsDataSourceName='$sel'/>"),
            [&] { EXPECT_EQ(fieldOfEveryRow(notes(), "title"), QStringList({ "bread" })); } },
        { "dataSourceUpdate",
            QStringLiteral("<dataSourceSelect fromDataSourceName='Notes' toDataSourceName='$sel'><f name='title' value='bread'/>"
                           "</dataSourceSelect>"),
            QStringLiteral("<dataSourceUpdate selectedRowsDataSourceName='$sel'><f name='count' value='9'/></dataSourceUpdate>"),
            [&] { EXPECT_EQ(fieldOfEveryRow(notes(), "count"), QStringList({ "2", "9" })); } },
        { "dataSourceCount", selectAll, QStringLiteral("<dataSourceCount dataSource='$sel' toVariable='$n'/>"),
            [&] { EXPECT_EQ(text("$n"), "2"); } },
        { "dataSourceRowGetFieldValue", selectAll + QStringLiteral("<dataSourceSelectRow dataSource='$sel' rowIndex='1' toVariable='$row'/>"),
            QStringLiteral("<dataSourceRowGetFieldValue rowVariable='$row'><f name='title' toVariable='$t'/></dataSourceRowGetFieldValue>"),
            [&] { EXPECT_EQ(text("$t"), "bread"); } },
        { "dataSourceSelectRow", selectAll, QStringLiteral("<dataSourceSelectRow dataSource='$sel' rowIndex='1' toVariable='$row'/>"), [&] {
             // Row index 1 selects "bread", the second row, so row indices count from zero.
             const auto row = variable("$row")->getDataSourceRowValue();
             ASSERT_TRUE(row);
             EXPECT_EQ(row->getFieldValue("title"), "bread");
         } },
        { "webRequestCall", {}, QStringLiteral("<webRequestCall url='http://127.0.0.1:1/a'/>"),
            [&] { EXPECT_EQ(web->calls, QStringList({ "request:webRequestCall:http://127.0.0.1:1/a" })); } },
        { "webRequestImageCall", {}, QStringLiteral("<webRequestImageCall url='http://127.0.0.1:1/b'/>"),
            [&] { EXPECT_EQ(web->calls, QStringList({ "request:webRequestImageCall:http://127.0.0.1:1/b+image" })); } },
        { "webServiceCall", {}, QStringLiteral("<webServiceCall url='http://127.0.0.1:1/c'/>"),
            [&] { EXPECT_EQ(web->calls, QStringList({ "service:webServiceCall:http://127.0.0.1:1/c" })); } },
        { "xmlGetChildCount", loadDoc, QStringLiteral("<xmlGetChildCount toVariable='$n' fromXML='$doc'><path><r/></path></xmlGetChildCount>"),
            [&] { EXPECT_EQ(text("$n"), "2"); } },
        { "xmlGetNodeValue", loadDoc,
            QStringLiteral("<xmlGetNodeValue toVariable='$t' fromXML='$doc'><path><r/><node name='a'/></path></xmlGetNodeValue>"),
            [&] { EXPECT_EQ(text("$t"), "text"); } },
        { "xmlGetNode", loadDoc,
            QStringLiteral("<xmlGetNode toVariable='$node' fromXML='$doc'><path><r/><child index='1'/></path></xmlGetNode>"), [&] {
                // Child index 1 of `<r><a>text</a><b/></r>` is `b`, so child indices also count
                // from zero.
                const auto node = variable("$node")->getXmlValue();
                ASSERT_TRUE(node);
                EXPECT_EQ(node->nodeName(), "b");
            } },
        { "xmlGetNodeName",
            loadDoc + QStringLiteral("<xmlGetNode toVariable='$node' fromXML='$doc'><path><r/><child index='1'/></path></xmlGetNode>"),
            QStringLiteral("<xmlGetNodeName toVariable='$t' nodeVariable='$node'/>"), [&] { EXPECT_EQ(text("$t"), "b"); } },
        { "xmlConvertFromXMLString", {}, QStringLiteral("<xmlConvertFromXMLString fromString='$src' toVariable='$doc'/>"), [&] {
             // The converted document's node is its root element `r`.
             const auto doc = variable("$doc")->getXmlValue();
             ASSERT_TRUE(doc);
             EXPECT_EQ(doc->nodeName(), "r");
         } },
        { "xmlSetPath", {}, QStringLiteral("<xmlSetPath toVariable='$p'><r/><child index='1'/></xmlSetPath>"),
            [&] { EXPECT_EQ(variable("$p")->getXmlPathValue(), element); } },
        // It shows nothing and changes nothing: its element carries what the
        // commands that write would act on, and none of it happens.
        { "debugVariableValue", QStringLiteral("<set variable='$t' value='kept'/>") + selectAll,
            QStringLiteral("<debugVariableValue variable='$t' value='changed' fromString='$src' toVariable='$doc' dataSourceName='Notes'"
                           " selectedRowsDataSourceName='$sel'><r><f name='title' value='added'/></r><f name='count' value='7'/>"
                           "</debugVariableValue>"),
            [&] {
                // `$t`, `$doc` and both columns of Notes are exactly as the setup left them.
                EXPECT_EQ(text("$t"), "kept");
                EXPECT_FALSE(variable("$doc")->getXmlValue());
                EXPECT_EQ(fieldOfEveryRow(notes(), "title"), QStringList({ "milk", "bread" }));
                EXPECT_EQ(fieldOfEveryRow(notes(), "count"), QStringList({ "2", "1" }));
            } },
        { "gotoModule", {},
            QStringLiteral("<gotoModule moduleId='88' stateId='3' key='k'><outputParams><p name='$back' value='$t'/></outputParams>"
                           "</gotoModule>"),
            [&] {
                // The module id and the key come from the element's `moduleId` and `key`
                // attributes.
                EXPECT_EQ(askedModule, "88k");
                EXPECT_EQ(text("$t"), "other service");
            } },
    };

    // Row names in table order: each row's store file is named by its position in this list, and
    // the list is checked against the dispatcher's names at the end.
    QStringList tabled;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        tabled.append(QLatin1String(row.name));
        // A store and a service of its own, so no row sees another's writes.
        const QString store = folder.filePath(QStringLiteral("dispatch-%1.sqlite").arg(tabled.size()));
        // The store is generated and made current before the load, so the service this row loads
        // uses this row's store.
        generatePortalDb(store);
        DatabaseHelper::setStorePath(store);
        load(kDispatchWorkflow, QStringLiteral("<pages><listview id='list'/></pages>"), dispatchNotes());
        // Pages built by earlier rows are dropped, so the `restore` and `pageCommand` checks see
        // only the page of this row.
        TestPageHolder::built.clear();
        // The XML text that both `loadDoc` and `xmlConvertFromXMLString` parse. Its root `r` has
        // two children, `a` (with text) and `b`, which the child-count, node-value and child-index
        // checks rely on.
        variable("$src")->setStringValue(QStringLiteral("<r><a>text</a><b/></r>"));
        // A failed setup is reported and its messages closed, so the next row's count of failure
        // messages starts at zero; the row itself is skipped.
        if (!row.setup.isEmpty() && runList(row.setup, globals())->lastRunFailed()) {
            ADD_FAILURE() << "the row's setup failed";
            closeMessages();
            continue;
        }
        // The recorders are cleared after the setup, so the checks count only what the row's
        // command itself did.
        systemCommands->calls.clear();
        web->calls.clear();
        askedModule.clear();

        element = NorvikXMLUtils::parseXMLFromString(row.command);
        // A command whose element name differs from the row name would test another operation than
        // the one the row names.
        if (!element || element->nodeName() != QLatin1String(row.name)) {
            ADD_FAILURE() << "the row's command is not a " << row.name << " element";
            continue;
        }
        // The runner wraps an empty `doCommand`, and the command goes straight to
        // `executeCommand`. A failure therefore comes out as an exception here, not as a message,
        // which is why no row expects a message.
        const auto runner = NorvikCommandRunner::init(XmlNode::element(QStringLiteral("doCommand")), globals(), nullptr, item.get());
        bool known = false;
        QString failure;
        try {
            // Within a run's budget, so a name sent to a loop ends all the same.
            const NorvikCommandBudget::ListRun run;
            known = runner->executeCommand(QLatin1String(row.name), element);
        } catch (const std::exception& error) {
            // A thrown error still means the name was dispatched; only the `call` row is meant to
            // throw.
            known = true;
            failure = QString::fromUtf8(error.what());
        }
        EXPECT_TRUE(known);
        if (row.check) {
            EXPECT_EQ(failure, QString());
            row.check();
        } else {
            // The `call` row's expected error text, thrown after its bindings.
            EXPECT_EQ(failure, QStringLiteral("call: the service has no functions"));
        }
        // `executeCommand` shows no message itself, whatever the row.
        EXPECT_EQ(failureMessages(), 0);
        // Only the web and system-command rows reach the hooks.
        EXPECT_EQ(web->calls.isEmpty(), !QByteArray(row.name).startsWith("web"));
        // Each hook or the module factory is reached only by the rows of its own kind, so a name
        // sent to the wrong operation shows up here.
        EXPECT_EQ(systemCommands->calls.empty(), QByteArray(row.name) != "systemCommand");
        EXPECT_EQ(askedModule.isEmpty(), QByteArray(row.name) != "gotoModule");
    }
    // The process-wide hook and factory are reset, so later tests run without them.
    NorvikWebCommandHook::install(nullptr);
    NorvikModuleRuntime::setModuleFactory({});

    // The table covers the dispatcher's names, each once: a command added
    // without a row here fails.
    QStringList dispatched = NorvikCommandRunner::commandNames();
    dispatched.sort();
    tabled.sort();
    EXPECT_EQ(tabled.join(QLatin1Char(' ')).toStdString(), dispatched.join(QLatin1Char(' ')).toStdString());
    // `removeDuplicates` returns how many names it removed, so zero means no name is tabled twice.
    EXPECT_EQ(tabled.removeDuplicates(), 0);
}

// Names are matched exactly, including case. An unknown or miscased name makes `executeCommand`
// return false without throwing, and nothing runs.
TEST_F(CommandRunnerTest, AnUnknownOrMiscasedNameIsNoCommandAndDoesNothing)
{
    auto scope = scopeOf(QStringLiteral("$t:string"));
    auto web = std::make_shared<RecordingWebHook>();
    NorvikWebCommandHook::install(web);
    // One runner is reused for every list, so a name handled on one pass would leave traces for
    // the later checks.
    const auto runner = NorvikCommandRunner::init(XmlNode::element(QStringLiteral("doCommand")), scope, nullptr, item.get());
    const char* const lists[] = {
        "<frobnicate variable='$t' value='x'/>",
        "<Set variable='$t' value='x'/>",
        "<SYSTEMCOMMAND commandName='ping'/>",
        "<WebRequestCall url='http://127.0.0.1:1/a'/>",
    };
    for (const char* list : lists) {
        const auto element = NorvikXMLUtils::parseXMLFromString(QLatin1String(list));
        ASSERT_TRUE(element) << list;
        // `known` starts as true, so reading false afterwards proves that `executeCommand` itself
        // returned false.
        bool known = true;
        EXPECT_NO_THROW(known = runner->executeCommand(element->nodeName(), element)) << list;
        EXPECT_FALSE(known) << list;
    }
    // The web hook is removed before the checks, so it cannot outlive this test.
    NorvikWebCommandHook::install(nullptr);
    // Neither the variable, the system-command hook nor the web hook was touched, and not one
    // message of any kind was shown.
    EXPECT_TRUE(scope->getVariable(QStringLiteral("$t"))->getStringValue().isNull());
    EXPECT_TRUE(systemCommands->calls.empty());
    EXPECT_TRUE(web->calls.isEmpty());
    EXPECT_EQ(messages().size(), 0);
}
