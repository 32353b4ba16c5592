#pragma once
// One running command list: the children of a `doCommand` element, run one
// after the other. The runner is also the object the rest of the system is
// handed as "the command runner": its scope resolves "$" references, it
// carries the service item, and getAction() is the state on which work that
// finishes later raises its result signal.
//
// The first command that fails ends its list: the processing message is
// shown, the progress and wait boxes close, and run() returns normally. A
// nested list (a branch, a loop body, the entry list of a state entered by
// `goto`) has its own runner, so its failure ends only itself. A run that
// goes past its budget (NorvikCommandBudget) fails every command it still
// starts, so each list around the one that failed ends at its next command;
// the message shows once.

#include "engine/NorvikGeneric.h"
#include "engine/XmlNode.h"

#include <QString>
#include <QStringList>

#include <memory>

class NorvikWorkflowAction;
class NorvikDataSourceManager;

class NorvikCommandRunner : public NorvikGeneric, public std::enable_shared_from_this<NorvikCommandRunner> {
public:
    // The message every failed command list shows (with its trailing blank).
    static const QString kFailureMessage;

    // A runner for the run of the service that the item runs now. Raises
    // NorvikNullReferenceException when the element is absent.
    static std::shared_ptr<NorvikCommandRunner> init(const XmlNodePtr& commandElement, const NorvikScopePtr& callerScope,
        std::shared_ptr<NorvikWorkflowAction> action, MobileServiceItem* serviceItem);
    // A runner working for `run`, given by whoever makes it (a state for its
    // lists, a list for its branches); null for the portal's own work.
    static std::shared_ptr<NorvikCommandRunner> init(const XmlNodePtr& commandElement, const NorvikScopePtr& callerScope,
        std::shared_ptr<NorvikWorkflowAction> action, NorvikServiceRunPtr run);
    NorvikCommandRunner(const XmlNodePtr& commandElement, const NorvikScopePtr& callerScope,
        std::shared_ptr<NorvikWorkflowAction> action, NorvikServiceRunPtr run);

    // Runs every child; never raises. A list whose run has been released
    // (the service's objects are gone) stops before its next command,
    // quietly: nothing of theirs is sent or run any more.
    void run();
    // Dispatches one command; answers whether the name was a command. Raises
    // the command's failure.
    bool executeCommand(const QString& name, const XmlNodePtr& element);
    // Every name executeCommand knows, in no particular order.
    static QStringList commandNames();
    // A runner over `element` with this runner's scope as its caller's scope,
    // the same action and the same run.
    std::shared_ptr<NorvikCommandRunner> createBranch(const XmlNodePtr& element);
    // Runs a nested list in a branch runner; answers whether it ran to its end.
    bool runBranch(const XmlNodePtr& element);

    const std::shared_ptr<NorvikWorkflowAction>& getAction() const { return m_action; }
    void setAction(std::shared_ptr<NorvikWorkflowAction> action) { m_action = std::move(action); }
    const XmlNodePtr& xmlCommand() const { return m_xmlCommand; }
    void setXmlCommand(XmlNodePtr element) { m_xmlCommand = std::move(element); }
    // Whether the last run() ended early, on a failure or its run's release.
    bool lastRunFailed() const { return m_lastRunFailed; }
    // Whether the objects this runner works for have been released, so that
    // none of its commands may run any more (a loop asks after each pass).
    bool workIsOver() const { return objectsReleased(); }

    void showDialogMessage(const QString& text) const;
    // What every failed list does: the processing message, then the progress
    // and wait boxes close.
    static void reportFailure();
    static QString getXMLStringTag(const XmlNode& element) { return element.nodeName(); }
    void initVariables();

    // One operation per command.
    void runGotoState(const XmlNode& command);
    void runSetValue(const XmlNode& command);
    void runSetStringValue(const XmlNode& command);
    void runSystemCommand(const XmlNode& command);
    void runRestoreState(const XmlNode& command);
    void runCallFunction(const XmlNode& command);
    void runPageCommand(const XmlNode& command);
    void runIf(const XmlNode& command);
    void runWhile(const XmlNode& command);
    void runFor(const XmlNode& command);
    void runForEach(const XmlNode& command);
    void runDataSourceSelect(const XmlNode& command);
    void runDataSourceInsert(const XmlNode& command);
    void runDataSourceDelete(const XmlNode& command);
    void runDataSourceUpdate(const XmlNode& command);
    void runDataSourceCount(const XmlNode& command);
    void runDataSourceRowGetFieldValue(const XmlNode& command);
    void runDataSourceSelectRow(const XmlNode& command);
    void runWebRequestCall(const XmlNode& command);
    void runWebRequestImageCall(const XmlNode& command);
    void runWebServiceCall(const XmlNode& command);
    void runXMLGetChildCount(const XmlNode& command);
    void runXMLGetNodeValue(const XmlNode& command);
    void runXMLGetNode(const XmlNode& command);
    void runXMLGetNodeName(const XmlNode& command);
    void runXMLConvertFromXMLString(const XmlNode& command);
    void runXmlSetPath(const XmlNode& command);
    void runDebugVariableValue(const XmlNode& command);
    void runGotoModule(const XmlNode& command);

private:
    NorvikDataSourceManager& dataSourceManager() const;
    // The scope's object for a raw "$" target; raises when the scope lacks it.
    NorvikVariableValuePtr requireTarget(const QString& rawName, const char* what) const;

    XmlNodePtr m_xmlCommand;
    std::shared_ptr<NorvikWorkflowAction> m_action;
    bool m_lastRunFailed = false;
};

using NorvikCommandRunnerPtr = std::shared_ptr<NorvikCommandRunner>;
