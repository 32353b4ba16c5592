// Shared fixture of the portal's system-command and sign-up tests: fresh
// resources and Documents folders with the shipped store, the portal's
// system-command runners installed in the engine, a stand-in page host, and
// helpers that run one system command in a real command runner.
#pragma once

#include "engine/NorvikCommandRunner.h"
#include "engine/NorvikLocalVariableProvidor.h"
#include "engine/NorvikWorkflowAction.h"
#include "foundation/MobileServiceItem.h"
#include "foundation/StoreTestFolder.h"
#include "platform/UIView.h"
#include "portal/PortalViewController.h"
#include "toolkit/Portlet2Interface.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// An engine page as the pages give them: its root view owns it, so deleting
// the view releases the page.
class TestPage : public Portlet2Interface {
public:
    static TestPage* make(const QRectF& frame);

    PageKind pageKind() const override { return PageKind::Other; }
    UIView* view() const override { return m_view; }
    UIScrollView* headerView() const override { return nullptr; }
    UIScrollView* footerView() const override { return nullptr; }
    UIScrollView* scvMain() const override { return nullptr; }
    UIView* tbrMain() const override { return nullptr; }
    bool hasModal() const override { return m_hasModal; }
    void setHasModal(bool modal) override { m_hasModal = modal; }
    void menuActions2(UIButton*) override {}
    void clickFromZeltoLayoutItem(UIButton*) override {}

private:
    explicit TestPage(UIView* view) : Portlet2Interface(view), m_view(view) {}
    UIView* m_view;
    bool m_hasModal = false;
};

class PortalCommandTest : public ::testing::Test {
public:
    // Argument name -> the `value` attribute written in the command.
    using Args = QList<QPair<QString, QString>>;
    // "$name" -> its text before the command (a null text: declared, textless).
    using Vars = QList<QPair<QString, QString>>;

protected:
    void SetUp() override;
    void TearDown() override;

    // Runs one `systemCommand` in a runner over a scope holding `vars` and
    // every other "$" variable the arguments name (declared as empty texts).
    NorvikScopePtr run(const QString& name, const Args& args = {}, const Vars& vars = {});
    // Runs a command list in a runner over `scope`, working for `action`.
    NorvikCommandRunnerPtr runList(const QString& commands, const NorvikScopePtr& scope,
        std::shared_ptr<NorvikWorkflowAction> action = nullptr);
    // Loads a workflow into the item and enters state 0.
    std::shared_ptr<NorvikWorkflowAction> start(const QString& workflow);

    static QString textOf(const NorvikScopePtr& scope, const QString& name);
    static QStringList messages();
    static int failureMessages();
    static void closeAlertsAndComposers();
    static void flushDeletes();

    UIView* hostView() const { return host->view(); }
    // A page of the item on the host, newest first in its shown list.
    TestPage* showPage(MobileServiceItem* serviceItem);

    StoreTestFolder folder;
    PortalViewController* host = nullptr;
    MobileServiceItemPtr item;
};
