#include "pages/RootViewController.h"

#include "pages/MainViewController.h"
#include "pages/NorvikMapPage.h"
#include "platform/UIView.h"

#include <QEvent>

namespace {

// Keeps the map screen's view the size of the container.
class ContainerView : public UIView {
public:
    void setContent(UIView* content) { m_content = content; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        UIView::resizeEvent(event);
        if (m_content)
            m_content->setFrame(bounds());
    }

private:
    QPointer<UIView> m_content;
};

} // namespace

RootViewController::RootViewController(NorvikMapPage* page)
    : QObject(page)
    , m_norvikMapPage(page)
{
    auto* container = new ContainerView;
    m_view = container;
    m_mainViewController = new MainViewController(page, this);
    container->addSubview(m_mainViewController->view());
    container->setContent(m_mainViewController->view());
}

RootViewController::~RootViewController()
{
    // A view that never reached a page goes with its controller.
    if (m_view && !m_view->parentWidget())
        delete m_view.data();
}
