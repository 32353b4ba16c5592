// What the map draws for one annotation: an image placed by an anchor point
// given as fractions of its size ((0.5, 1.0) puts the middle of the image's
// bottom edge on the annotation's place), and an optional text label above
// it on a background of its own. A marker without an image draws a plain pin,
// so that every annotation can be seen and tapped.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

class MapMarker {
public:
    static constexpr double kPinWidth = 22;
    static constexpr double kPinHeight = 32;

    MapMarker(const QImage& image, const QPointF& anchorPoint);

    const QImage& image() const { return m_image; }
    const QPointF& anchorPoint() const { return m_anchorPoint; }

    // Shows the text as the marker's label; the empty text removes it.
    void changeLabelUsingText(const QString& text);
    void removeLabel() { m_label.clear(); }
    bool hasLabel() const { return !m_label.isEmpty(); }
    const QString& labelText() const { return m_label; }
    void setTextBackgroundColor(const QColor& colour) { m_labelBackground = colour; }
    const QColor& textBackgroundColor() const { return m_labelBackground; }

    // Where the image and the label lie when the marker's place is at `at` (view pixels).
    QRectF imageRect(const QPointF& at) const;
    // Empty without a label.
    QRectF labelRect(const QPointF& at) const;
    // The image, and the label apart: the map draws every label over every image.
    void paintImage(QPainter& painter, const QPointF& at) const;
    void paintLabel(QPainter& painter, const QPointF& at) const;

private:
    QSizeF imageSize() const;
    void paintPin(QPainter& painter, const QRectF& frame) const;

    QImage m_image;
    QPointF m_anchorPoint;
    QString m_label;
    QColor m_labelBackground = Qt::transparent;
    QFont m_labelFont;
};
