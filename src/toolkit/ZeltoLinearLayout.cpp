#include "toolkit/ZeltoLinearLayout.h"

#include "platform/UIImageView.h"
#include "platform/UIScrollView.h"
#include "toolkit/LayoutParams.h"
#include "toolkit/NorvikStyleManager.h"
#include "toolkit/ProfileMaker.h"
#include "toolkit/ZeltoLayoutItem.h"

#include <algorithm>

ZeltoLinearLayout::ZeltoLinearLayout(QWidget* parent)
    : UIView(kKind, parent)
{
}

namespace {

// The size a styled container offers its children: a percentage of what it
// was offered, else its own size when it has one, else what it was offered.
int offeredSize(int offered, int percent, int fixed)
{
    if (percent != 0)
        return int(double(offered) * percent / 100.0);
    if (fixed > 0)
        return fixed;
    return offered;
}

} // namespace

void ZeltoLinearLayout::initUI(NorvikProfileElement& element, const NorvikScopePtr& scope, int pw, int ph,
    Portlet2Interface* page, int index)
{
    m_backgroundImage = new UIImageView;
    addSubview(m_backgroundImage);
    m_scrollView = new UIScrollView;
    addSubview(m_scrollView);
    LayoutParams params;

    if (element.getOrientation() == NorvikProfileElement::kVertical)
        m_orientation = kVertical;
    else if (element.getOrientation() == NorvikProfileElement::kHorizontal)
        m_orientation = kHorizontal;

    // Containers take their style name as written; only leaves resolve "$" names.
    const NorvikStylePtr style = NorvikStyleManager::getInstance().findStyle(element.getStyle());
    if (style) {
        ProfileMaker::setItemStyle(pw, ph, this, params, style.get());
        ph = offeredSize(ph, style->getHeightPercent(), style->getHeight());
        pw = offeredSize(pw, style->getWidthPercent(), style->getWidth());
        m_padding = { style->getPaddingTop(), style->getPaddingBottom(), style->getPaddingLeft(), style->getPaddingRight() };
    }

    const int childCount = element.getChildCount();
    for (const NorvikProfileElementPtr& child : element.getChilds()) {
        if (!child->getOrientation().isNull()) {
            auto* container = new ZeltoLinearLayout;
            container->initUI(*child, scope, pw, ph, page, index);
            addItem(container);
        } else {
            auto* leaf = new ZeltoLayoutItem;
            leaf->initUI(*child, scope, pw, ph, childCount, page, index);
            addItem(leaf);
        }
    }
}

void ZeltoLinearLayout::addItem(UIView* child)
{
    const QRectF styled = child->frame();
    const qreal cx = styled.x();
    const qreal cy = styled.y();
    const qreal cw = styled.width();
    const qreal ch = styled.height();
    QRectF& fake = m_layoutFakeFrame;

    qreal newX = cx;
    qreal newY = cy;
    if (m_orientation == kVertical) {
        newY = cy + int(fake.height());
        fake.setWidth(std::max(fake.width(), cw));
        fake.setHeight(fake.height() + cy + ch);
    } else {
        newX = cx + int(fake.width());
        fake.setWidth(fake.width() + cx + cw);
        fake.setHeight(std::max(fake.height(), ch));
    }

    const QRectF own = frame();
    const qreal w = std::max(own.width(), fake.width());
    const qreal h = std::max(own.height(), fake.height());
    setFrame(QRectF(own.x(), own.y(), w, h));

    const qreal innerWidth = w - m_padding.left - m_padding.right;
    m_scrollView->setFrame(QRectF(m_padding.left, m_padding.top, innerWidth, h - m_padding.top - m_padding.bottom));
    m_backgroundImage->setFrame(QRectF(0, 0, w, h));

    const qreal childWidth = newX + cw > innerWidth ? innerWidth : cw;
    child->setFrame(QRectF(newX, newY, childWidth, ch));
    m_scrollView->addSubview(child);
}
