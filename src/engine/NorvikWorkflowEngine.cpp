// Loading states and entering them.

#include "engine/NorvikWorkflowEngine.h"

#include "engine/NorvikException.h"
#include "engine/NorvikWorkflowAction.h"
#include "foundation/ZeltoUtils.h"

void NorvikWorkflowEngine::prepareStates(const XmlNodePtr& root)
{
    if (!root)
        return;
    const auto actions = root->getChildNodeByTag(QStringLiteral("workflowActions"));
    if (!actions)
        throw NorvikDefinitionException(QStringLiteral("the workflow has no workflowActions"));
    QMap<int, XmlNodePtr> states;
    for (const auto& state : actions->children()) {
        if (!state->isElement())
            continue;
        const int id = ZeltoUtils::toInt32(state->getAttribute(this, QStringLiteral("stateId")), 0);
        if (id < 0)
            throw NorvikDefinitionException(QStringLiteral("a negative state number: %1").arg(id));
        states.insert(id, state);
    }
    m_states = std::move(states);
    m_hasStateTable = true;
}

void NorvikWorkflowEngine::initVariables(const XmlNodePtr& globalVarsElement)
{
    auto scope = NorvikLocalVariableProvidor::init();
    scope->initVariablesFromXML(globalVarsElement.get());
    setLocalVariableProvidor(scope);
}

std::shared_ptr<NorvikWorkflowAction> NorvikWorkflowEngine::runState(int stateId, const NorvikScopePtr& scope)
{
    if (!m_hasStateTable)
        throw NorvikDefinitionException(QStringLiteral("the workflow has no states"));
    const auto element = m_states.value(stateId);
    if (!element)
        throw NorvikDefinitionException(QStringLiteral("no state %1").arg(stateId));
    const NorvikScopePtr passed = scope ? scope : getLocalVariableProvidor();
    std::shared_ptr<NorvikWorkflowAction> state;
    if (element->nodeName() == QLatin1String("showPage"))
        state = NorvikShowPageAction::create(stateId, element, passed, _module());
    else if (element->nodeName() == QLatin1String("action"))
        state = NorvikWorkflowAction::create(stateId, element, passed, _module());
    else
        throw NorvikDefinitionException(QStringLiteral("state %1 is a %2").arg(stateId).arg(element->nodeName()));
    state->run();
    return state;
}

void NorvikWorkflowEngine::trackState(const std::shared_ptr<NorvikWorkflowAction>& state)
{
    if (m_builtStates.size() >= 64 && m_builtStates.size() == m_builtStates.capacity())
        std::erase_if(m_builtStates, [](const auto& weak) { return weak.expired(); });
    m_builtStates.push_back(state);
}

void NorvikWorkflowEngine::release()
{
    // Clearing a scope may end other states whose scopes are cleared later in
    // the walk; the weak pointers see that.
    for (const auto& weak : m_builtStates) {
        if (auto state = weak.lock()) {
            if (auto scope = state->getLocalVariableProvidor())
                scope->clear();
            auto* page = dynamic_cast<NorvikShowPageAction*>(state.get());
            if (page && page->pageHolder() && page->pageHolder()->getLocalVariableProvidor())
                page->pageHolder()->getLocalVariableProvidor()->clear();
        }
    }
    m_builtStates.clear();
    if (auto globals = getLocalVariableProvidor())
        globals->clear();
}
