#pragma once
// The workflow of one running service: its states by number and its global
// scope. runState builds a fresh state object for every entry and runs it.
//
// States are kept by their number (a negative number is refused when the text
// is loaded); a state's element becomes a node when the state is first
// entered (see XmlChildElements). Every state object built is remembered
// weakly, so that release() can let go, when the service ends, of the states
// that a copy of their "$this" keeps alive (a global `$menuPage` set to a
// page's "$this" is in that page's own scope too).

#include "engine/NorvikGeneric.h"
#include "engine/XmlChildElements.h"
#include "engine/XmlNode.h"

#include <QMap>

#include <memory>
#include <vector>

class NorvikWorkflowAction;

class NorvikWorkflowEngine : public NorvikGeneric {
public:
    ~NorvikWorkflowEngine() override { release(); }

    // Builds the state table from the workflow root; with no root nothing
    // happens. Raises NorvikDefinitionException without `workflowActions` or
    // for a negative state number.
    void prepareStates(const XmlNodePtr& root);
    // A new global scope with the declarations of `globalVars` (may be null).
    void initVariables(const XmlNodePtr& globalVarsElement);
    // Enters a state with the given scope (null: the global scope). Raises
    // when the number names no state or the state cannot be built or run.
    std::shared_ptr<NorvikWorkflowAction> runState(int stateId, const NorvikScopePtr& scope);

    bool hasStateTable() const { return m_hasStateTable; }
    // The element of the state with that number; null when none has it.
    XmlNodePtr stateElement(int stateId) const;
    // Every state by number, made for the caller.
    QMap<int, XmlNodePtr> xmlWorkflowStates() const;

    void trackState(const std::shared_ptr<NorvikWorkflowAction>& state);
    // The state goes on with the service's next objects (its page stays on
    // the host while they are built): release() leaves it whole.
    void handOverState(const NorvikWorkflowAction* state);
    // Clears the scopes of every state built so far, breaking the cycles that
    // copies of "$this" make.
    void release();
    // Clears one state's scope and its page holder's, and lets its page go.
    static void releaseState(NorvikWorkflowAction& state);

private:
    int stateNumber(const XmlChildElements& elements, int index) const;

    XmlChildElements m_stateElements;
    // (state number, index in m_stateElements), ascending by number, one
    // entry per number.
    std::vector<std::pair<int, int>> m_states;
    bool m_hasStateTable = false;
    std::vector<std::weak_ptr<NorvikWorkflowAction>> m_builtStates;
};

using NorvikWorkflowEnginePtr = std::shared_ptr<NorvikWorkflowEngine>;
