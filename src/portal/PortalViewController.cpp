#include "portal/PortalViewController.h"

#include "platform/DeviceInfo.h"
#include "platform/UIView.h"

PortalViewController::PortalViewController(const QString& nibName, QObject* parent)
    : QObject(parent)
    , m_nibName(nibName)
{
}

PortalViewController::~PortalViewController()
{
    // A view that no window took is ours to free; one on a window goes with it.
    if (m_view && !m_view->parentWidget())
        delete m_view.data();
}

UIView* PortalViewController::view()
{
    if (!m_view) {
        loadView();
        if (!m_view)
            setView(new UIView());
        viewDidLoad();
    }
    return m_view;
}

void PortalViewController::setView(UIView* view)
{
    m_view = view;
}

void PortalViewController::loadView()
{
    auto* plain = new UIView();
    plain->setFrame(DeviceInfo::instance().screenBounds());
    setView(plain);
}

void PortalViewController::presentModalViewController(PortalViewController* screen, bool)
{
    if (!screen || screen == this)
        return;
    if (!screen->parent())
        screen->setParent(this);
    UIView* mine = view();
    QWidget* over = mine->parentWidget() ? mine->parentWidget() : mine;
    UIView* shown = screen->view();
    shown->setParent(over);
    shown->setFrame(QRectF(QPointF(0, 0), over->size()));
    shown->show();
    shown->raise();
    m_presented = screen;
    screen->m_presenting = this;
}

void PortalViewController::dismissModalViewControllerAnimated(bool animated)
{
    if (!m_presented && m_presenting) {
        m_presenting->dismissModalViewControllerAnimated(animated);
        return;
    }
    if (!m_presented)
        return;
    PortalViewController* shown = m_presented;
    m_presented = nullptr;
    shown->m_presenting = nullptr;
    if (shown->m_view) {
        UIView::removeFromSuperview(shown->m_view);
        shown->m_view->hide();
    }
}

bool PortalViewController::shouldAutorotateToInterfaceOrientation(DeviceOrientation orientation)
{
    return orientation == DeviceOrientation::Portrait;
}
