#include "platform/VideoFrameView.h"

#include <QEvent>
#include <QPainter>

VideoFrameView::VideoFrameView(QWidget* container)
    : QWidget(container)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (container) {
        setGeometry(container->rect());
        container->installEventFilter(this);
    }
    show();
}

void VideoFrameView::setPicture(const QImage& picture)
{
    m_picture = picture;
    update();
}

void VideoFrameView::clear()
{
    m_picture = QImage();
    update();
}

QRect VideoFrameView::pictureRect() const
{
    if (m_picture.isNull())
        return {};
    const QSize fitted = m_picture.size().scaled(size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

bool VideoFrameView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void VideoFrameView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_picture.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(pictureRect(), m_picture);
}
