#include "platform/UIImageView.h"

#include <QPainter>

UIImageView::UIImageView(std::string_view kind, QWidget* parent)
    : UIView(kind, parent)
{
}

void UIImageView::setImage(const QImage& image)
{
    m_image = image;
    update();
}

void UIImageView::paintEvent(QPaintEvent* event)
{
    UIView::paintEvent(event);
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), m_image);
}
