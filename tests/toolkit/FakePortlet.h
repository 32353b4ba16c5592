// A stand-in for an engine page: a 320 x 460 page view with a header, a
// footer, a content scroll view and a 44-point toolbar, as the page's
// interface file gives them, and a record of the button actions it receives.
#pragma once

#include "platform/UIButton.h"
#include "platform/UIScrollView.h"
#include "platform/UIView.h"
#include "toolkit/Portlet2Interface.h"

#include <QList>

#include <memory>

// Implements Portlet2Interface with fixed subviews, and records the tag of each button sent to
// menuActions2 or clickFromZeltoLayoutItem in commands or rowClicks, in the order they arrive.
class FakePortlet : public Portlet2Interface {
public:
    explicit FakePortlet(PageKind kind = PageKind::Other, QSizeF size = QSizeF(320, 460))
        : m_kind(kind)
        , m_view(std::make_unique<UIView>())
    {
        // With the default 320 x 460: the header spans y 0–80, the content 80–380, the footer
        // 360–416 and the toolbar 416–460, so the footer overlaps the content by 20 points.
        m_view->setFrame(QRectF(QPointF(0, 0), size));
        // These are raw pointers that this class never deletes itself; each one is handed to
        // m_view through addSubview below.
        m_header = new UIScrollView;
        m_header->setFrame(QRectF(0, 0, size.width(), 80));
        m_footer = new UIScrollView;
        m_footer->setFrame(QRectF(0, size.height() - 100, size.width(), 56));
        m_content = new UIScrollView;
        m_content->setFrame(QRectF(0, 80, size.width(), 300));
        m_toolbar = new UIView;
        m_toolbar->setFrame(QRectF(0, size.height() - 44, size.width(), 44));
        // Added in this order, so the toolbar is the last subview of the page view.
        m_view->addSubview(m_header);
        m_view->addSubview(m_content);
        m_view->addSubview(m_footer);
        m_view->addSubview(m_toolbar);
    }

    PageKind pageKind() const override { return m_kind; }
    UIView* view() const override { return m_view.get(); }
    UIScrollView* headerView() const override { return m_header; }
    UIScrollView* footerView() const override { return m_footer; }
    UIScrollView* scvMain() const override { return m_content; }
    UIView* tbrMain() const override { return m_toolbar; }
    // Only a stored flag; setting it changes nothing else in the fake.
    bool hasModal() const override { return m_hasModal; }
    void setHasModal(bool modal) override { m_hasModal = modal; }
    void menuActions2(UIButton* sender) override { commands.append(sender->tag()); }
    void clickFromZeltoLayoutItem(UIButton* sender) override { rowClicks.append(sender->tag()); }

    QList<int> commands;
    QList<int> rowClicks;

private:
    PageKind m_kind;
    std::unique_ptr<UIView> m_view;
    UIScrollView* m_header = nullptr;
    UIScrollView* m_footer = nullptr;
    UIScrollView* m_content = nullptr;
    UIView* m_toolbar = nullptr;
    bool m_hasModal = false;
};
