// The engine side of a page holder: showing a page in the service's shown-page
// list and passing the page's commands and signals to its state.

#include "engine/NorvikPageHolder.h"

#include "engine/NorvikModuleRuntime.h"
#include "engine/NorvikPageProvider.h"
#include "engine/NorvikWorkflowAction.h"
#include "foundation/LanguageManager.h"
#include "foundation/ZeltoUtils.h"

NorvikPageHolder::NorvikPageHolder(XmlNodePtr pageElement, std::shared_ptr<NorvikShowPageAction> action,
    NorvikScopePtr parameterScope, MobileServiceItem* serviceItem)
    : m_xmlPage(std::move(pageElement))
    , m_action(action)
{
    // The page works for its state's run; a holder built without a state
    // (tests, a dialog's page) for the service the item runs now.
    if (action)
        setServiceRun(action->serviceRun());
    else
        NorvikGeneric::init(serviceItem);
    setLocalVariableProvidor(std::move(parameterScope));
}

void NorvikPageHolder::init()
{
    if (m_xmlPage)
        m_caption = m_xmlPage->getAttribute(this, QStringLiteral("caption"));
}

void NorvikPageHolder::showPage()
{
    // Released objects never put a page on the host again, whoever asks.
    if (objectsReleased())
        return;
    ZeltoUtils::stopWaiting();
    ZeltoUtils::setCurrentPageCaption(m_caption);
    if (auto* provider = NorvikModuleRuntime::pageProvider(_module()); provider && m_genericPage) {
        if (!provider->getShowedListPages().contains(m_genericPage))
            provider->addElementToShowedListPages(m_genericPage);
    }
    presentPage();
}

bool NorvikPageHolder::runPageCommand(NorvikCommandRunner&, const QString& commandName, const NorvikScopePtr& parameterScope)
{
    if (commandName != QLatin1String("showMessage"))
        return false;
    NorvikVariableValuePtr message;
    if (parameterScope) {
        message = parameterScope->getVariable(QStringLiteral("msg"));
        if (!message)
            message = parameterScope->getVariable(QStringLiteral("$msg"));
    }
    QString text = message ? message->getStringValue() : QString();
    if (text.startsWith(LanguageManager::_RESURCE_START_STRING))
        text = LanguageManager::getInstance()->getKeyValue(text);
    ZeltoUtils::showMessageDialog(text.isNull() ? QStringLiteral("") : text);
    return true;
}

void NorvikPageHolder::doCommand(int commandId)
{
    if (auto state = m_action.lock())
        state->doCommand(commandId);
}

void NorvikPageHolder::sendSignal(const QString& name)
{
    try {
        if (auto state = m_action.lock())
            state->doSignal(name);
    } catch (...) {
        // A page event never ends the app; the state has already reported it.
    }
}
