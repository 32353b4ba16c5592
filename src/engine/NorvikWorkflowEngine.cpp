// Loading states and entering them.

#include "engine/NorvikWorkflowEngine.h"

#include "engine/NorvikException.h"
#include "engine/NorvikWorkflowAction.h"
#include "foundation/ZeltoUtils.h"

#include <algorithm>
#include <charconv>

// Plain digits, what every service writes, are the number itself; any other
// text is read as every attribute is read, through this object, and taken as
// ZeltoUtils::toInt32 takes it.
int NorvikWorkflowEngine::stateNumber(const XmlChildElements& elements, int index) const
{
    const QByteArray text = elements.attributeUtf8(index, "stateId");
    int number = 0;
    if (!text.isEmpty() && text.size() <= 9
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        std::from_chars(text.constData(), text.constData() + text.size(), number);
        return number;
    }
    return ZeltoUtils::toInt32(elements.node(index)->getAttribute(this, QStringLiteral("stateId")), 0);
}

void NorvikWorkflowEngine::prepareStates(const XmlNodePtr& root)
{
    if (!root)
        return;
    const auto actions = root->getChildNodeByTag(QStringLiteral("workflowActions"));
    if (!actions)
        throw NorvikDefinitionException(QStringLiteral("the workflow has no workflowActions"));
    XmlChildElements elements(*actions);
    std::vector<std::pair<int, int>> states;
    states.reserve(size_t(elements.size()));
    for (int index = 0; index < elements.size(); ++index) {
        const int id = stateNumber(elements, index);
        if (id < 0)
            throw NorvikDefinitionException(QStringLiteral("a negative state number: %1").arg(id));
        states.emplace_back(id, index);
    }
    // By number, then by document order: the last state of a number wins.
    std::sort(states.begin(), states.end());
    std::vector<std::pair<int, int>> table;
    table.reserve(states.size());
    for (size_t i = 0; i < states.size(); ++i) {
        if (i + 1 == states.size() || states[i + 1].first != states[i].first)
            table.push_back(states[i]);
    }
    m_stateElements = std::move(elements);
    m_states = std::move(table);
    m_hasStateTable = true;
}

XmlNodePtr NorvikWorkflowEngine::stateElement(int stateId) const
{
    const auto found = std::lower_bound(m_states.begin(), m_states.end(), std::pair<int, int>(stateId, 0),
        [](const auto& a, const auto& b) { return a.first < b.first; });
    if (found == m_states.end() || found->first != stateId)
        return nullptr;
    return m_stateElements.node(found->second);
}

QMap<int, XmlNodePtr> NorvikWorkflowEngine::xmlWorkflowStates() const
{
    QMap<int, XmlNodePtr> states;
    for (const auto& [id, index] : m_states)
        states.insert(id, m_stateElements.node(index));
    return states;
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
    const auto element = stateElement(stateId);
    if (!element)
        throw NorvikDefinitionException(QStringLiteral("no state %1").arg(stateId));
    const NorvikScopePtr passed = scope ? scope : getLocalVariableProvidor();
    std::shared_ptr<NorvikWorkflowAction> state;
    if (element->nodeName() == QLatin1String("showPage"))
        state = NorvikShowPageAction::create(stateId, element, passed, serviceRun());
    else if (element->nodeName() == QLatin1String("action"))
        state = NorvikWorkflowAction::create(stateId, element, passed, serviceRun());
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

void NorvikWorkflowEngine::releaseState(NorvikWorkflowAction& state)
{
    if (const auto& scope = state.getLocalVariableProvidor())
        scope->clear();
    auto* page = dynamic_cast<NorvikShowPageAction*>(&state);
    const NorvikPageHolderPtr holder = page ? page->pageHolder() : nullptr;
    if (!holder)
        return;
    if (const auto& scope = holder->getLocalVariableProvidor())
        scope->clear();
    // Its page goes with the objects, wherever it is: a page of released
    // objects would do nothing, on the host or brought back to it.
    holder->releasePage();
}

void NorvikWorkflowEngine::handOverState(const NorvikWorkflowAction* state)
{
    std::erase_if(m_builtStates, [state](const auto& weak) { return weak.lock().get() == state; });
}

void NorvikWorkflowEngine::release()
{
    // Clearing a scope may end other states whose scopes are cleared later in
    // the walk; the weak pointers see that.
    for (const auto& weak : m_builtStates) {
        if (auto state = weak.lock())
            releaseState(*state);
    }
    m_builtStates.clear();
    if (auto globals = getLocalVariableProvidor())
        globals->clear();
}
