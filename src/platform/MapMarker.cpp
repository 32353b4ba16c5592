#include "platform/MapMarker.h"

#include "platform/PersianFonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double kLabelPadding = 4;
constexpr double kLabelGap = 2;
constexpr int kLabelFontSize = 13;

} // namespace

MapMarker::MapMarker(const QImage& image, const QPointF& anchorPoint)
    : m_image(image)
    , m_anchorPoint(anchorPoint)
    , m_labelFont(PersianFonts::byekan(kLabelFontSize))
{
}

void MapMarker::changeLabelUsingText(const QString& text)
{
    m_label = text;
}

QSizeF MapMarker::imageSize() const
{
    if (m_image.isNull())
        return QSizeF(kPinWidth, kPinHeight);
    return QSizeF(m_image.size()) / m_image.devicePixelRatio();
}

QRectF MapMarker::imageRect(const QPointF& at) const
{
    const QSizeF size = imageSize();
    return QRectF(at - QPointF(size.width() * m_anchorPoint.x(), size.height() * m_anchorPoint.y()), size);
}

QRectF MapMarker::labelRect(const QPointF& at) const
{
    if (m_label.isEmpty())
        return QRectF();
    const QFontMetricsF metrics(m_labelFont);
    const QSizeF text(metrics.horizontalAdvance(m_label), metrics.height());
    const QSizeF box = text + QSizeF(2 * kLabelPadding, 2 * kLabelPadding);
    const QRectF image = imageRect(at);
    return QRectF(QPointF(image.center().x() - box.width() / 2, image.top() - kLabelGap - box.height()), box);
}

void MapMarker::paintImage(QPainter& painter, const QPointF& at) const
{
    const QRectF image = imageRect(at);
    if (m_image.isNull())
        paintPin(painter, image);
    else
        painter.drawImage(image, m_image);
}

void MapMarker::paintLabel(QPainter& painter, const QPointF& at) const
{
    if (m_label.isEmpty())
        return;
    const QRectF label = labelRect(at);
    painter.fillRect(label, m_labelBackground);
    painter.setPen(QColor(0x22, 0x22, 0x22));
    painter.setFont(m_labelFont);
    painter.drawText(label, Qt::AlignCenter, m_label);
}

void MapMarker::paintPin(QPainter& painter, const QRectF& frame) const
{
    // A drop standing on its point, with a white dot in its head.
    const double radius = frame.width() / 2;
    const QPointF head(frame.center().x(), frame.top() + radius);
    QPainterPath pin;
    pin.moveTo(frame.center().x(), frame.bottom());
    pin.lineTo(head.x() - radius * 0.8, head.y() + radius * 0.6);
    pin.arcTo(QRectF(head - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)), 217, -254);
    pin.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x8E, 0x1B, 0x1B), 1.2));
    painter.setBrush(QColor(0xD6, 0x3A, 0x2F));
    painter.drawPath(pin);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(head, radius * 0.38, radius * 0.38);
    painter.restore();
}
