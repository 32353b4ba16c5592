// The command runner: construction of a list's scope, the run loop with its
// failure rule, the dispatch table of the 29 commands, and the commands that
// are carried out here. Control flow goes to NorvikExecuteManager, data
// sources to the service's manager, XML to NorvikXMLUtils, `set` expressions
// to NorvikEvaluator, system and web commands through their hooks.

#include "engine/NorvikCommandRunner.h"

#include "engine/NorvikCommandBudget.h"
#include "engine/NorvikDataSourceManager.h"
#include "engine/NorvikDataSourceSaver.h"
#include "engine/NorvikDebugger.h"
#include "engine/NorvikEvaluator.h"
#include "engine/NorvikException.h"
#include "engine/NorvikExecuteManager.h"
#include "engine/NorvikModuleRuntime.h"
#include "engine/NorvikSystemCommandHook.h"
#include "engine/NorvikWebCommandHook.h"
#include "engine/NorvikWorkflowAction.h"
#include "engine/NorvikWorkflowEngine.h"
#include "engine/NorvikXMLUtils.h"
#include "foundation/MobileServiceItem.h"
#include "foundation/ZeltoUtils.h"

#include <memory>
#include <optional>
#include <unordered_map>

// Shown by reportFailure() for each failed list that reports.
const QString NorvikCommandRunner::kFailureMessage = QStringLiteral("خطا در پردازش ");

namespace {

// Lists nest by plain calls (`goto` into a state whose entry list does a
// `goto` ...); past this depth a list fails instead of exhausting the stack.
constexpr int kMaxNesting = 200;
// How many run() calls are inside their try block now. It is raised only after the depth check
// passes, and Leave lowers it on every way out.
int s_nesting = 0;

using Command = void (NorvikCommandRunner::*)(const XmlNode&);

// A fixed table of short names: a plain hash of their units serves it, and
// costs a loop far less on every command than QHash's seeded hash.
struct CommandNameHash {
    // This serves only to pick a bucket; names are still compared whole by QString equality, so a
    // clash costs time, not a wrong command.
    size_t operator()(const QString& name) const noexcept
    {
        size_t hash = 14695981039346656037ull; // FNV-1a over the UTF-16 units
        for (const QChar unit : name)
            hash = (hash ^ unit.unicode()) * 1099511628211ull;
        return hash;
    }
};

// Built once, on the first call, as a function-local static. Lookup is by the exact,
// case-sensitive element name.
const std::unordered_map<QString, Command, CommandNameHash>& dispatchTable()
{
    static const std::unordered_map<QString, Command, CommandNameHash> table {
        { QStringLiteral("goto"), &NorvikCommandRunner::runGotoState },
        { QStringLiteral("set"), &NorvikCommandRunner::runSetValue },
        { QStringLiteral("setStringValue"), &NorvikCommandRunner::runSetStringValue },
        { QStringLiteral("systemCommand"), &NorvikCommandRunner::runSystemCommand },
        { QStringLiteral("restore"), &NorvikCommandRunner::runRestoreState },
        { QStringLiteral("call"), &NorvikCommandRunner::runCallFunction },
        { QStringLiteral("pageCommand"), &NorvikCommandRunner::runPageCommand },
        { QStringLiteral("if"), &NorvikCommandRunner::runIf },
        { QStringLiteral("while"), &NorvikCommandRunner::runWhile },
        { QStringLiteral("for"), &NorvikCommandRunner::runFor },
        { QStringLiteral("foreach"), &NorvikCommandRunner::runForEach },
        { QStringLiteral("dataSourceSelect"), &NorvikCommandRunner::runDataSourceSelect },
        { QStringLiteral("dataSourceInsert"), &NorvikCommandRunner::runDataSourceInsert },
        { QStringLiteral("dataSourceDelete"), &NorvikCommandRunner::runDataSourceDelete },
        { QStringLiteral("dataSourceUpdate"), &NorvikCommandRunner::runDataSourceUpdate },
        { QStringLiteral("dataSourceCount"), &NorvikCommandRunner::runDataSourceCount },
        { QStringLiteral("dataSourceRowGetFieldValue"), &NorvikCommandRunner::runDataSourceRowGetFieldValue },
        { QStringLiteral("dataSourceSelectRow"), &NorvikCommandRunner::runDataSourceSelectRow },
        { QStringLiteral("webRequestCall"), &NorvikCommandRunner::runWebRequestCall },
        { QStringLiteral("webRequestImageCall"), &NorvikCommandRunner::runWebRequestImageCall },
        { QStringLiteral("webServiceCall"), &NorvikCommandRunner::runWebServiceCall },
        { QStringLiteral("xmlGetChildCount"), &NorvikCommandRunner::runXMLGetChildCount },
        { QStringLiteral("xmlGetNodeValue"), &NorvikCommandRunner::runXMLGetNodeValue },
        { QStringLiteral("xmlGetNode"), &NorvikCommandRunner::runXMLGetNode },
        { QStringLiteral("xmlGetNodeName"), &NorvikCommandRunner::runXMLGetNodeName },
        { QStringLiteral("xmlConvertFromXMLString"), &NorvikCommandRunner::runXMLConvertFromXMLString },
        { QStringLiteral("xmlSetPath"), &NorvikCommandRunner::runXmlSetPath },
        { QStringLiteral("debugVariableValue"), &NorvikCommandRunner::runDebugVariableValue },
        { QStringLiteral("gotoModule"), &NorvikCommandRunner::runGotoModule },
    };
    return table;
}

// What a `set` element says, read once and kept with it: its attributes as
// the command reads them (raw, yeh normalised) and its expression, converted
// the first time it is evaluated. A loop runs the same element on every pass.
class SetCommand : public XmlNode::Annotation {
public:
    // The first call builds the element's SetCommand and attaches it. Later calls, such as every
    // pass of a loop over the same element, find it again by dynamic_cast and read no attributes.
    static SetCommand& of(const XmlNode& element)
    {
        if (auto* known = dynamic_cast<SetCommand*>(element.annotation()))
            return *known;
        auto made = std::make_unique<SetCommand>(element);
        SetCommand& set = *made;
        element.setAnnotation(std::move(made));
        return set;
    }

    // The attributes are read with no runner, so they are not resolved here. Each evaluation
    // resolves them against the runner that runs that pass.
    explicit SetCommand(const XmlNode& element)
        : variable(element.getAttribute(nullptr, QStringLiteral("variable")))
        , value(element.getAttribute(nullptr, QStringLiteral("value")))
        , expression(element.getAttribute(nullptr, QStringLiteral("expression")))
    {
    }

    // Raises NorvikEvaluationException for an expression that does not
    // convert, every time it is asked for.
    const EvaluateCompiledExpression& compiledExpression()
    {
        // When conversion throws, m_compiled stays empty, so the next call tries again and throws
        // again.
        if (!m_compiled)
            m_compiled.emplace(expression);
        return *m_compiled;
    }

    const QString variable;
    const QString value;
    const QString expression;

private:
    std::optional<EvaluateCompiledExpression> m_compiled;
};

// A text that does not parse as a decimal int throws, and the text is quoted in the message.
int requireInt(const QString& text, const char* what)
{
    const auto n = NorvikVariableValue::parseDecimalInt(text);
    if (!n)
        throw NorvikNumberFormatException(QStringLiteral("%1 is not an integer: %2").arg(QLatin1String(what), text));
    return *n;
}

}

std::shared_ptr<NorvikCommandRunner> NorvikCommandRunner::init(const XmlNodePtr& commandElement,
    const NorvikScopePtr& callerScope, std::shared_ptr<NorvikWorkflowAction> action, MobileServiceItem* serviceItem)
{
    return init(commandElement, callerScope, std::move(action), NorvikModuleRuntime::runOf(serviceItem));
}

std::shared_ptr<NorvikCommandRunner> NorvikCommandRunner::init(const XmlNodePtr& commandElement,
    const NorvikScopePtr& callerScope, std::shared_ptr<NorvikWorkflowAction> action, NorvikServiceRunPtr run)
{
    return std::make_shared<NorvikCommandRunner>(commandElement, callerScope, std::move(action), std::move(run));
}

// The null check comes first, so no scope is built for an absent element. The new local scope
// starts from the caller's variables, and initVariables() then adds the list's own "vars".
NorvikCommandRunner::NorvikCommandRunner(const XmlNodePtr& commandElement, const NorvikScopePtr& callerScope,
    std::shared_ptr<NorvikWorkflowAction> action, NorvikServiceRunPtr run)
    : m_xmlCommand(commandElement)
    , m_action(std::move(action))
{
    if (!m_xmlCommand)
        throw NorvikNullReferenceException(QStringLiteral("a command list that is not there"));
    setServiceRun(std::move(run));
    auto scope = NorvikLocalVariableProvidor::init();
    scope->copyVariables(callerScope.get());
    setLocalVariableProvidor(scope);
    initVariables();
}

void NorvikCommandRunner::initVariables()
{
    getLocalVariableProvidor()->initVariablesFromXML(m_xmlCommand->getChildNodeByTag(QStringLiteral("vars")).get());
}

void NorvikCommandRunner::run()
{
    // Reset on each run, so lastRunFailed() tells only of the latest one.
    m_lastRunFailed = false;
    // Keeps this runner alive while its own commands run, whoever else lets go.
    const auto self = weak_from_this().lock();
    // The tables this list changes are written when the outermost list ends,
    // whether or not it ran to its end: still within the run's budget, whose
    // store wait that write shares with the run's other writes.
    const NorvikCommandBudget::ListRun budgetRun;
    // It is declared after budgetRun, so it is destroyed first: the tables are written while the
    // run's budget is still open.
    const NorvikDataSourceSaver::ListRun listRun;
    // auto without & takes a copy, so the loop walks the children as they were when the run began.
    const auto children = m_xmlCommand->children();
    try {
        // The check runs before the increment, so throwing here needs no decrement. The throw
        // lands in this run's own catch and is reported as a failure.
        if (s_nesting >= kMaxNesting)
            throw NorvikDefinitionException(QStringLiteral("command lists nested too deeply"));
        ++s_nesting;
        struct Leave {
            ~Leave() { --s_nesting; }
        } leave;
        for (const auto& child : children) {
            // Checked before each child. Stopping here reports nothing; the list only marks its
            // run as failed.
            if (workIsOver()) {
                m_lastRunFailed = true;
                return;
            }
            // Text and other non-element children are skipped. An element whose name is not a
            // command makes executeCommand return false, and it is skipped too.
            if (child->isElement())
                executeCommand(child->nodeName(), child);
        }
    } catch (...) {
        // Every exception stops here, so run() never raises. The remaining children are not run.
        m_lastRunFailed = true;
        reportFailure();
    }
}

void NorvikCommandRunner::reportFailure()
{
    // A run past its budget fails every command it still starts, in every
    // list; the user hears of it once.
    if (NorvikCommandBudget::isExceeded() && !NorvikCommandBudget::takeExceededReport())
        return;
    ZeltoUtils::showMessageDialog(kFailureMessage);
    ZeltoUtils::stopProgressBar();
    ZeltoUtils::stopWaiting();
}

bool NorvikCommandRunner::executeCommand(const QString& name, const XmlNodePtr& element)
{
    // An unknown name or a null element returns before spend(), so neither counts against the
    // budget.
    const auto command = dispatchTable().find(name);
    if (command == dispatchTable().end() || !element)
        return false;
    // The budget is spent before the command runs, so a run past its budget fails without starting
    // the command.
    NorvikCommandBudget::spend();
    (this->*command->second)(*element);
    return true;
}

QStringList NorvikCommandRunner::commandNames()
{
    QStringList names;
    // Taken from an unordered_map, so the order is unspecified.
    for (const auto& entry : dispatchTable())
        names.append(entry.first);
    return names;
}

std::shared_ptr<NorvikCommandRunner> NorvikCommandRunner::createBranch(const XmlNodePtr& element)
{
    // The branch shares this runner's action and service run. Its scope starts from this runner's
    // scope, and then its own "vars" are added.
    return init(element, getLocalVariableProvidor(), m_action, serviceRun());
}

bool NorvikCommandRunner::runBranch(const XmlNodePtr& element)
{
    // The branch catches and reports its own failures, so a failed branch comes back here as false
    // and never as an exception.
    auto branch = createBranch(element);
    branch->run();
    return !branch->lastRunFailed();
}

void NorvikCommandRunner::showDialogMessage(const QString& text) const
{
    ZeltoUtils::showMessageDialog(text);
}

NorvikDataSourceManager& NorvikCommandRunner::dataSourceManager() const
{
    // Throws when the service has no data source manager, so each dataSource command fails its
    // list.
    auto* manager = NorvikModuleRuntime::dataSourceManager(_module());
    if (!manager)
        throw NorvikNullReferenceException(QStringLiteral("the service has no data sources"));
    return *manager;
}

NorvikVariableValuePtr NorvikCommandRunner::requireTarget(const QString& rawName, const char* what) const
{
    // A null attribute gives "no attribute". A name the scope does not resolve gives "no
    // variable".
    if (rawName.isNull())
        throw NorvikNullReferenceException(QStringLiteral("no %1 attribute").arg(QLatin1String(what)));
    auto target = getParamValue(rawName);
    if (!target)
        throw NorvikNullReferenceException(QStringLiteral("no variable %1").arg(rawName));
    return target;
}

void NorvikCommandRunner::runGotoState(const XmlNode& command)
{
    // The parameters are bound before stateId is parsed. runState runs the state's lists within
    // this call, so each goto deepens s_nesting.
    const auto scope = NorvikXMLUtils::prepareOutputParams(command.getChildNodeByTag(QStringLiteral("outputParams")).get(),
        getLocalVariableProvidor(), _module());
    if (!scope)
        throw NorvikNullReferenceException(QStringLiteral("goto: its parameters could not be bound"));
    const int stateId = requireInt(command.getAttribute(this, QStringLiteral("stateId")), "stateId");
    auto engine = NorvikModuleRuntime::workflowEnginePtr(_module());
    if (!engine)
        throw NorvikNullReferenceException(QStringLiteral("goto: the service has no workflow"));
    engine->runState(stateId, scope);
}

void NorvikCommandRunner::runSetValue(const XmlNode& command)
{
    SetCommand& set = SetCommand::of(command);
    NorvikEvaluator evaluator(_module());
    const auto target = getParamValue(set.variable);
    NorvikVariableValuePtr result;
    // "value" wins over "expression". With neither present, the target is set to an empty string.
    if (!set.value.isNull()) {
        // The value is evaluated before the target is checked, so evaluating happens even when the
        // set then fails for lack of a target.
        result = evaluator.doEvaluate(*this, set.value);
    } else if (!set.expression.isNull()) {
        result = evaluator.doEvaluateExpression(*this, set.compiledExpression());
        if (!target)
            throw NorvikNullReferenceException(QStringLiteral("set: no target variable"));
        // An expression's result is made an int unless the target is a float.
        if (target->getType() != NorvikVariableValue::_FLOAT)
            result->convertFromFloatToInt();
    } else {
        result = NorvikVariableValue::fromString(QStringLiteral(""));
    }
    if (!target)
        throw NorvikNullReferenceException(QStringLiteral("set: no target variable"));
    if (!result)
        throw NorvikNullReferenceException(QStringLiteral("set: no such variable ") + set.value);
    target->setValue(*result);
}

void NorvikCommandRunner::runSetStringValue(const XmlNode& command)
{
    // A target that does not resolve is skipped quietly, unlike in set.
    const auto target = getParamValue(command.getAttribute(nullptr, QStringLiteral("variable")));
    QString text = QStringLiteral("");
    for (const auto& child : command.children()) {
        if (child->isElement())
            text += child->getAttribute(this, QStringLiteral("value"));
    }
    if (target)
        target->setStringValue(text);
}

void NorvikCommandRunner::runSystemCommand(const XmlNode& command)
{
    const QString name = command.getAttribute(this, QStringLiteral("commandName"));
    const auto scope = NorvikXMLUtils::prepareOutputParams(command.getChildNodeByTag(QStringLiteral("outputParams")).get(),
        getLocalVariableProvidor(), _module());
    // With no hook installed, the command does nothing, though it was still counted.
    if (auto* hook = NorvikSystemCommandHook::installed())
        hook->runSystemCommand(name, scope, *this, _module());
}

void NorvikCommandRunner::runRestoreState(const XmlNode& command)
{
    const auto variable = requireTarget(command.getAttribute(nullptr, QStringLiteral("state")), "state");
    // A variable that holds no action makes restore do nothing.
    if (auto state = variable->getActionValue())
        state->run();
}

void NorvikCommandRunner::runCallFunction(const XmlNode& command)
{
    // The parameters are bound, and then the command throws every time.
    NorvikXMLUtils::prepareOutputParams(command.getChildNodeByTag(QStringLiteral("outputParams")).get(),
        getLocalVariableProvidor(), _module());
    // A service item never has a function provider, so there is nothing to call.
    throw NorvikNullReferenceException(QStringLiteral("call: the service has no functions"));
}

void NorvikCommandRunner::runPageCommand(const XmlNode& command)
{
    const QString name = command.getAttribute(this, QStringLiteral("commandName"));
    const auto scope = NorvikXMLUtils::prepareOutputParams(command.getChildNodeByTag(QStringLiteral("outputParams")).get(),
        getLocalVariableProvidor(), false, _module());
    const auto variable = requireTarget(command.getAttribute(nullptr, QStringLiteral("page")), "page");
    // Null when the variable holds no action or one that is not a NorvikShowPageAction; both
    // throw.
    const auto page = std::dynamic_pointer_cast<NorvikShowPageAction>(variable->getActionValue());
    if (!page)
        throw NorvikNullReferenceException(QStringLiteral("pageCommand: the variable holds no page state"));
    page->runPageCommand(*this, name, scope);
}

void NorvikCommandRunner::runIf(const XmlNode& command)
{
    // A fresh NorvikExecuteManager is made for each if, while, for and foreach command.
    NorvikExecuteManager(*this).runIf(*this, command);
}

void NorvikCommandRunner::runWhile(const XmlNode& command)
{
    NorvikExecuteManager(*this).runWhile(command);
}

void NorvikCommandRunner::runFor(const XmlNode& command)
{
    NorvikExecuteManager(*this).runFor(command);
}

void NorvikCommandRunner::runForEach(const XmlNode& command)
{
    NorvikExecuteManager(*this).runForEach(command);
}

void NorvikCommandRunner::runDataSourceSelect(const XmlNode& command)
{
    // The selection runs before the target is checked, so it runs even when the command then fails
    // for an absent target.
    const auto result = dataSourceManager().selectRowsFromXML(*this, command);
    const auto target = requireTarget(command.getAttribute(nullptr, QStringLiteral("toDataSourceName")), "toDataSourceName");
    if (!result)
        throw NorvikNullReferenceException(QStringLiteral("dataSourceSelect: no selection"));
    target->setValue(*result);
}

void NorvikCommandRunner::runDataSourceInsert(const XmlNode& command)
{
    dataSourceManager().insertRowFromXML(*this, command);
}

void NorvikCommandRunner::runDataSourceDelete(const XmlNode& command)
{
    dataSourceManager().deleteRowsFromXML(*this, command);
}

void NorvikCommandRunner::runDataSourceUpdate(const XmlNode& command)
{
    dataSourceManager().updateRowsFromXML(*this, command);
}

void NorvikCommandRunner::runDataSourceCount(const XmlNode& command)
{
    dataSourceManager().getRecordsCountFromXML(*this, command);
}

void NorvikCommandRunner::runDataSourceRowGetFieldValue(const XmlNode& command)
{
    dataSourceManager().getFieldValueFromXML(*this, command);
}

void NorvikCommandRunner::runDataSourceSelectRow(const XmlNode& command)
{
    dataSourceManager().selectRowFromXML(*this, command);
}

void NorvikCommandRunner::runWebRequestCall(const XmlNode& command)
{
    // As with systemCommand, with no hook installed, the web commands do nothing.
    if (auto* hook = NorvikWebCommandHook::installed())
        hook->callWebRequestFromXML(*this, command, false);
}

void NorvikCommandRunner::runWebRequestImageCall(const XmlNode& command)
{
    if (auto* hook = NorvikWebCommandHook::installed())
        hook->callWebRequestFromXML(*this, command, true);
}

void NorvikCommandRunner::runWebServiceCall(const XmlNode& command)
{
    if (auto* hook = NorvikWebCommandHook::installed())
        hook->callWebServiceFromXML(*this, command);
}

void NorvikCommandRunner::runXMLGetChildCount(const XmlNode& command)
{
    NorvikXMLUtils::getChildCountFromXML(*this, command);
}

void NorvikCommandRunner::runXMLGetNodeValue(const XmlNode& command)
{
    NorvikXMLUtils::getNodeValueFromXML(*this, command);
}

void NorvikCommandRunner::runXMLGetNode(const XmlNode& command)
{
    NorvikXMLUtils::getNodeFromXML(*this, command);
}

void NorvikCommandRunner::runXMLGetNodeName(const XmlNode& command)
{
    NorvikXMLUtils::getNodeNameFromXML(*this, command);
}

void NorvikCommandRunner::runXMLConvertFromXMLString(const XmlNode& command)
{
    try {
        NorvikXMLUtils::convertFromXMLString(*this, command);
    } catch (...) {
        // stopWaiting() is called before the rethrow. The run's catch then reports the failure,
        // which calls stopWaiting() again.
        ZeltoUtils::stopWaiting();
        throw;
    }
}

void NorvikCommandRunner::runXmlSetPath(const XmlNode& command)
{
    // shared_from_this() requires the element to be owned by a shared_ptr; the const is cast away
    // for setPathFromXML.
    NorvikXMLUtils::setPathFromXML(*this, std::const_pointer_cast<XmlNode>(command.shared_from_this()));
}

void NorvikCommandRunner::runDebugVariableValue(const XmlNode& command)
{
    // Prints the attribute as written, then its value resolved against this runner.
    NorvikDebugger::println(command.getAttribute(nullptr, QStringLiteral("variable")) + QStringLiteral(" = ")
        + command.getAttribute(this, QStringLiteral("variable")));
}

void NorvikCommandRunner::runGotoModule(const XmlNode& command)
{
    // The parameters are bound from this scope before the ids are parsed. A bad moduleId or
    // stateId throws before any module is made.
    const auto scope = NorvikXMLUtils::prepareOutputParams(command.getChildNodeByTag(QStringLiteral("outputParams")).get(),
        getLocalVariableProvidor(), _module());
    const int moduleId = requireInt(command.getAttribute(this, QStringLiteral("moduleId")), "moduleId");
    const int stateId = requireInt(command.getAttribute(this, QStringLiteral("stateId")), "stateId");
    const auto item = NorvikModuleRuntime::createModule(moduleId, command.getAttribute(this, QStringLiteral("key")));
    const auto engine = NorvikModuleRuntime::makeWorkFlow(item.get());
    // The item is handed to keepAlive before the new module's state runs.
    NorvikModuleRuntime::keepAlive(item);
    engine->runState(stateId, scope);
}
