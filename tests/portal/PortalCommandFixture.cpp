/*
 * Gives each portal system-command test a clean process and a real command runner to drive. Every
 * global of the engine, players, membership and device is reset before and after each test. The
 * portal's system-command runners are installed, and a host controller is registered as the
 * Brindle instance. A test calls run, which builds a scope from the given variables, wraps one
 * systemCommand in XML and passes it to runList, which parses the list and runs it for the
 * fixture's item. textOf, messages and failureMessages then read the results back.
 */
#include "PortalCommandFixture.h"

#include "content/Player.h"
#include "content/ZeltoVideoPlayer.h"
#include "engine/NorvikCommandRunner.h"
#include "engine/NorvikModuleRuntime.h"
#include "engine/NorvikPageProvider.h"
#include "engine/NorvikSystemCommandHook.h"
#include "engine/NorvikWorkflowEngine.h"
#include "engine/NorvikXMLUtils.h"
#include "foundation/Clock.h"
#include "foundation/ZeltoUtils.h"
#include "platform/AlertView.h"
#include "platform/DeviceInfo.h"
#include "platform/MessageComposeViewController.h"
#include "platform/StreamPlayer.h"
#include "portal/BrindleViewController.h"
#include "portal/MobileServiceRunner.h"
#include "portal/NorvikSystemCommandRunner.h"
#include "portal/ZeltoMembership.h"
#include "portal/ZezoruZoradaCommandRunner.h"
#include "support/ShownMessages.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// Called from both SetUp and TearDown, so a test neither inherits state from the previous test nor
// leaves any behind. Texting is switched back on because a test may have turned it off.
void resetPortalState()
{
    ZeltoUtils::resetForTesting();
    NorvikModuleRuntime::reset();
    MobileServiceRunner::reset();
    ZezoruZoradaCommandRunner::resetForTesting();
    NorvikSystemCommandRunner::resetForTesting();
    ZeltoMembership::resetForTesting();
    Player::resetForTesting();
    ZeltoVideoPlayer::resetForTesting();
    StreamPlayer::resetForTesting();
    MessageComposeViewController::setCanSendText(true);
    DeviceInfo::instance().reset();
    // In TearDown this unregisters the host before it is deleted, so no later lookup reaches a
    // freed controller.
    BrindleViewController::setInstance(nullptr);
    Clock::reset();
}

} // namespace

TestPage* TestPage::make(const QRectF& frame)
{
    auto* view = new UIView();
    view->setFrame(frame);
    return new TestPage(view);
}

void PortalCommandTest::SetUp()
{
    // The reset runs first, so the installs and registrations below are not undone by it.
    resetPortalState();
    // The launch makes the working copy of the store before any service runs.
    DatabaseHelper::ensureWorkingStore();
    NorvikSystemCommandRunner::install();
    host = new PortalViewController(QStringLiteral("host"));
    BrindleViewController::setInstance(host);
    item = MobileServiceItem::create();
    item->setServerID(77);
    item->setContentType(MobileServiceItem::SERVICE_INTERNET);
}

void PortalCommandTest::TearDown()
{
    closeAlertsAndComposers();
    // Clears any system-command hook that a test installed.
    NorvikSystemCommandHook::install(nullptr);
    resetPortalState();
    delete host;
    // Deleting the host can queue deferred deletes; flushing them here makes them run now rather
    // than during a later test.
    flushDeletes();
}

NorvikScopePtr PortalCommandTest::run(const QString& name, const Args& args, const Vars& vars)
{
    auto scope = NorvikLocalVariableProvidor::init();
    // Variables are declared first, so the argument loop below can see which "$" names already
    // exist.
    for (const auto& [variable, text] : vars)
        scope->setVariable(variable, NorvikVariableValue::fromString(text));
    QString params;
    for (const auto& [argument, value] : args) {
        // For example, an argument ("to", "$phone") with no vars declares "$phone" with empty text
        // so the command has somewhere to write. A literal such as "12" is left alone. Both name
        // and value are HTML-escaped, so a quote cannot break the attribute.
        if (value.startsWith(QLatin1Char('$')) && !scope->getVariable(value))
            scope->setVariable(value, NorvikVariableValue::fromString(QStringLiteral("")));
        params += QStringLiteral("<p name='%1' value='%2'/>").arg(argument.toHtmlEscaped(), value.toHtmlEscaped());
    }
    // For example, run("foo", {{"a","1"}}) builds <systemCommand
    // commandName='foo'><outputParams><p name='a' value='1'/></outputParams></systemCommand>.
    runList(QStringLiteral("<systemCommand commandName='%1'><outputParams>%2</outputParams></systemCommand>")
                .arg(name.toHtmlEscaped(), params),
        scope);
    return scope;
}

NorvikCommandRunnerPtr PortalCommandTest::runList(const QString& commands, const NorvikScopePtr& scope,
    std::shared_ptr<NorvikWorkflowAction> action)
{
    // The doCommand wrapper lets several sibling commands parse as one document. A parse failure
    // is recorded, but the runner is still built from the null list.
    const auto list = NorvikXMLUtils::parseXMLFromString(QStringLiteral("<doCommand>") + commands + QStringLiteral("</doCommand>"));
    EXPECT_TRUE(list) << commands.toStdString();
    auto runner = NorvikCommandRunner::init(list, scope, std::move(action), item.get());
    runner->run();
    return runner;
}

std::shared_ptr<NorvikWorkflowAction> PortalCommandTest::start(const QString& workflow)
{
    NorvikModuleRuntime::createObjects(item.get(), workflow, QStringLiteral("<pages/>"), QStringLiteral(""));
    // Loads an empty pages list and enters state 0 with no previous action.
    return NorvikModuleRuntime::workflowEngine(item.get())->runState(0, nullptr);
}

QString PortalCommandTest::textOf(const NorvikScopePtr& scope, const QString& name)
{
    // "<missing>" tells an undeclared variable, or a null scope, apart from one that holds empty
    // text.
    const auto value = scope ? scope->getVariable(name) : nullptr;
    return value ? value->getStringValue() : QStringLiteral("<missing>");
}

QStringList PortalCommandTest::messages()
{
    return shownMessages();
}

int PortalCommandTest::failureMessages()
{
    // Counts only shown messages that exactly equal the runner's failure text.
    return int(messages().count(NorvikCommandRunner::kFailureMessage));
}

void PortalCommandTest::closeAlertsAndComposers()
{
    for (auto* alert : AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndex(0, false);
    for (auto* composer : MessageComposeViewController::visibleComposers())
        composer->dismiss(false);
    flushDeletes();
}

void PortalCommandTest::flushDeletes()
{
    // Runs only the queued deleteLater requests, for all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TestPage* PortalCommandTest::showPage(MobileServiceItem* serviceItem)
{
    // The page fills the host's bounds. Adding it as a subview gives the view ownership, and
    // registering it makes the item's page provider list it.
    auto* page = TestPage::make(hostView()->bounds());
    hostView()->addSubview(page->view());
    NorvikModuleRuntime::pageProvider(serviceItem)->addElementToShowedListPages(page);
    return page;
}
