#include "pages/NorvikPageHolderBase.h"

#include "engine/NorvikException.h"
#include "engine/NorvikVariableValue.h"
#include "engine/ZezoruZoradaWorkflowEngine.h"
#include "foundation/ZeltoUtils.h"
#include "pages/PageHost.h"
#include "pages/Portlet2.h"
#include "platform/KeyboardInSight.h"
#include "platform/UIView.h"
#include "toolkit/ProfileMaker.h"

#include <QCoreApplication>

NorvikPageHolderBase::NorvikPageHolderBase(XmlNodePtr pageElement, std::shared_ptr<NorvikShowPageAction> action,
    NorvikScopePtr parameterScope, MobileServiceItem* serviceItem)
    : NorvikPageHolder(std::move(pageElement), std::move(action), std::move(parameterScope), serviceItem)
{
}

NorvikPageHolderBase::~NorvikPageHolderBase()
{
    if (m_page && m_page->view() && !m_page->view()->parentWidget())
        discardPage();
}

void NorvikPageHolderBase::init()
{
    setAttributes();
    createPageObject();
    initPage();
    if (m_page) {
        auto engine = ZezoruZoradaWorkflowEngine::init(_module());
        engine->setServiceRun(serviceRun());
        m_page->setProfileMaker(std::make_unique<ProfileMaker>(engine, xmlPage(), getLocalVariableProvidor()));
    }
}

void NorvikPageHolderBase::setAttributes()
{
    NorvikPageHolder::init();
    if (xmlPage())
        setPageCustomAttributes(*xmlPage());
}

void NorvikPageHolderBase::initPage()
{
    if (m_page)
        m_page->initPage();
}

void NorvikPageHolderBase::adoptPage(Portlet2* page)
{
    m_page = page;
    setGenericPage(page);
    if (page)
        page->readPageAttributes();
}

void NorvikPageHolderBase::showPage()
{
    // The page's view reads the command list when it loads, after the page has
    // joined the shown pages; a bad number found there would leave an unseen
    // page in that list.
    if (const XmlNodePtr commands = commandsElement())
        readCommandNumbers(*commands);
    // The title first, so the caption is there when the view loads.
    if (m_page)
        m_page->setPageTitle(caption());
    NorvikPageHolder::showPage();
}

void NorvikPageHolderBase::releasePage()
{
    if (!m_page || !m_page->view())
        return;
    UIView::removeFromSuperview(m_page->view());
    discardPage();
}

void NorvikPageHolderBase::discardPage()
{
    // The view owns the page. It goes once the event being handled is over:
    // that may be a tap on the page itself (its back, which ended the service).
    if (QCoreApplication::instance())
        m_page->view()->deleteLater();
    else
        delete m_page.data();
}

void NorvikPageHolderBase::presentPage()
{
    if (!m_page)
        return;
    m_page->loadViewIfNeeded();
    UIView* view = m_page->view();
    QWidget* host = PageHost::hostView();
    if (!view || !host)
        return;
    if (view->parentWidget() != host) {
        // A page its service finished and now shows again (restore) fills
        // the page area as it did before.
        if (view->frame().isEmpty())
            m_page->fillPageArea();
        view->setParent(host);
        view->show();
    }
    // Over the pages shown before it, not over a screen that stays in front.
    UIView::raiseAmongSiblings(view);
    // A field of a page it covers has the keyboard no more: a key typed
    // now would change a text out of sight, which a page restored later
    // would show or send. The page left owes the keyboard to nobody.
    KeyboardInSight::dropWhereCovered();
}

std::optional<int> NorvikPageHolderBase::getSubmitCommandId() const
{
    const CommandPtr command = getSubmitCommand();
    return command ? std::optional<int>(command->getID()) : std::nullopt;
}

CommandPtr NorvikPageHolderBase::getSubmitCommand() const
{
    return m_page ? m_page->getSubmitCommand() : nullptr;
}

bool NorvikPageHolderBase::isValidPage()
{
    return m_page ? m_page->isValidPage() : true;
}

bool NorvikPageHolderBase::runPageCommand(NorvikCommandRunner& runner, const QString& commandName,
    const NorvikScopePtr& parameterScope)
{
    if (commandName == QLatin1String("showMessage")) {
        pageCommandShowMessage(parameterScope);
        return true;
    }
    return m_page ? m_page->runPageCommand(runner, commandName, parameterScope) : false;
}

void NorvikPageHolderBase::pageCommandShowMessage(const NorvikScopePtr& scope)
{
    NorvikVariableValuePtr message;
    if (scope) {
        message = scope->getVariable(QStringLiteral("msg"));
        if (!message)
            message = scope->getVariable(QStringLiteral("$msg"));
    }
    const QString text = message ? message->getStringValue() : QString();
    if (m_page)
        m_page->showMessageDialog(text);
    else
        ZeltoUtils::showMessageDialog(text);
    ZeltoUtils::stopProgressBar();
    ZeltoUtils::stopWaiting();
}

void NorvikPageHolderBase::addCommand(int id, const QString& caption, bool, int position)
{
    if (m_page)
        m_page->addCommand(Command::init(id, caption), position);
}

XmlNodePtr NorvikPageHolderBase::commandsElement() const
{
    const XmlNodePtr generic = xmlPage() ? xmlPage()->getChildNodeByTag(QStringLiteral("generic")) : nullptr;
    return generic ? generic->getChildNodeByTag(QStringLiteral("commands")) : nullptr;
}

int NorvikPageHolderBase::readCommandNumber(const QString& text, const QString& what) const
{
    const std::optional<int> value = NorvikVariableValue::parseDecimalInt(text);
    if (!value)
        throw NorvikNumberFormatException(QStringLiteral("the page %1 has a %2 that is not a number: \"%3\"")
                                              .arg(xmlPage()->getAttribute(QStringLiteral("id")), what, text));
    return *value;
}

NorvikPageHolderBase::CommandNumbers NorvikPageHolderBase::readCommandNumbers(const XmlNode& commands) const
{
    CommandNumbers numbers;
    for (const XmlNodePtr& child : commands.children()) {
        if (child->isElement())
            numbers.ids.append(readCommandNumber(child->getAttribute(this, QStringLiteral("id")), QStringLiteral("command id")));
    }
    const QString defaultText = commands.getAttribute(this, QStringLiteral("defaultCommandId"));
    if (!defaultText.isEmpty())
        numbers.defaultId = readCommandNumber(defaultText, QStringLiteral("defaultCommandId"));
    const QString returnText = commands.getAttribute(this, QStringLiteral("returnCommandId"));
    if (!returnText.isEmpty())
        numbers.returnId = readCommandNumber(returnText, QStringLiteral("returnCommandId"));
    return numbers;
}

bool NorvikPageHolderBase::commandGetsButton(int, const XmlNode&) const
{
    return true;
}

void NorvikPageHolderBase::setPageCommands()
{
    const XmlNodePtr commands = commandsElement();
    if (!commands || !m_page)
        return;
    const CommandNumbers numbers = readCommandNumbers(*commands);
    int rightCount = 0;
    int index = 0;
    for (const XmlNodePtr& child : commands->children()) {
        if (!child->isElement())
            continue;
        const int id = numbers.ids.at(index++);
        const QString commandCaption = child->getAttribute(this, QStringLiteral("caption"));
        const bool right = child->getAttribute(this, QStringLiteral("position")) != QLatin1String("left");
        const bool hidden = child->getAttribute(this, QStringLiteral("hidden")) == QLatin1String("true");
        if (!hidden && commandGetsButton(id, *commands))
            addCommand(id, commandCaption, false, right ? 1 : 0);
        if (right)
            ++rightCount;
    }
    if (numbers.defaultId)
        m_page->setSubmitCommand(Command::init(*numbers.defaultId, QString()));
    if (numbers.returnId)
        setAndroidBackCommandId(*numbers.returnId);
    if (rightCount >= 2 && m_page->getMenu() && !m_page->getMenu()->rightMenu().isEmpty())
        m_page->addOptionsMenuItem();
    m_page->loadMenu();
    m_page->setSubmitCommandId(numbers.defaultId.value_or(0));
}

void NorvikPageHolderBase::androidInitDefaultCommands()
{
    const XmlNodePtr commands = commandsElement();
    if (!commands || !m_page)
        return;
    const CommandNumbers numbers = readCommandNumbers(*commands);
    if (numbers.defaultId)
        m_page->setSubmitCommandId(*numbers.defaultId);
    if (numbers.returnId)
        setAndroidBackCommandId(*numbers.returnId);
}

bool NorvikPageHolderBase::androidHandleOnBackPressed()
{
    if (androidBackCommandId() == -1)
        return false;
    dobackCommand();
    return true;
}

void NorvikPageHolderBase::dobackCommand()
{
    doCommand(androidBackCommandId());
}
