#include "toolkit/ModalDialog.h"

#include "engine/NorvikModuleRuntime.h"
#include "engine/NorvikPageProvider.h"
#include "engine/NorvikWorkflowAction.h"
#include "platform/UIButton.h"
#include "toolkit/NorvikProfileManager.h"
#include "toolkit/Portlet2Interface.h"
#include "toolkit/ProfileMaker.h"
#include "toolkit/ZeltoLayoutItem.h"

ModalDialog::ModalDialog(NorvikCommandRunnerPtr runner, NorvikScopePtr scope, const QString& okElement,
    const QString& cancelElement, const QString& okSignal, const QString& cancelSignal, const QString& profile,
    MobileServiceItem* module)
    : UIView(kKind, nullptr)
    , OkElement(okElement)
    , CancelElement(cancelElement)
    , OkSignal(okSignal)
    , CancelSignal(cancelSignal)
    , m_run(runner ? runner->serviceRun() : NorvikModuleRuntime::runOf(module))
    , Profile(profile)
    , commandRunner(std::move(runner))
    , params(std::move(scope))
{
    initialize();
}

Portlet2Interface* ModalDialog::currentPage(const MobileServiceItem* module)
{
    NorvikPageProvider* provider = NorvikModuleRuntime::pageProvider(module);
    if (!provider || provider->getShowedListPages().isEmpty())
        return nullptr;
    return qobject_cast<Portlet2Interface*>(provider->getShowedListPages().first().data());
}

// Without a profile or a page to cover there is nothing to show: the page is
// not marked modal, so it is never left waiting for a dialog that is not there.
void ModalDialog::initialize()
{
    const NorvikProfileElementPtr profile = NorvikProfileManager::getInstance().findProfile(Profile);
    Portlet2Interface* page = currentPage(get_module());
    if (!profile || !page || !page->view())
        return;
    m_coveredPage = page;
    const QRectF pageFrame = page->view()->frame();
    setFrame(pageFrame);
    // Before the layout: leaves without a command id must not bind to row selection.
    page->setHasModal(true);
    ProfileMaker::initAsProfileName(this, *profile, int(pageFrame.width()), int(pageFrame.height()), 0, params, page, 0);
    bindElement(OkElement, &ModalDialog::okClicked);
    bindElement(CancelElement, &ModalDialog::cancelClicked);
}

// Only a leaf has a button; a name that finds nothing, or a container, stays unbound.
void ModalDialog::bindElement(const QString& name, void (ModalDialog::*answer)())
{
    const NorvikProfileElementPtr profile = NorvikProfileManager::getInstance().findProfile(Profile);
    NorvikProfileElement* element = profile ? profile->findInChild(name) : nullptr;
    UIView* view = element ? element->getDefineObject() : nullptr;
    if (!view || !view->isKind(ZeltoLayoutItem::kKind))
        return;
    QPointer<ModalDialog> self(this);
    static_cast<ZeltoLayoutItem*>(view)->button()->addTarget(
        [self, answer](UIButton*) {
            if (self)
                (self.data()->*answer)();
        },
        UIButton::Event::TouchDown);
}

void ModalDialog::show()
{
    Portlet2Interface* page = currentPage(get_module());
    if (!page)
        page = m_coveredPage.data();
    if (!m_coveredPage || !page || !page->view()) {
        deleteLater();
        return;
    }
    const QList<QWidget*> views = subviews();
    const auto* layout = views.isEmpty() ? nullptr : qobject_cast<const UIView*>(views.first());
    const qreal width = layout ? layout->frame().width() : 0;
    const qreal height = frame().height();
    const QRectF pageFrame = page->view()->frame();
    setFrame(QRectF((pageFrame.width() - width) * 0.5, (pageFrame.height() - height) * 0.5, width, height));
    page->view()->addSubview(this);
}

void ModalDialog::okClicked()
{
    answer(OkSignal);
}

void ModalDialog::cancelClicked()
{
    answer(CancelSignal);
}

// The covered page's flag is cleared before the signal is raised: a signal that
// shows another page must not leave the page under the dialog marked modal.
void ModalDialog::answer(const QString& signal)
{
    if (m_answered)
        return;
    m_answered = true;
    if (m_coveredPage)
        m_coveredPage->setHasModal(false);
    QPointer<ModalDialog> self(this);
    if (commandRunner && commandRunner->getAction())
        commandRunner->getAction()->doSignal(signal);
    if (!self)
        return;
    UIView::removeFromSuperview(this);
    deleteLater();
}
