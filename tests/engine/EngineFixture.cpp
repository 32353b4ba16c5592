#include "EngineFixture.h"

#include "engine/NorvikPageHolderFactory.h"
#include "engine/NorvikPageProvider.h"
#include "engine/NorvikXMLUtils.h"
#include "foundation/DatabaseHelper.h"
#include "foundation/ZeltoUtils.h"
#include "gen/PortalDbGenerator.h"
#include "platform/AlertView.h"
#include "support/ShownMessages.h"

void TestPageHolder::init()
{
    NorvikPageHolder::init();
    const QString submit = xmlPage()->getAttribute(QStringLiteral("submitId"));
    if (!submit.isNull())
        m_submitId = submit.toInt();
    m_valid = xmlPage()->getAttribute(QStringLiteral("valid")) != QLatin1String("false");
    setGenericPage(m_page.get());
}

bool TestPageHolder::isValidPage()
{
    ++validations;
    return m_valid;
}

bool TestPageHolder::runPageCommand(NorvikCommandRunner& runner, const QString& commandName, const NorvikScopePtr& parameterScope)
{
    pageCommands.append(commandName);
    lastPageCommandScope = parameterScope;
    return NorvikPageHolder::runPageCommand(runner, commandName, parameterScope);
}

void RecordingSystemCommands::runSystemCommand(const QString& commandName, const NorvikScopePtr& parameterScope,
    NorvikCommandRunner&, MobileServiceItem* serviceItem)
{
    calls.push_back({ commandName, parameterScope, serviceItem });
    // What the portal's backToPortal does to a module it opened: its objects go.
    if (commandName == QLatin1String("release")) {
        NorvikModuleRuntime::removeModule(serviceItem);
        return;
    }
    if (commandName != QLatin1String("echo") || !parameterScope)
        return;
    const auto from = parameterScope->getVariable(QStringLiteral("from"));
    const auto to = parameterScope->getVariable(QStringLiteral("to"));
    if (from && to)
        to->setStringValue(from->getStringValue());
}

void EngineTest::SetUp()
{
    ASSERT_TRUE(folder.isValid());
    ZeltoUtils::resetForTesting();
    NorvikModuleRuntime::reset();
    const QString store = folder.filePath(QStringLiteral("portalDB.sqlite"));
    generatePortalDb(store);
    DatabaseHelper::setStorePath(store);

    TestPageHolder::built.clear();
    for (const auto& type : NorvikPageProvider::kPageTypes) {
        NorvikPageHolderFactory::registerHolder(QLatin1String(type.holderClass),
            [](const XmlNodePtr& page, const std::shared_ptr<NorvikShowPageAction>& action, const NorvikScopePtr& scope,
                MobileServiceItem* serviceItem) {
                auto holder = std::make_shared<TestPageHolder>(page, action, scope, serviceItem);
                holder->init();
                TestPageHolder::built.push_back(holder);
                return holder;
            });
    }
    systemCommands = std::make_shared<RecordingSystemCommands>();
    NorvikSystemCommandHook::install(systemCommands);

    item = MobileServiceItem::create();
    item->setServerID(77);
    item->setContentType(MobileServiceItem::SERVICE_INTERNET);
}

void EngineTest::TearDown()
{
    NorvikModuleRuntime::reset();
    NorvikSystemCommandHook::install(nullptr);
    NorvikPageHolderFactory::unregisterAll();
    closeMessages();
    ZeltoUtils::resetForTesting();
}

void EngineTest::load(const QString& workflow, const QString& pages, const QByteArray& data)
{
    item->setDataSContent(data);
    NorvikModuleRuntime::createObjects(item.get(), workflow, pages, QStringLiteral(""));
}

std::shared_ptr<NorvikWorkflowAction> EngineTest::start(const QString& workflow, const QString& pages, const QByteArray& data)
{
    load(workflow, pages, data);
    return engine().runState(0, nullptr);
}

std::shared_ptr<NorvikCommandRunner> EngineTest::runList(const QString& commands, NorvikScopePtr scope)
{
    const auto list = NorvikXMLUtils::parseXMLFromString(QStringLiteral("<doCommand>") + commands + QStringLiteral("</doCommand>"));
    EXPECT_TRUE(list) << commands.toStdString();
    auto runner = NorvikCommandRunner::init(list, scope ? scope : NorvikLocalVariableProvidor::init(), nullptr, item.get());
    runner->run();
    return runner;
}

NorvikScopePtr EngineTest::scopeOf(const QString& declarations)
{
    auto scope = NorvikLocalVariableProvidor::init();
    for (const QString& entry : declarations.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        scope->setVariable(parts[0], NorvikVariableValue::init(NorvikVariableValue::getTypeFromString(parts.value(1))));
    }
    return scope;
}

QString EngineTest::textOf(const NorvikScopePtr& scope, const QString& name)
{
    const auto value = scope ? scope->getVariable(name) : nullptr;
    return value ? value->getStringValue() : QStringLiteral("<missing>");
}

QStringList EngineTest::messages()
{
    return shownMessages();
}

int EngineTest::failureMessages()
{
    return int(messages().count(NorvikCommandRunner::kFailureMessage));
}

void EngineTest::closeMessages()
{
    for (auto* alert : AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndex(0, false);
}
