// One thing placed on the map: a coordinate, a title and a type text, and the
// marker that draws it. The map view asks its delegate for the marker the
// first time the annotation comes into view, and lets the marker go when the
// annotation leaves the view, so a marker is made anew when it comes back.
// Users of the map derive from it to carry their own fields.
#pragma once

#include "platform/MapCoordinate.h"
#include "platform/MapMarker.h"

#include <QPointF>
#include <QString>

#include <memory>
#include <optional>

class MapAnnotation {
public:
    MapAnnotation(const MapCoordinate& coordinate, const QString& title);
    virtual ~MapAnnotation() = default;

    const MapCoordinate& coordinate() const { return m_coordinate; }
    void setCoordinate(const MapCoordinate& coordinate);
    const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    const QString& annotationType() const { return m_annotationType; }
    void setAnnotationType(const QString& type) { m_annotationType = type; }

    // Null until the map view has asked for it, and again once the
    // annotation has left the view.
    MapMarker* layer() const { return m_layer.get(); }
    void setLayer(std::unique_ptr<MapMarker> layer) { m_layer = std::move(layer); }

    // For the map view: the coordinate on the projected plane, kept until the coordinate changes.
    const std::optional<QPointF>& projectedPoint() const { return m_projected; }
    void setProjectedPoint(const QPointF& metres) { m_projected = metres; }

private:
    MapCoordinate m_coordinate;
    QString m_title;
    QString m_annotationType;
    std::unique_ptr<MapMarker> m_layer;
    std::optional<QPointF> m_projected;
};

using MapAnnotationPtr = std::shared_ptr<MapAnnotation>;
