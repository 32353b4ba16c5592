// Loading workflows and pages, entering states, "$this", signals, page
// commands, goto/restore/pageCommand, and malformed definitions.

#include "EngineFixture.h"

#include "engine/NorvikCommandBudget.h"
#include "engine/NorvikException.h"
#include "engine/NorvikPageProvider.h"

#include <functional>
#include <map>
#include <utility>

namespace {

// Wraps the given global variable declarations and state elements into one workflow text: globals
// go inside globalVars and states inside workflowActions. Tests with no globals pass {} and so get
// an empty globalVars element.
QString workflow(const QString& globals, const QString& states)
{
    return QStringLiteral("<workflow><globalVars>%1</globalVars><workflowActions>%2</workflowActions></workflow>").arg(globals, states);
}

// Page definitions the tests share. The listview takes its caption from $title. 'form' and
// 'goodForm' both submit with id 9, but 'form' is marked invalid, so its submit fails validation.
// 'odd' has a type that no holder exists for. The menu id gets one character put in through arg,
// so a pageId written with a different character can test that the two still match.
const QString kPages = QStringLiteral(
    "<pages><listview id='list' caption='$title'/><form id='form' submitId='9' valid='false'/>"
    "<form id='goodForm' submitId='9'/><unknownType id='odd'/><menu id='m%1nu'/></pages>").arg(QChar(0x06CC));

}

using WorkflowTest = EngineTest;

// Checks duplicate and odd state ids. The keys come back sorted as 0, 1, 2, 5. The second
// definition for id 1 replaces the first. The element with stateId 'x' takes the place of state 0,
// which is why state 0 ends up with $fromX and not $n.
TEST_F(WorkflowTest, StatesAreKeyedByTheirNumbers)
{
    load(workflow({}, QStringLiteral(
        "<action stateId='0'><vars><v name='$n' type='string'/></vars></action>"
        "<action stateId='2'/><action stateId='5'/>"
        "<action stateId='1'><vars><v name='$first' type='string'/></vars></action>"
        "<action stateId='1'><vars><v name='$second' type='string'/></vars></action>"
        "<action stateId='x'><vars><v name='$fromX' type='string'/></vars></action>")));
    // Only declared ids become keys, so the gaps at 3 and past 5 are not states.
    EXPECT_EQ(engine().xmlWorkflowStates().keys(), (QList<int> { 0, 1, 2, 5 }));
    // Entering an id that is not in the table throws rather than returning an empty state.
    EXPECT_THROW(engine().runState(3, nullptr), NorvikDefinitionException);
    EXPECT_THROW(engine().runState(6, nullptr), NorvikDefinitionException);
    EXPECT_TRUE(engine().runState(1, nullptr)->getLocalVariableProvidor()->getVariable(QStringLiteral("$second")));
    // Passes only because the 'x' entry, read after the real state 0, replaced it under key 0.
    EXPECT_TRUE(engine().runState(0, nullptr)->getLocalVariableProvidor()->getVariable(QStringLiteral("$fromX")));
}

// Each bad workflow or page text must make showService return false and raise exactly one failure
// message, neither zero nor one per fault.
TEST_F(WorkflowTest, MalformedDefinitionsGiveTheirErrors)
{
    struct Case {
        const char* what;
        QString workflow, pages;
    };
    const Case cases[] = {
        { "workflow not XML", QStringLiteral("no xml"), QStringLiteral("<p/>") },
        { "no workflowActions", QStringLiteral("<w><globalVars/></w>"), QStringLiteral("<p/>") },
        { "negative state", workflow({}, QStringLiteral("<action stateId='-1'/>")), QStringLiteral("<p/>") },
        { "$ in stateId", workflow({}, QStringLiteral("<action stateId='$s'/>")), QStringLiteral("<p/>") },
        { "pages not XML", workflow({}, QStringLiteral("<action stateId='0'/>")), QStringLiteral("<p><a></p>") },
        { "page without id", workflow({}, QStringLiteral("<action stateId='0'/>")), QStringLiteral("<p><menu/></p>") },
    };
    for (const auto& c : cases) {
        item->setWorkflowContent(c.workflow);
        item->setPageContent(c.pages);
        // Clears the messages of the previous case, so failureMessages counts only this one.
        closeMessages();
        EXPECT_FALSE(NorvikModuleRuntime::showService(item.get())) << c.what;
        EXPECT_EQ(failureMessages(), 1) << c.what;
    }
    // A workflow text that is not XML loads as a workflow without states.
    item->setWorkflowContent(QStringLiteral("no xml"));
    item->setPageContent(QStringLiteral("<p/>"));
    // makeWorkFlow still succeeds on text that is not XML. The failure showService reported for
    // that text comes later, from there being no state table.
    ASSERT_TRUE(NorvikModuleRuntime::makeWorkFlow(item.get()));
    EXPECT_FALSE(engine().hasStateTable());
    item->setWorkflowContent(workflow({}, QStringLiteral("<action stateId='-1'/>")));
    // A negative state id, unlike text that is not XML, makes makeWorkFlow throw, and the item is
    // then left with no engine at all.
    EXPECT_THROW(NorvikModuleRuntime::makeWorkFlow(item.get()), NorvikDefinitionException);
    EXPECT_FALSE(NorvikModuleRuntime::workflowEngine(item.get()));
}

// Four states that load but cannot be entered. State 0 has a signal entry without a name, state 1
// names a page that kPages lacks, state 2 has no pageId, and state 3 is an element other than
// action or showPage. Entering each must throw.
TEST_F(WorkflowTest, EnteringStatesThatCannotBeBuiltFails)
{
    load(workflow({}, QStringLiteral(
        "<action stateId='0'><onSignals><s><doCommand/></s></onSignals></action>"
        "<showPage stateId='1' pageId='nowhere'/>"
        "<showPage stateId='2'/>"
        "<other stateId='3'/>")), kPages);
    for (int state : { 0, 1, 2, 3 })
        EXPECT_ANY_THROW(engine().runState(state, nullptr)) << state;
}

TEST_F(WorkflowTest, TextsBeginAtTheirFirstTag)
{
    // The workflow text starts with some bytes and junk text before its first tag, and the page
    // text starts with spaces. Both must be skipped, so loading succeeds with no failure message.
    item->setWorkflowContent(QStringLiteral("\xEF\xBB\xBFjunk") + workflow({}, QStringLiteral("<action stateId='0'/>")));
    item->setPageContent(QStringLiteral("  ") + kPages);
    EXPECT_TRUE(NorvikModuleRuntime::showService(item.get()));
    EXPECT_EQ(failureMessages(), 0);
}

// State 0 declares $mine as int, sets it to 7 and passes it to state 1 under the same name, along
// with its own $this as $caller. State 1 declares its own $mine as a string and writes it, yet the
// write lands in state 0's variable, whose type stays int. A passed variable is shared, not
// copied, and the receiver's declaration does not replace it.
TEST_F(WorkflowTest, AStateSeesPassedVariablesByReferenceAndThis)
{
    load(workflow(QStringLiteral("<v name='$g' type='string'/>"), QStringLiteral(
        "<action stateId='0'><vars><v name='$mine' type='int'/></vars>"
        "<doCommand><set variable='$mine' value='7'/><goto stateId='1'><outputParams><p name='$mine' value='$mine'/>"
        "<p name='$caller' value='$this'/></outputParams></goto></doCommand></action>"
        "<action stateId='1'><vars><v name='$mine' type='string'/></vars>"
        "<doCommand><set variable='$mine' value='written by 1'/><set variable='$g' value='global'/></doCommand></action>")));
    const auto first = engine().runState(0, nullptr);
    const auto scope = first->getLocalVariableProvidor();
    EXPECT_EQ(textOf(scope, QStringLiteral("$mine")), QStringLiteral("written by 1"));
    EXPECT_EQ(scope->getVariable(QStringLiteral("$mine"))->getType(), NorvikVariableValue::_INT);
    // The global written inside state 1 is the same one that state 0's scope sees.
    EXPECT_EQ(textOf(globals(), QStringLiteral("$g")), QStringLiteral("global"));
    // $this in a state's scope holds the state object itself, the one runState returned.
    EXPECT_EQ(scope->getVariable(QStringLiteral("$this"))->getActionValue(), first);
    EXPECT_EQ(failureMessages(), 0);
}

// Passes $this under the name $this. Inside state 1 that name is bound to state 1, and because
// parameters are shared, state 0's own $this now points at state 1 too.
TEST_F(WorkflowTest, APassedThisIsPointedAtTheNewState)
{
    load(workflow({}, QStringLiteral(
        "<action stateId='0'><doCommand><goto stateId='1'><outputParams><p name='$this' value='$this'/></outputParams></goto>"
        "</doCommand></action><showPage stateId='1' pageId='goodForm'/>")), kPages);
    const auto first = engine().runState(0, nullptr);
    // State 1 lives on with its page, so the passer can still reach it.
    const auto self = first->getLocalVariableProvidor()->getVariable(QStringLiteral("$this"))->getActionValue();
    ASSERT_TRUE(self);
    // A state other than the passer, with id 1, so the variable was rebound rather than left
    // pointing at state 0.
    EXPECT_NE(self, first);
    EXPECT_EQ(self->stateId(), 1);
}

// Signal entries with the same name count once among the active signals: done, again and broken
// give 3. Setting $sig to 'done' in the entry list raises nothing. An unknown name runs nothing, a
// repeated name runs its last entry, and an entry without a command list is a failure. Page
// commands, by contrast, take the first match.
TEST_F(WorkflowTest, SignalsRunTheirLatestEntryAndIgnoreUnknownNames)
{
    const auto state = start(workflow({}, QStringLiteral(
        "<action stateId='0'><vars><v name='$log' type='string'/><v name='$sig' type='string'/></vars>"
        "<doCommand><set variable='$sig' value='done'/></doCommand>"
        "<onSignals><a name='done'><doCommand><set variable='$log' value='first'/></doCommand></a>"
        "<b name='again'><doCommand><set variable='$log' value='again'/></doCommand></b>"
        "<b name='again'><doCommand><set variable='$log' value='later'/></doCommand></b>"
        "<c name='broken'/></onSignals></action>")));
    EXPECT_EQ(state->activeSignals().size(), 3);
    state->doSignal(QStringLiteral("nothing"));
    // $log was never written. Neither the unknown signal nor the entry list's write to $sig ran
    // the 'done' entry, so the value is a null string.
    EXPECT_TRUE(state->getLocalVariableProvidor()->getVariable(QStringLiteral("$log"))->getStringValue().isNull());
    state->doSignal(QStringLiteral("done"));
    EXPECT_EQ(textOf(state->getLocalVariableProvidor(), QStringLiteral("$log")), QStringLiteral("first"));
    state->doSignal(QStringLiteral("again"));
    // The result is 'later', not 'again': of the two 'again' entries, the one written last is
    // used.
    EXPECT_EQ(textOf(state->getLocalVariableProvidor(), QStringLiteral("$log")), QStringLiteral("later"));
    EXPECT_EQ(failureMessages(), 0);
    // The 'broken' entry has a name but no doCommand, which raises one failure message rather than
    // an exception.
    state->doSignal(QStringLiteral("broken"));
    EXPECT_EQ(failureMessages(), 1);
    // A null signal name throws, rather than being ignored like an unknown one.
    EXPECT_THROW(state->answerSignal(QString()), NorvikNullReferenceException);
}

TEST_F(WorkflowTest, ASignalEntryWithoutANameRefusesTheState)
{
    // The entry has a doCommand but no name attribute. The state is refused when it is entered,
    // not when the workflow loads.
    load(workflow({}, QStringLiteral("<action stateId='0'><onSignals><a><doCommand/></a></onSignals></action>")));
    EXPECT_THROW(engine().runState(0, nullptr), NorvikDefinitionException);
}

// The pageId is taken from $page before the entry list sets it to 'list', so the lookup finds no
// page and entering throws. Setting a page id in the entry list is too late.
TEST_F(WorkflowTest, APageIdIsReadBeforeTheEntryListRuns)
{
    EXPECT_THROW(start(workflow(
        QStringLiteral("<v name='$title' type='string'/>"), QStringLiteral(
        "<showPage stateId='0' pageId='$page'><vars><v name='$page' type='string'/></vars>"
        "<pageOutputParams><p name='$title' value='$title'/></pageOutputParams>"
        "<doCommand><set variable='$page' value='list'/></doCommand></showPage>")), kPages), NorvikDefinitionException);
}

TEST_F(WorkflowTest, PageStateShowsItsHolder)
{
    // State 0 writes a title and enters state 1 twice, so two page holders are built. The older
    // holder's caption is the title as it was before state 1's entry list changed $title, so the
    // page output parameters are read before that list runs.
    const auto state = std::dynamic_pointer_cast<NorvikShowPageAction>(start(workflow(
        QStringLiteral("<v name='$title' type='string'/>"), QStringLiteral(
        "<action stateId='0'><doCommand><set variable='$title' value='عنوان'/><goto stateId='1'/>"
        "<goto stateId='1'/></doCommand></action>"
        "<showPage stateId='1' pageId='list'><pageOutputParams><p name='$title' value='$title'/></pageOutputParams>"
        "<doCommand><set variable='$title' value='changed after the holder read it'/></doCommand></showPage>")), kPages));
    // One holder is built per entry into the page state; the second goto does not reuse the first.
    ASSERT_EQ(TestPageHolder::built.size(), 2u);
    const auto older = TestPageHolder::built[0].lock();
    const auto newer = TestPageHolder::built[1].lock();
    ASSERT_TRUE(older && newer);
    EXPECT_EQ(older->caption(), QStringLiteral("عنوان"));
    EXPECT_EQ(newer->presented, 1);
    auto& shown = NorvikModuleRuntime::pageProvider(item.get())->getShowedListPages();
    ASSERT_EQ(shown.size(), 2);
    // The host's list of shown pages puts the newest first.
    EXPECT_EQ(shown[0], newer->genericPage());
    EXPECT_EQ(shown[1], older->genericPage());
    EXPECT_EQ(failureMessages(), 0);
}

TEST_F(WorkflowTest, PageIdsMeetWhicheverYehTheyAreWrittenWith)
{
    // The menu id in kPages was written with one character and this pageId with another. The state
    // must still find the page and build its holder.
    start(workflow({}, QStringLiteral("<showPage stateId='0' pageId='m%1nu'/>").arg(QChar(0x064A))), kPages);
    EXPECT_EQ(TestPageHolder::built.size(), 1u);
}

// The odd page has no holder type, but the entry list runs first. $ran is 'yes' even though
// entering then throws.
TEST_F(WorkflowTest, APageTypeWithoutAHolderRunsTheEntryListThenFailsToShow)
{
    load(workflow(QStringLiteral("<v name='$ran' type='string'/>"), QStringLiteral(
        "<showPage stateId='0' pageId='odd'><doCommand><set variable='$ran' value='yes'/></doCommand></showPage>")), kPages);
    EXPECT_THROW(engine().runState(0, nullptr), NorvikDefinitionException);
    EXPECT_EQ(textOf(globals(), QStringLiteral("$ran")), QStringLiteral("yes"));
}

TEST_F(WorkflowTest, TheTwelvePageTypeNames)
{
    // Reads the names straight from the table, so the order checked is the table's own order.
    QStringList names;
    for (const auto& type : NorvikPageProvider::kPageTypes)
        names.append(QLatin1String(type.typeName));
    EXPECT_EQ(names, QStringList({ "splashPage", "textPage", "menu", "listview", "gallery", "treeview", "form", "imagePage",
                         "multiContentPage", "tablePage", "mapPage", "search" }));
}

// Tests page commands. Of two entries with id 1, the first runs. Id 9 is the form's submit id, so
// on 'form', which is invalid, the holder validates once and the entry does not run. An entry with
// no command list, an id that is not present, and an id listed after a non-numeric one each give
// one failure. On 'goodForm' the submit entry runs.
TEST_F(WorkflowTest, PageCommandsRunTheFirstMatchingEntryAndValidateTheSubmitCommand)
{
    const QString states = QStringLiteral(
        "<showPage stateId='0' pageId='%1'><vars><v name='$log' type='string'/></vars><onCommands>"
        "<c id='1'><doCommand><set variable='$log' value='one'/></doCommand></c>"
        "<c id='1'><doCommand><set variable='$log' value='one again'/></doCommand></c>"
        "<c id='9'><doCommand><set variable='$log' value='submitted'/></doCommand></c>"
        "<c id='4'/><c id='x'/><c id='5'><doCommand><set variable='$log' value='five'/></doCommand></c>"
        "</onCommands></showPage>");
    auto state = std::dynamic_pointer_cast<NorvikShowPageAction>(start(workflow({}, states.arg(QStringLiteral("form"))), kPages));
    ASSERT_TRUE(state);
    const auto holder = TestPageHolder::built.back().lock();
    auto log = [&] { return textOf(state->getLocalVariableProvidor(), QStringLiteral("$log")); };

    holder->doCommand(1);
    EXPECT_EQ(log(), QStringLiteral("one"));
    // submitId 9 triggers validation. The log stays 'one' because 'form' fails validation, yet no
    // failure message follows.
    holder->doCommand(9);
    EXPECT_EQ(log(), QStringLiteral("one"));
    EXPECT_EQ(holder->validations, 1);
    EXPECT_EQ(failureMessages(), 0);
    // The entry for id 4 exists but has no doCommand, which gives one failure.
    holder->doCommand(4);
    EXPECT_EQ(failureMessages(), 1);
    holder->doCommand(5);   // an id that is not a number stands before it
    EXPECT_EQ(failureMessages(), 2);
    // No entry with id 2 exists, so there is one more failure and nothing runs.
    holder->doCommand(2);
    EXPECT_EQ(failureMessages(), 3);
    EXPECT_EQ(log(), QStringLiteral("one"));

    // The same states on the valid form: validation passes and the submit entry sets 'submitted'.
    state = std::dynamic_pointer_cast<NorvikShowPageAction>(start(workflow({}, states.arg(QStringLiteral("goodForm"))), kPages));
    TestPageHolder::built.back().lock()->doCommand(9);
    EXPECT_EQ(textOf(state->getLocalVariableProvidor(), QStringLiteral("$log")), QStringLiteral("submitted"));
}

TEST_F(WorkflowTest, RestoreRunsTheSameStateAgain)
{
    // State 0 zeroes $count and enters state 1, which adds one and stores itself in $page. The
    // restore of $page runs state 1 again, so $count ends at 2, the same holder is presented
    // twice, and the host lists it only once. Restoring the declared but unset $unsetAction adds
    // no failure; restoring an undeclared name does.
    const auto first = start(workflow(QStringLiteral("<v name='$count' type='int'/><v name='$page' type='action'/>"), QStringLiteral(
        "<action stateId='0'><doCommand><set variable='$count' value='0'/><goto stateId='1'/>"
        "<restore state='$page'/><restore state='$unsetAction'/></doCommand>"
        "<vars><v name='$unsetAction' type='action'/></vars></action>"
        "<showPage stateId='1' pageId='list'><doCommand><set variable='$count' expression='$count+1'/>"
        "<set variable='$page' value='$this'/></doCommand></showPage>")), kPages);
    EXPECT_EQ(textOf(globals(), QStringLiteral("$count")), QStringLiteral("2"));
    ASSERT_EQ(TestPageHolder::built.size(), 1u);
    // The restore reuses the holder built by the goto and presents it a second time.
    EXPECT_EQ(TestPageHolder::built[0].lock()->presented, 2);
    EXPECT_EQ(NorvikModuleRuntime::pageProvider(item.get())->getShowedListPages().size(), 1);
    EXPECT_EQ(failureMessages(), 0);
    // $nobody is declared nowhere, which is the one case here that gives a failure.
    runList(QStringLiteral("<restore state='$nobody'/>"));
    EXPECT_EQ(failureMessages(), 1);
}

TEST_F(WorkflowTest, PageCommandReachesTheHolderWithoutTheGlobals)
{
    // State 1 stores itself in the global $page, and state 0 then sends it two page commands. The
    // holder receives both names, even one it does not know, with no failure, and showMessage puts
    // the $msg text on screen. The scope the holder receives holds only the output parameters, not
    // the workflow globals. A plain state in $plain and an undeclared $missing each fail once.
    start(workflow(QStringLiteral("<v name='$page' type='action'/><v name='$msg' type='string'/><v name='$plain' type='action'/>"),
              QStringLiteral(
        "<action stateId='0'><doCommand><set variable='$msg' value='hello'/><goto stateId='1'/>"
        "<pageCommand page='$page' commandName='showMessage'><outputParams><p name='msg' value='$msg'/></outputParams></pageCommand>"
        "<pageCommand page='$page' commandName='unknownToAll'/>"
        "<set variable='$plain' value='$this'/></doCommand></action>"
        "<showPage stateId='1' pageId='list'><doCommand><set variable='$page' value='$this'/></doCommand></showPage>")), kPages);
    const auto holder = TestPageHolder::built.back().lock();
    // The holder records every command name in order, the unknown one included.
    EXPECT_EQ(holder->pageCommands, QStringList({ "showMessage", "unknownToAll" }));
    EXPECT_TRUE(messages().contains(QStringLiteral("hello")));
    ASSERT_TRUE(holder->lastPageCommandScope);
    // The holder's scope has no $msg: only the parameter named msg was handed over.
    EXPECT_FALSE(holder->lastPageCommandScope->getVariable(QStringLiteral("$msg")));
    EXPECT_EQ(failureMessages(), 0);

    const auto scope = globals();
    // $plain holds state 0, which has no page, so the command has nowhere to go and fails.
    runList(QStringLiteral("<pageCommand page='$plain' commandName='showMessage'/>"), scope);
    runList(QStringLiteral("<pageCommand page='$missing' commandName='showMessage'/>"), scope);
    EXPECT_EQ(failureMessages(), 2);
}

TEST_F(WorkflowTest, GotoFailures)
{
    // Each list runs against the globals with a fresh message count. Each must mark the run failed
    // and raise one failure message: a non-numeric id, an id with no state, and a parameter whose
    // value names an undeclared variable.
    load(workflow({}, QStringLiteral("<action stateId='0'/><action stateId='1'/>")));
    const char* lists[] = {
        "<goto stateId='1x'/>",
        "<goto stateId='7'/>",
        "<goto stateId='1'><outputParams><p name='$a' value='$undeclared'/></outputParams></goto>",
    };
    for (const char* list : lists) {
        closeMessages();
        EXPECT_TRUE(runList(QLatin1String(list), globals())->lastRunFailed()) << list;
        EXPECT_EQ(failureMessages(), 1) << list;
    }
}

TEST_F(WorkflowTest, EndlessGotoRecursionFailsInsteadOfExhaustingTheStack)
{
    // State 0 bumps $n and enters itself forever. The engine must stop the recursion with a
    // failure message; $n above 10 shows the state did run many times before that.
    start(workflow(QStringLiteral("<v name='$n' type='int'/>"), QStringLiteral(
        "<action stateId='0'><doCommand><set variable='$n' expression='$n+1'/><goto stateId='0'/></doCommand></action>")));
    EXPECT_GE(failureMessages(), 1);
    EXPECT_GT(textOf(globals(), QStringLiteral("$n")).toInt(), 10);
}

TEST_F(WorkflowTest, GotoModuleStartsAnotherServiceWithTheCurrentGlobals)
{
    // A second service with id 88, whose state 3 writes $fromCaller. It declares its own global
    // but not $fromCaller, which arrives only as a parameter.
    auto other = MobileServiceItem::create();
    other->setServerID(88);
    other->setContentType(MobileServiceItem::SERVICE_INTERNET);
    other->setWorkflowContent(workflow(QStringLiteral("<v name='$otherGlobal' type='string'/>"), QStringLiteral(
        "<action stateId='3'><doCommand><set variable='$fromCaller' value='written by the other service'/></doCommand></action>")));
    other->setPageContent(QStringLiteral("<pages/>"));
    QString askedKey;
    // The factory records the id and key it is asked for and hands back the prepared item.
    // askedKey joins them, so 88 and 'k' give "88k".
    NorvikModuleRuntime::setModuleFactory([&](int id, const QString& key) {
        askedKey = QString::number(id) + key;
        return other;
    });
    // The caller passes its global $msg as $fromCaller. The other service's write reaches $msg, so
    // the started service shares the caller's variable.
    start(workflow(QStringLiteral("<v name='$msg' type='string'/>"), QStringLiteral(
        "<action stateId='0'><doCommand><set variable='$msg' value='passed'/>"
        "<gotoModule moduleId='88' stateId='3' key='k'><outputParams><p name='$fromCaller' value='$msg'/></outputParams>"
        "</gotoModule></doCommand></action>")));
    EXPECT_EQ(askedKey, QStringLiteral("88k"));
    ASSERT_TRUE(NorvikModuleRuntime::workflowEngine(other.get()));
    EXPECT_EQ(textOf(globals(), QStringLiteral("$msg")), QStringLiteral("written by the other service"));
    EXPECT_EQ(failureMessages(), 0);
    closeMessages();
    // A module id that is not a number gives one failure.
    runList(QStringLiteral("<gotoModule moduleId='x' stateId='0'/>"));
    EXPECT_EQ(failureMessages(), 1);
}

TEST_F(WorkflowTest, RemovingAServiceReleasesItsStates)
{
    // Page state 0 is held only by the service and its page. Removing the module must free both,
    // leaving the weak pointers expired.
    std::weak_ptr<NorvikWorkflowAction> weak = start(workflow({}, QStringLiteral("<showPage stateId='0' pageId='list'/>")), kPages);
    EXPECT_FALSE(weak.expired());
    NorvikModuleRuntime::removeModule(item.get());
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(TestPageHolder::built[0].expired());
}

// Who watches a running service is told once that it ended, whichever way
// it ends: its objects released, built afresh, or its pages gone from the
// host. A watch forgotten, or asked of an item that runs nothing, is never told.
TEST_F(WorkflowTest, WhoWatchesAServiceIsToldOnceThatItEnded)
{
    const QString text = workflow({}, QStringLiteral("<action stateId='0'/>"));
    // Three ways a run can end. The loop checks each one with a freshly loaded service.
    const std::pair<const char*, std::function<void()>> endings[] = {
        { "its objects released", [&] { NorvikModuleRuntime::removeModule(item.get()); } },
        { "built afresh", [&] { load(text); } },
        { "its pages gone from the host", [&] { NorvikModuleRuntime::serviceLeft(item.get()); } },
    };
    for (const auto& [how, end] : endings) {
        SCOPED_TRACE(how);
        load(text);
        int told = 0;
        int forgottenTold = 0;
        // A watch on a running service gets a non-zero handle.
        EXPECT_NE(NorvikModuleRuntime::whenServiceEnds(item.get(), [&] { ++told; }), 0);
        // This watch is forgotten at once, so its counter must stay at zero.
        NorvikModuleRuntime::forgetServiceEnd(NorvikModuleRuntime::whenServiceEnds(item.get(), [&] { ++forgottenTold; }));
        EXPECT_EQ(told, 0);
        end();
        // A second end right after the first must not tell the same watch again.
        end();
        EXPECT_EQ(told, 1);
        EXPECT_EQ(forgottenTold, 0);
    }
    // After removal the item runs nothing, so whenServiceEnds returns 0. That callback stays
    // untold even when the service is loaded and removed again.
    NorvikModuleRuntime::removeModule(item.get());
    int told = 0;
    EXPECT_EQ(NorvikModuleRuntime::whenServiceEnds(item.get(), [&] { ++told; }), 0);
    load(text);
    NorvikModuleRuntime::removeModule(item.get());
    EXPECT_EQ(told, 0);
}

// An end tells the work watched when it starts, one watch at a time. A
// watcher told may start new work and end the run again: that end, too,
// tells the watches there when it starts (those the first end has not reached
// yet, and the new one) and no watch started while it tells; the first end
// then tells nobody twice. What is left waits for the next end.
TEST_F(WorkflowTest, AnEndTellsTheWatchesThereWhenItStarts)
{
    // A run with no item, used on its own to trace the order of telling.
    NorvikServiceRun run(nullptr);
    std::map<char, int> told;
    // Registers a watch that counts its name in told and then runs the optional follow-up. told is
    // captured by reference and the follow-up is moved in.
    const auto watch = [&](char name, std::function<void()> then = {}) {
        run.whenEnds([&told, name, then = std::move(then)] {
            ++told[name];
            if (then)
                then();
        });
    };
    // a is told first; it adds d and ends the run again from inside the first end.
    watch('a', [&] {
        watch('d');
        run.end();
    });
    // b adds e while the nested end is telling, so e waits for the next end.
    watch('b', [&] { watch('e'); });
    watch('c');
    // Trace: this end tells a. a's nested end tells b, c and the new d, leaving e, which b added.
    // The outer end then resumes and finds b and c already told.
    run.end();
    EXPECT_EQ(told, (std::map<char, int> { { 'a', 1 }, { 'b', 1 }, { 'c', 1 }, { 'd', 1 } }));
    // Only e is left, and nothing told before is told again, so each watch is dropped once it has
    // been told.
    run.end();
    EXPECT_EQ(told, (std::map<char, int> { { 'a', 1 }, { 'b', 1 }, { 'c', 1 }, { 'd', 1 }, { 'e', 1 } }));
}

// What outlives a service's objects (a state held by work still on its way)
// no longer reaches its record, which may be gone, nor a record built afresh
// in its place; while the service has only left the host, the record is
// still its own and its run goes on.
TEST_F(WorkflowTest, AStateKeptPastItsServicesEndReachesNoRecord)
{
    const QString text = workflow({}, QStringLiteral("<action stateId='0'><vars><v name='$x' type='string'/></vars></action>"));
    load(text);
    const auto left = engine().runState(0, nullptr);
    NorvikModuleRuntime::serviceLeft(item.get());
    // Leaving the host keeps the record and the run: the state still reaches the item, and its run
    // is not released.
    EXPECT_EQ(left->_module(), item.get());
    EXPECT_FALSE(left->serviceRun()->isReleased());

    load(text);
    // Rebuilding the item releases the old run, cutting the earlier state off from the record,
    // while the new state belongs to a live run.
    const auto rebuilt = engine().runState(0, nullptr);
    EXPECT_EQ(left->_module(), nullptr) << "a state of the run before reaches the record's new run";
    EXPECT_TRUE(left->serviceRun()->isReleased());
    EXPECT_EQ(rebuilt->_module(), item.get());
    EXPECT_FALSE(rebuilt->serviceRun()->isReleased());
    NorvikModuleRuntime::removeModule(item.get());
    // Removing the module releases the current run as well, and its state loses the item too.
    EXPECT_EQ(rebuilt->_module(), nullptr);
    EXPECT_TRUE(rebuilt->serviceRun()->isReleased());
}

// The pages leaving the host end the work in flight then, not the service:
// whoever watched before is told once, and what the service starts
// afterwards, in whatever state, belongs to the same run and is told at the
// next end. Once the objects are released, a watch is told at once.
TEST_F(WorkflowTest, TheEndLetsGoOfTheWorkInFlightAndTheRunGoesOn)
{
    load(workflow({}, QStringLiteral("<action stateId='0'/><showPage stateId='1' pageId='goodForm'/>")), kPages);
    // Holds the item's run to check that it survives the host leaving and is released only by
    // removal.
    const NorvikServiceRunPtr run = NorvikModuleRuntime::runOf(item.get());
    int toldBefore = 0;
    NorvikServiceWatch before;
    // NorvikServiceWatch ties a callback to a run; serviceEnded turns true once the callback has
    // been told.
    before.watch(run, [&] { ++toldBefore; });
    NorvikModuleRuntime::serviceLeft(item.get());
    EXPECT_EQ(toldBefore, 1);
    EXPECT_TRUE(before.serviceEnded());

    // After the service leaves the host, a plain state and a page state still join the same run.
    // Each later departure tells the watches added since, once, without telling the earlier one
    // again.
    for (const int state : { 0, 1 }) {
        SCOPED_TRACE(state);
        const auto entered = engine().runState(state, nullptr);
        EXPECT_EQ(entered->serviceRun(), run);
        int toldAfter = 0;
        NorvikServiceWatch after;
        after.watch(run, [&] { ++toldAfter; });
        EXPECT_FALSE(after.serviceEnded());
        NorvikModuleRuntime::serviceLeft(item.get());
        EXPECT_EQ(toldAfter, 1);
        EXPECT_EQ(toldBefore, 1);
    }

    NorvikModuleRuntime::removeModule(item.get());
    // Removal releases the run and clears its item.
    EXPECT_TRUE(run->isReleased());
    EXPECT_EQ(run->item(), nullptr);
    int toldReleased = 0;
    NorvikServiceWatch released;
    // Watching a released run tells the callback at once, inside watch.
    released.watch(run, [&] { ++toldReleased; });
    EXPECT_EQ(toldReleased, 1);
}

// Once a service's objects are released, nothing of theirs runs, however it
// is reached: the rest of the list that released them, outside a branch and
// inside one, the next pass of each kind of loop, a state's signal raised
// afterwards and a page's command. Nothing is asked of the portal and nothing is said, and a
// loop that would go on for ever ends. No page of theirs is presented, even
// when their holder is asked to show it.
TEST_F(WorkflowTest, ReleasedObjectsRunNothingMore)
{
    // Commands 1 to 7 each release the objects with the 'release' system command and then try to
    // issue 'asked': directly, in an if, in a while, after a goto, in a for up to the int maximum,
    // and in a foreach over 200 values. Command 4 only asks and is used after an explicit removal,
    // as is the 'later' signal.
    const QString states = QStringLiteral(
        "<showPage stateId='0' pageId='goodForm'><vars><v name='$n' type='int'/><v name='$t' type='string'/></vars>"
        "<onSignals><s name='later'><doCommand><systemCommand commandName='asked'/></doCommand></s></onSignals>"
        "<onCommands><c id='1'><doCommand><systemCommand commandName='release'/><systemCommand commandName='asked'/>"
        "</doCommand></c>"
        "<c id='2'><doCommand><systemCommand commandName='release'/><if><condition><simpleCondition param='a' value='a' type='equal'/>"
        "</condition><doCommand><systemCommand commandName='asked'/></doCommand></if></doCommand></c>"
        "<c id='3'><doCommand><while><condition><simpleCondition param='a' value='a' type='equal'/></condition><doCommand>"
        "<systemCommand commandName='release'/><systemCommand commandName='asked'/></doCommand></while>"
        "<systemCommand commandName='asked'/></doCommand></c>"
        "<c id='4'><doCommand><systemCommand commandName='asked'/></doCommand></c>"
        "<c id='5'><doCommand><systemCommand commandName='release'/><goto stateId='0'/></doCommand></c>"
        "<c id='6'><doCommand><for variable='$n' from='0' to='2147483647'><doCommand><systemCommand commandName='release'/>"
        "<systemCommand commandName='asked'/></doCommand></for><systemCommand commandName='asked'/></doCommand></c>"
        "<c id='7'><doCommand><foreach variable='$t'><params>%1</params><doCommand><systemCommand commandName='release'/>"
        "<systemCommand commandName='asked'/></doCommand></foreach><systemCommand commandName='asked'/></doCommand></c>"
        "</onCommands></showPage>");
    // More passes than a run may make: a loop that went on past the release
    // would end in the processing message.
    NorvikCommandBudget::setCommandLimit(100);
    // The destructor restores the default limit when the test leaves, also after a failed ASSERT,
    // so later tests keep the normal budget.
    const struct RestoreLimit {
        ~RestoreLimit() { NorvikCommandBudget::setCommandLimit(NorvikCommandBudget::kDefaultCommandLimit); }
    } restoreLimit;
    // 200 foreach values is more than the limit of 100, so a foreach that kept going after the
    // release would end in a failure message.
    QString manyTexts;
    for (int i = 0; i < 200; ++i)
        manyTexts += QStringLiteral("<p value='%1'/>").arg(i);
    const std::pair<const char*, std::function<void(NorvikShowPageAction&)>> ways[] = {
        { "the list goes on", [](NorvikShowPageAction& page) { page.doCommand(1); } },
        { "a branch", [](NorvikShowPageAction& page) { page.doCommand(2); } },
        { "a loop's next pass, then the list", [](NorvikShowPageAction& page) { page.doCommand(3); } },
        { "a goto", [](NorvikShowPageAction& page) { page.doCommand(5); } },
        { "a for's next pass, then the list", [](NorvikShowPageAction& page) { page.doCommand(6); } },
        { "a foreach's next pass, then the list", [](NorvikShowPageAction& page) { page.doCommand(7); } },
        { "a signal raised afterwards", [&](NorvikShowPageAction& page) {
             // The module is removed first, then the signal is raised on the state that outlived
             // it.
             NorvikModuleRuntime::removeModule(item.get());
             page.doSignal(QStringLiteral("later"));
         } },
        { "a page command afterwards", [&](NorvikShowPageAction& page) {
             NorvikModuleRuntime::removeModule(item.get());
             page.doCommand(4);
         } },
        // (A restore runs the state, which stops before it asks its holder.)
        { "its holder asked to show its page afterwards", [&](NorvikShowPageAction& page) {
             // The holder still exists through the page, but after removal, asking it to show must
             // present nothing.
             NorvikModuleRuntime::removeModule(item.get());
             page.pageHolder()->showPage();
         } },
    };
    for (const auto& [how, reach] : ways) {
        SCOPED_TRACE(how);
        // Each way starts from a clean slate: no holders, no recorded system commands, no
        // messages.
        TestPageHolder::built.clear();
        systemCommands->calls.clear();
        closeMessages();
        const auto page = std::dynamic_pointer_cast<NorvikShowPageAction>(start(workflow({}, states.arg(manyTexts)), kPages));
        ASSERT_TRUE(page);
        // Counts presentations across all holders before the way is tried.
        const int presentedBefore = TestPageHolder::presentedByAll;
        reach(*page);
        std::vector<QString> asked;
        // Only 'asked' calls are collected; the 'release' calls are expected.
        for (const auto& call : systemCommands->calls) {
            if (call.name == QLatin1String("asked"))
                asked.push_back(call.name);
        }
        EXPECT_TRUE(asked.empty());
        EXPECT_EQ(failureMessages(), 0);
        EXPECT_EQ(TestPageHolder::presentedByAll, presentedBefore) << "a page of the released objects was presented";
        // Only the holder built by start: the goto after the release entered no state.
        EXPECT_EQ(TestPageHolder::built.size(), 1u) << "a state of the released objects was entered";
        EXPECT_EQ(NorvikModuleRuntime::workflowEngine(item.get()), nullptr);
    }
}

// A page state whose own entry list releases its objects shows nothing, and
// says nothing: the release decided what is in front. The list releases them
// directly, in a branch, or through a goto to a state that does; a page of a
// type that no holder shows is no fault once its objects are gone.
TEST_F(WorkflowTest, APageStateWhoseEntryListReleasesItsObjectsShowsNothing)
{
    // Each way gives the page id, the entry list of page state 1, and how many holders are
    // expected to be built.
    const struct {
        const char* name;
        const char* pageId;
        const char* entryList;
        size_t holders;
    } ways[] = {
        { "directly", "goodForm", "<systemCommand commandName='release'/>", 1 },
        { "in a branch", "goodForm", "<if><condition><simpleCondition param='a' value='a' type='equal'/></condition><doCommand>"
                                     "<systemCommand commandName='release'/></doCommand></if>", 1 },
        { "through a goto", "goodForm", "<goto stateId='2'/>", 1 },
        { "a page no holder shows, directly", "odd", "<systemCommand commandName='release'/>", 0 },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        TestPageHolder::built.clear();
        closeMessages();
        // State 0 enters page state 1, whose entry list releases the objects one way or another.
        // State 2 exists for the goto way and releases them itself.
        load(workflow({}, QStringLiteral("<action stateId='0'><doCommand><goto stateId='1'/></doCommand></action>"
                                         "<showPage stateId='1' pageId='%1'><doCommand>%2</doCommand></showPage>"
                                         "<action stateId='2'><doCommand><systemCommand commandName='release'/></doCommand>"
                                         "</action>")
                              .arg(QLatin1String(way.pageId), QLatin1String(way.entryList))),
            kPages);
        const int presentedBefore = TestPageHolder::presentedByAll;
        NorvikModuleRuntime::workflowEnginePtr(item.get())->runState(0, nullptr);
        // A holder is built for goodForm before its entry list runs, and none is built for 'odd'.
        // Either way no page is presented, and no holder outlives the release.
        ASSERT_EQ(TestPageHolder::built.size(), way.holders);
        EXPECT_EQ(TestPageHolder::presentedByAll, presentedBefore) << "a page of the released objects was presented";
        for (const auto& holder : TestPageHolder::built)
            EXPECT_TRUE(holder.expired()) << "the state of the released objects is kept";
        // For 'odd', the missing holder type gives no failure once the objects are gone.
        EXPECT_EQ(failureMessages(), 0);
        EXPECT_EQ(NorvikModuleRuntime::workflowEngine(item.get()), nullptr);
    }
}

// A service built afresh while its page is on the host (it opened itself
// again) keeps that page: the new objects list it, its state lives on with
// it whole, its own variables and the globals it reads included, and its
// commands reach the service as it runs now. The work the objects before had
// started was let go with them. The page's state goes with the new objects,
// though it holds itself through a global.
TEST_F(WorkflowTest, APageOnTheHostStaysTheServicesWhenItIsBuiltAfresh)
{
    // Page state 0 keeps a value in its own $mine and stores itself in the global $menuPage. Its
    // command 9 sends a 'back' system command carrying both.
    const QString text = workflow(QStringLiteral("<v name='$menuPage' type='action'/>"), QStringLiteral(
        "<showPage stateId='0' pageId='goodForm'><vars><v name='$mine' type='string'/></vars><doCommand>"
        "<set variable='$mine' value='kept'/><set variable='$menuPage' value='$this'/></doCommand>"
        "<onCommands><c id='9'><doCommand><systemCommand commandName='back'><outputParams>"
        "<p name='mine' value='$mine'/><p name='page' value='$menuPage'/></outputParams></systemCommand>"
        "</doCommand></c></onCommands></showPage>"));
    start(text, kPages);
    ASSERT_EQ(TestPageHolder::built.size(), 1u);
    NorvikServiceWatch workBefore;
    workBefore.watch(NorvikModuleRuntime::runOf(item.get()), [] {});

    // Builds the service afresh while the page is shown. The holder from start must survive, and
    // the work watched before must have ended.
    load(text, kPages);
    auto holder = TestPageHolder::built[0].lock();
    ASSERT_TRUE(holder) << "the page's state went with the objects before";
    EXPECT_TRUE(workBefore.serviceEnded());
    const auto& shown = NorvikModuleRuntime::pageProvider(item.get())->getShowedListPages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().data(), holder->genericPage());
    // The surviving holder and its state now belong to the new run.
    EXPECT_EQ(holder->serviceRun(), NorvikModuleRuntime::runOf(item.get()));
    EXPECT_EQ(holder->action()->serviceRun(), NorvikModuleRuntime::runOf(item.get()));

    // The command reaches the service as it runs now: one 'back' call, for this item, with $mine
    // still 'kept' and page pointing at the holder's own state.
    holder->doCommand(9);
    EXPECT_EQ(failureMessages(), 0);
    ASSERT_EQ(systemCommands->calls.size(), 1u);
    EXPECT_EQ(systemCommands->calls[0].name, QStringLiteral("back"));
    EXPECT_EQ(systemCommands->calls[0].serviceItem, item.get());
    EXPECT_EQ(textOf(systemCommands->calls[0].parameters, QStringLiteral("mine")), QStringLiteral("kept"));
    {
        const auto page = systemCommands->calls[0].parameters->getVariable(QStringLiteral("page"));
        ASSERT_TRUE(page);
        EXPECT_EQ(page->getActionValue(), holder->action());
    }
    systemCommands->calls.clear();

    // The local reference must go first, or it would keep the holder alive past the removal below.
    holder.reset();
    NorvikModuleRuntime::removeModule(item.get());
    EXPECT_TRUE(TestPageHolder::built[0].expired());
}

TEST_F(WorkflowTest, AStateIsNotKeptAliveByItsOwnThis)
{
    load(workflow(QStringLiteral("<v name='$kept' type='action'/>"), QStringLiteral(
        "<action stateId='0'><doCommand><goto stateId='1'/></doCommand></action>"
        "<showPage stateId='1' pageId='goodForm'/>"
        "<action stateId='2'><doCommand><set variable='$kept' value='$this'/></doCommand></action>")), kPages);
    // A plain state that was left: nothing but its "$this" refers to it.
    std::weak_ptr<NorvikWorkflowAction> left = engine().runState(0, nullptr);
    EXPECT_TRUE(left.expired());
    // A page state lives while its page does; a state copied into a variable
    // while that variable holds it.
    ASSERT_EQ(TestPageHolder::built.size(), 1u);
    ASSERT_FALSE(TestPageHolder::built[0].expired());
    std::weak_ptr<NorvikWorkflowAction> shown = TestPageHolder::built[0].lock()->action();
    // State 2 writes itself into the global $kept, which keeps it alive after runState returns.
    std::weak_ptr<NorvikWorkflowAction> kept = engine().runState(2, nullptr);
    EXPECT_FALSE(shown.expired());
    EXPECT_FALSE(kept.expired());
    EXPECT_EQ(globals()->getVariable(QStringLiteral("$kept"))->getActionValue(), kept.lock());

    // Removal frees the page state, the state held by the global, and the holder alike.
    NorvikModuleRuntime::removeModule(item.get());
    EXPECT_TRUE(shown.expired());
    EXPECT_TRUE(kept.expired());
    EXPECT_TRUE(TestPageHolder::built[0].expired());
}

// State 0's page has a 'loaded' signal, and command 1 moves the workflow to state 1, which has its
// own 'loaded'. A signal from the page's holder must still reach state 0, so $log is 'zero'. Its
// 'broken' entry, having no command list, gives one failure.
TEST_F(WorkflowTest, APageSignalReachesItsOwnStateEvenAfterTheWorkflowMovedOn)
{
    start(workflow(QStringLiteral("<v name='$log' type='string'/>"), QStringLiteral(
        "<showPage stateId='0' pageId='list'><onSignals><s name='loaded'><doCommand><set variable='$log' value='zero'/>"
        "</doCommand></s><s name='broken'/></onSignals><onCommands><c id='1'><doCommand><goto stateId='1'/></doCommand></c>"
        "</onCommands></showPage><action stateId='1'><onSignals><s name='loaded'><doCommand><set variable='$log' value='one'/>"
        "</doCommand></s></onSignals></action>")), kPages);
    const auto holder = TestPageHolder::built[0].lock();
    holder->doCommand(1);
    holder->sendSignal(QStringLiteral("loaded"));
    EXPECT_EQ(textOf(globals(), QStringLiteral("$log")), QStringLiteral("zero"));
    holder->sendSignal(QStringLiteral("broken"));
    EXPECT_EQ(failureMessages(), 1);
}
