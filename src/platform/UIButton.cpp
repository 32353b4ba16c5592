#include "platform/UIButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

UIButton::UIButton(std::string_view kind, QWidget* parent)
    : UIView(kind, parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void UIButton::addTarget(Target target, Event event)
{
    if (target)
        m_targets.emplace_back(event, std::move(target));
}

int UIButton::targetCount(Event event) const
{
    int count = 0;
    for (const auto& entry : m_targets)
        count += entry.first == event ? 1 : 0;
    return count;
}

// A target may take the button (or its whole page) off the screen; the list is
// copied first and the walk stops once the button is gone.
void UIButton::sendActions(Event event)
{
    if (!isEnabled())
        return;
    const auto targets = m_targets;
    QPointer<UIButton> self(this);
    for (const auto& entry : targets) {
        if (!self)
            return;
        if (entry.first == event)
            entry.second(this);
    }
}

void UIButton::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        sendActions(Event::TouchDown);
}

void UIButton::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        sendActions(Event::TouchUpInside);
}

void UIButton::setTitle(const QString& title)
{
    m_title = title;
    update();
}

void UIButton::setTitleFont(const QFont& font)
{
    m_titleFont = font;
    update();
}

void UIButton::setImage(const QImage& image)
{
    m_image = image;
    update();
}

void UIButton::paintEvent(QPaintEvent* event)
{
    UIView::paintEvent(event);
    if (!m_image.isNull()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSize fitted = m_image.size().scaled(size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted), m_image);
    }
    if (m_title.isEmpty())
        return;
    QPainter painter(this);
    painter.setFont(m_titleFont);
    painter.setLayoutDirection(Qt::RightToLeft);
    painter.drawText(QRectF(rect()), Qt::AlignCenter | Qt::TextWordWrap, m_title);
}
