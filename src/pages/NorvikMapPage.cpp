#include "pages/NorvikMapPage.h"

#include "engine/NorvikModuleRuntime.h"
#include "engine/NorvikPageProvider.h"
#include "engine/NorvikWorkflowAction.h"
#include "pages/NorvikMapPageHolder.h"
#include "pages/RootViewController.h"
#include "platform/UIScrollView.h"

NorvikMapPageHolder* NorvikMapPage::mapHolder() const
{
    return static_cast<NorvikMapPageHolder*>(holder());
}

QString NorvikMapPage::layersSignalName() const
{
    const NorvikPageHolderBase* pageHolder = holder();
    return pageHolder && pageHolder->xmlPage() ? pageHolder->xmlPage()->getAttribute(nullptr, QStringLiteral("layersSignalName")) : QString();
}

void NorvikMapPage::viewDidLoad()
{
    UIScrollView* content = initTheme();
    m_mapViewController = new RootViewController(this);
    UIView* container = m_mapViewController->view();
    container->setFrame(QRectF(QPointF(0, 0), content->bounds().size()));
    content->addSubview(container);
    if (NorvikPageHolderBase* pageHolder = holder()) {
        pageHolder->addCommand(0, kBackCaption, false, 0);
        if (!layersSignalName().isEmpty())
            pageHolder->addCommand(1, kLayersCaption, false, 0);
    }
    loadMenu();
}

void NorvikMapPage::commandAction(const CommandPtr& command)
{
    if (!command)
        return;
    if (command->getID() == 0)
        goBack();
    else
        callLayersSignal();
}

void NorvikMapPage::goBack()
{
    NorvikMapPageHolder* pageHolder = mapHolder();
    if (pageHolder && pageHolder->androidBackCommandId() != -1)
        pageHolder->NorvikPageHolderBase::doCommand(pageHolder->androidBackCommandId());
    else
        closePage();
}

void NorvikMapPage::callLayersSignal()
{
    const QString signal = layersSignalName();
    NorvikPageHolderBase* pageHolder = holder();
    if (signal.isEmpty() || !pageHolder)
        return;
    if (const auto state = pageHolder->action())
        state->doSignal(signal);
}

void NorvikMapPage::closePage()
{
    if (NorvikPageHolderBase* pageHolder = holder()) {
        if (NorvikPageProvider* provider = NorvikModuleRuntime::pageProvider(pageHolder->_module()))
            provider->getShowedListPages().removeAll(QPointer<QObject>(this));
    }
    if (UIView* root = view()) {
        UIView::removeFromSuperview(root);
        // Later: the tap that closes the page is still being answered by one of its views.
        root->deleteLater();
    }
}
