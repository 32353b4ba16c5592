#include "pages/NorvikSplashPage.h"

#include "engine/NorvikCommandRunner.h"
#include "engine/NorvikModuleRuntime.h"
#include "engine/NorvikPageProvider.h"
#include "engine/NorvikWorkflowEngine.h"
#include "foundation/ZeltoUtils.h"
#include "pages/NorvikSplashPageHolder.h"
#include "pages/PageHost.h"
#include "platform/UIImageView.h"
#include "toolkit/ProfileMaker.h"

#include <QTimer>

#include <algorithm>

NorvikSplashPage::NorvikSplashPage(NorvikPageHolderBase* holder)
    : Portlet2(holder)
{
}

void NorvikSplashPage::viewDidLoad()
{
    Portlet2::viewDidLoad();
    if (!m_splashItems.isEmpty()) {
        // Whole seconds, as the page has always waited.
        const int seconds = std::max(0, m_splashItems.first().waitingTime / 1000);
        m_timer = new QTimer(this);
        m_timer->setSingleShot(true);
        m_timer->setInterval(seconds * 1000);
        connect(m_timer, &QTimer::timeout, this, [this] {
            m_timer->deleteLater();
            m_timer = nullptr;
            runAfterSplash();
        });
        m_timer->start();
    }
    if (auto* pageHolder = holder())
        pageHolder->setPageCommands();
    render();
}

void NorvikSplashPage::render()
{
    if (auto* splashHolder = dynamic_cast<NorvikSplashPageHolder*>(holder()))
        m_backgroundColor = splashHolder->getBackgroundColor();
    for (const NorvikSplashItem& item : std::as_const(m_splashItems))
        showSplashItem(item, getEnteranceType(item));
}

void NorvikSplashPage::showSplashItem(const NorvikSplashItem& item, int)
{
    initTheme();
    auto* imageView = new UIImageView;
    imageView->setFrame(ZeltoUtils::getDynamicScreenSize());
    imageView->setImage(ProfileMaker::bundleImage(item.src));
    view()->addSubview(imageView);
    m_imgView = imageView;
}

bool NorvikSplashPage::isCurrent() const
{
    auto* pageHolder = holder();
    if (!pageHolder || !pageHolder->action())
        return false;
    auto* provider = NorvikModuleRuntime::pageProvider(pageHolder->_module());
    if (!provider)
        return false;
    const auto& shown = provider->getShowedListPages();
    return !shown.isEmpty() && shown.first() == this;
}

void NorvikSplashPage::runAfterSplash()
{
    if (m_splashItems.isEmpty() || !isCurrent())
        return;
    auto* engine = NorvikModuleRuntime::workflowEngine(holder()->_module());
    if (!engine)
        return;
    // The timer is where this state change enters the engine: a failure is
    // reported here and the splash stays.
    try {
        engine->runState(m_splashItems.first().nextState, nullptr);
    } catch (...) {
        NorvikCommandRunner::reportFailure();
    }
}
