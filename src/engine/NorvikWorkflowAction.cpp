// Building and running states, and answering their signals and page commands.

#include "engine/NorvikWorkflowAction.h"

#include "engine/NorvikCommandRunner.h"
#include "engine/NorvikException.h"
#include "engine/NorvikModuleRuntime.h"
#include "engine/NorvikPageProvider.h"
#include "engine/NorvikVariableValue.h"
#include "engine/NorvikXMLUtils.h"

NorvikWorkflowAction::NorvikWorkflowAction(int stateId, XmlNodePtr stateElement)
    : m_stateId(stateId)
    , m_xmlAction(std::move(stateElement))
{
}

std::shared_ptr<NorvikWorkflowAction> NorvikWorkflowAction::create(int stateId, const XmlNodePtr& stateElement,
    const NorvikScopePtr& passedScope, const NorvikServiceRunPtr& run)
{
    auto state = std::make_shared<NorvikWorkflowAction>(stateId, stateElement);
    state->init(passedScope, run);
    return state;
}

void NorvikWorkflowAction::init(const NorvikScopePtr& passedScope, const NorvikServiceRunPtr& run)
{
    if (!m_xmlAction)
        throw NorvikNullReferenceException(QStringLiteral("a state without an element"));
    setServiceRun(run);
    auto scope = NorvikLocalVariableProvidor::init();
    scope->initVariablesFromXML(m_xmlAction->getChildNodeByTag(QStringLiteral("vars")).get());
    scope->copyVariables(passedScope.get());
    setLocalVariableProvidor(scope);

    // A "$this" brought in by the passer stays the passer's object and is
    // pointed at this state, so the passer sees the change. Either way it
    // refers to the state weakly: the state's own scope holds it, and a
    // strong reference would keep every state ever entered alive.
    const QString self = QStringLiteral("$this");
    if (auto passed = scope->getVariable(self)) {
        passed->setActionValueWeakly(shared_from_this());
    } else {
        auto value = NorvikVariableValue::init(NorvikVariableValue::_ACTION);
        value->setActionValueWeakly(shared_from_this());
        scope->setVariable(self, value);
    }
    NorvikModuleRuntime::trackState(_module(), shared_from_this());
    registerSignals();
}

void NorvikWorkflowAction::registerSignals()
{
    m_activeSignals.clear();
    const auto signalList = m_xmlAction->getChildNodeByTag(QStringLiteral("onSignals"));
    if (!signalList)
        return;
    for (const auto& entry : signalList->children()) {
        if (!entry->isElement())
            continue;
        const QString name = entry->getAttribute(this, QStringLiteral("name"));
        if (name.isNull())
            throw NorvikDefinitionException(QStringLiteral("a signal entry without a name in state %1").arg(m_stateId));
        m_activeSignals.insert(name, entry);
    }
}

void NorvikWorkflowAction::run()
{
    if (auto entry = m_xmlAction->getChildNodeByTag(QStringLiteral("doCommand")))
        executeCommand(entry);
}

void NorvikWorkflowAction::executeCommand(const XmlNodePtr& doCommandElement)
{
    NorvikCommandRunner::init(doCommandElement, getLocalVariableProvidor(), shared_from_this(), serviceRun())->run();
}

void NorvikWorkflowAction::answerSignal(const QString& name)
{
    if (name.isNull())
        throw NorvikNullReferenceException(QStringLiteral("a signal without a name"));
    const auto entry = m_activeSignals.value(name);
    if (!entry)
        return;
    const auto list = entry->getChildNodeByTag(QStringLiteral("doCommand"));
    if (!list)
        throw NorvikDefinitionException(QStringLiteral("the signal %1 has no command list").arg(name));
    executeCommand(list);
}

void NorvikWorkflowAction::doSignal(const QString& name)
{
    try {
        answerSignal(name);
    } catch (...) {
        reportFailure();
    }
}

void NorvikWorkflowAction::reportFailure()
{
    NorvikCommandRunner::reportFailure();
}

std::shared_ptr<NorvikShowPageAction> NorvikShowPageAction::create(int stateId, const XmlNodePtr& stateElement,
    const NorvikScopePtr& passedScope, const NorvikServiceRunPtr& run)
{
    auto state = std::make_shared<NorvikShowPageAction>(stateId, stateElement);
    state->init(passedScope, run);
    state->m_pageId = stateElement->getAttribute(state.get(), QStringLiteral("pageId"));
    state->createPageHolder();
    return state;
}

NorvikScopePtr NorvikShowPageAction::getPageOutputParams() const
{
    return NorvikXMLUtils::prepareOutputParams(xmlAction()->getChildNodeByTag(QStringLiteral("pageOutputParams")).get(),
        getLocalVariableProvidor(), _module());
}

void NorvikShowPageAction::createPageHolder()
{
    auto* provider = NorvikModuleRuntime::pageProvider(_module());
    if (!provider)
        throw NorvikNullReferenceException(QStringLiteral("the service has no page provider"));
    const auto parameters = getPageOutputParams();
    m_pageHolder = provider->getHolder(m_pageId, std::static_pointer_cast<NorvikShowPageAction>(shared_from_this()), parameters);
}

void NorvikShowPageAction::run()
{
    NorvikWorkflowAction::run();
    // The entry list may have released the objects this state belongs to
    // (backToPortal of a module the cache opened, the module built afresh):
    // what is in front is what that left, and this state shows nothing.
    if (objectsReleased())
        return;
    if (!m_pageHolder)
        throw NorvikDefinitionException(QStringLiteral("the page %1 has a type no holder shows").arg(m_pageId));
    m_pageHolder->showPage();
    if (auto* provider = NorvikModuleRuntime::pageProvider(_module()))
        provider->keepStateOfPage(m_pageHolder->genericPage(), std::static_pointer_cast<NorvikShowPageAction>(shared_from_this()));
}

void NorvikShowPageAction::answerCommand(int commandId)
{
    const auto commands = xmlAction()->getChildNodeByTag(QStringLiteral("onCommands"));
    if (!commands)
        return;
    for (const auto& entry : commands->children()) {
        if (!entry->isElement())
            continue;
        const QString idText = entry->getAttribute(this, QStringLiteral("id"));
        const auto id = NorvikVariableValue::parseDecimalInt(idText);
        if (!id)
            throw NorvikNumberFormatException(QStringLiteral("a page command id that is not a number: ") + idText);
        if (*id != commandId)
            continue;
        if (m_pageHolder && m_pageHolder->getSubmitCommandId() == commandId && !m_pageHolder->isValidPage())
            return;
        const auto list = entry->getChildNodeByTag(QStringLiteral("doCommand"));
        if (!list)
            throw NorvikDefinitionException(QStringLiteral("the page command %1 has no command list").arg(commandId));
        executeCommand(list);
        return;
    }
}

void NorvikShowPageAction::doCommand(int commandId)
{
    try {
        answerCommand(commandId);
    } catch (...) {
        reportFailure();
    }
}

void NorvikShowPageAction::runPageCommand(NorvikCommandRunner& runner, const QString& commandName,
    const NorvikScopePtr& parameterScope)
{
    if (!m_pageHolder)
        throw NorvikNullReferenceException(QStringLiteral("the state has no page"));
    m_pageHolder->runPageCommand(runner, commandName, parameterScope);
}
