#pragma once
// One entered state of a workflow. Entering a state builds a fresh object: its
// scope (declared `vars`, then the passed variables by reference, then
// "$this"), its signal table, and for a page state its page holder. The
// object then answers page commands and signals with the command lists its
// element attaches to them, each in a new command runner.
//
// doSignal and doCommand are where outside events enter the engine: a
// failure there shows the processing message and leaves the state as it is.
//
// A state lives while something other than itself refers to it: a command
// runner working for it, work that will raise a signal on it later, a
// variable holding a copy of its "$this", and for a page state its page on
// screen (through the service's page provider). Its own "$this" refers to it
// weakly.

#include "engine/NorvikGeneric.h"
#include "engine/NorvikPageHolder.h"
#include "engine/XmlNode.h"

#include <QHash>
#include <QString>

#include <memory>

class NorvikCommandRunner;

class NorvikWorkflowAction : public NorvikGeneric, public std::enable_shared_from_this<NorvikWorkflowAction> {
public:
    // Builds and initialises a state working for `run` (the run of the
    // engine that enters it); raises for a malformed state element.
    static std::shared_ptr<NorvikWorkflowAction> create(int stateId, const XmlNodePtr& stateElement,
        const NorvikScopePtr& passedScope, const NorvikServiceRunPtr& run);

    NorvikWorkflowAction(int stateId, XmlNodePtr stateElement);

    // Runs the entry command list. Raises what entering fails on.
    virtual void run();
    // Answers a signal; never raises.
    void doSignal(const QString& name);
    // Answers a signal; raises when its entry is unusable.
    void answerSignal(const QString& name);
    // A page command id; only page states have any. Never raises.
    virtual void doCommand(int) {}
    // Runs a command list in a new runner working for this state.
    void executeCommand(const XmlNodePtr& doCommandElement);

    int stateId() const { return m_stateId; }
    const XmlNodePtr& xmlAction() const { return m_xmlAction; }
    const QHash<QString, XmlNodePtr>& activeSignals() const { return m_activeSignals; }

protected:
    // Steps 2 to 5 of building a state.
    void init(const NorvikScopePtr& passedScope, const NorvikServiceRunPtr& run);
    void registerSignals();
    static void reportFailure();

private:
    int m_stateId = 0;
    XmlNodePtr m_xmlAction;
    QHash<QString, XmlNodePtr> m_activeSignals;
};

class NorvikShowPageAction : public NorvikWorkflowAction {
public:
    static std::shared_ptr<NorvikShowPageAction> create(int stateId, const XmlNodePtr& stateElement,
        const NorvikScopePtr& passedScope, const NorvikServiceRunPtr& run);

    using NorvikWorkflowAction::NorvikWorkflowAction;

    // The entry list, then the page is shown; raises when there is no holder.
    void run() override;
    void doCommand(int commandId) override;
    // Raises when the id of an entry before the match is not a number, or the
    // matched entry has no command list.
    void answerCommand(int commandId);
    void runPageCommand(NorvikCommandRunner& runner, const QString& commandName, const NorvikScopePtr& parameterScope);

    const QString& pageId() const { return m_pageId; }
    const NorvikPageHolderPtr& pageHolder() const { return m_pageHolder; }
    NorvikScopePtr getPageOutputParams() const;

private:
    void createPageHolder();

    QString m_pageId;
    NorvikPageHolderPtr m_pageHolder;
};

using NorvikWorkflowActionPtr = std::shared_ptr<NorvikWorkflowAction>;
