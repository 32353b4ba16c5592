#include "toolkit/LinearLayoutAdditions.h"

#include "platform/LinearLayoutItem.h"
#include "toolkit/LayoutParams.h"

void LinearLayoutAdditions::setLayoutParams(LinearLayoutItem& item, const LayoutParams& params)
{
    UIView* view = item.view();
    if (!view)
        return;
    const QRectF layer(params.leftMargin, params.topMargin, params.width, params.height);
    view->setFrame(layer);
    for (QWidget* child : view->subviews()) {
        auto* subview = qobject_cast<UIView*>(child);
        if (!subview)
            continue;
        const QRectF frame = subview->frame();
        if (frame.width() <= layer.width())
            subview->setFrame(QRectF(frame.x(), frame.y(), layer.width(), frame.height()));
    }
}
