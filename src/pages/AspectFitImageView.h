// An image view that shows its picture whole: scaled to fit its frame with
// its proportions kept and centred, larger or smaller than the picture itself.
#pragma once

#include "platform/UIImageView.h"

class AspectFitImageView : public UIImageView {
    Q_OBJECT
public:
    explicit AspectFitImageView(QWidget* parent = nullptr) : UIImageView(UIImageView::kKind, parent) {}

    // Where the picture is drawn, in the view's own points; empty without a picture.
    QRectF imageRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
