// Shared fixture of the engine tests: a fresh store in a temporary folder,
// test doubles for the page holders and the system-command runner, and
// helpers that load a service from its texts and read its variables.
#pragma once

#include "engine/NorvikCommandRunner.h"
#include "engine/NorvikModuleRuntime.h"
#include "engine/NorvikPageHolder.h"
#include "engine/NorvikSystemCommandHook.h"
#include "engine/NorvikWorkflowAction.h"
#include "engine/NorvikWorkflowEngine.h"
#include "foundation/MobileServiceItem.h"

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A page holder that shows nothing: it records what the engine asks of it.
// Page XML attributes steer it: `submitId` (its submit command id) and
// `valid` ("false": isValidPage answers no).
class TestPageHolder : public NorvikPageHolder {
public:
    using NorvikPageHolder::NorvikPageHolder;

    void init() override;
    std::optional<int> getSubmitCommandId() const override { return m_submitId; }
    bool isValidPage() override;
    bool runPageCommand(NorvikCommandRunner& runner, const QString& commandName, const NorvikScopePtr& parameterScope) override;

    int presented = 0;
    int validations = 0;
    QStringList pageCommands;
    NorvikScopePtr lastPageCommandScope;

    // Every holder built since the last reset, oldest first.
    static inline std::vector<std::weak_ptr<TestPageHolder>> built;
    // Pages presented by every holder, those gone since included.
    static inline int presentedByAll = 0;

protected:
    void presentPage() override
    {
        ++presented;
        ++presentedByAll;
    }

private:
    std::optional<int> m_submitId;
    bool m_valid = true;
    std::unique_ptr<QObject> m_page = std::make_unique<QObject>();
};

// Records every system command; for "echo", copies its `from` parameter
// into the variable named by its `to` parameter, and for "release" lets the
// service's objects go.
class RecordingSystemCommands : public NorvikSystemCommandHook {
public:
    struct Call {
        QString name;
        NorvikScopePtr parameters;
        MobileServiceItem* serviceItem = nullptr;
    };
    void runSystemCommand(const QString& commandName, const NorvikScopePtr& parameterScope,
        NorvikCommandRunner& commandRunner, MobileServiceItem* serviceItem) override;
    std::vector<Call> calls;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the running objects of a service from its texts (and, when
    // given, its data-source definition bytes) into `item`.
    void load(const QString& workflow, const QString& pages = QStringLiteral("<pages/>"), const QByteArray& data = {});
    // load, then state 0.
    std::shared_ptr<NorvikWorkflowAction> start(const QString& workflow, const QString& pages = QStringLiteral("<pages/>"),
        const QByteArray& data = {});
    NorvikWorkflowEngine& engine() const { return *NorvikModuleRuntime::workflowEngine(item.get()); }
    NorvikScopePtr globals() const { return engine().getLocalVariableProvidor(); }

    // Runs `<doCommand>...</doCommand>` in a runner over `scope` (a fresh
    // scope when null) working for no state.
    std::shared_ptr<NorvikCommandRunner> runList(const QString& commands, NorvikScopePtr scope = nullptr);
    // A scope declaring the variables: "$a:int $b:string ...".
    static NorvikScopePtr scopeOf(const QString& declarations);
    static QString textOf(const NorvikScopePtr& scope, const QString& name);

    // The processing messages on screen now.
    static int failureMessages();
    static QStringList messages();
    static void closeMessages();

    std::shared_ptr<MobileServiceItem> item;
    std::shared_ptr<RecordingSystemCommands> systemCommands;
    QTemporaryDir folder;
};
