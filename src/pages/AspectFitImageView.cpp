#include "pages/AspectFitImageView.h"

#include <QPainter>

QRectF AspectFitImageView::imageRect() const
{
    const QImage& picture = image();
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return QRectF();
    const QSizeF area = bounds().size();
    const QSizeF fitted = QSizeF(picture.size()).scaled(area, Qt::KeepAspectRatio);
    return QRectF(QPointF((area.width() - fitted.width()) / 2, (area.height() - fitted.height()) / 2), fitted);
}

void AspectFitImageView::paintEvent(QPaintEvent* event)
{
    // The background and layer of a plain view; the picture itself is drawn here, fitted.
    UIView::paintEvent(event);
    const QRectF target = imageRect();
    if (target.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image());
}
