#include "PageHostWindow.h"

#include <QResizeEvent>

PageHostWindow::PageHostWindow(QSize screenSize, QWidget* parent)
    : QWidget(parent)
    , m_contentView(new QWidget(this))
{
    setWindowTitle(QStringLiteral("Brindle"));
    setLayoutDirection(Qt::RightToLeft);
    setAutoFillBackground(true);
    m_contentView->setObjectName(QStringLiteral("pageHostContent"));
    resize(screenSize);
}

void PageHostWindow::resizeEvent(QResizeEvent* event)
{
    m_contentView->setGeometry(QRect(QPoint(0, 0), event->size()));
    QWidget::resizeEvent(event);
}
