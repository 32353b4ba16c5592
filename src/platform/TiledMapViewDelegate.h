// What the tiled map view asks of the object that drives it, and what it
// tells that object. Every call comes on the main thread.
#pragma once

#include "platform/MapAnnotation.h"
#include "platform/MapMarker.h"

#include <QPointF>

#include <memory>

class TiledMapView;

class TiledMapViewDelegate {
public:
    virtual ~TiledMapViewDelegate() = default;

    // The marker of an annotation, asked when the annotation first comes into
    // view; null draws nothing for it.
    virtual std::unique_ptr<MapMarker> layerForAnnotation(TiledMapView& map, MapAnnotation& annotation) = 0;
    virtual void tapOnAnnotation(TiledMapView& /*map*/, MapAnnotation& /*annotation*/) {}
    virtual void tapOnLabelForAnnotation(TiledMapView& /*map*/, MapAnnotation& /*annotation*/) {}
    // A tap on the map away from every marker, at a pixel of the view.
    virtual void singleTapOnMap(TiledMapView& /*map*/, const QPointF& /*pixel*/) {}
    // The centre or the zoom level moved (each step of an animation too).
    virtual void mapViewRegionDidChange(TiledMapView& /*map*/) {}
    // Whether the user may drag this annotation to another place; when not,
    // a drag that starts on its marker pans the map.
    virtual bool shouldDragAnnotation(TiledMapView& /*map*/, MapAnnotation& /*annotation*/) { return false; }

protected:
    TiledMapViewDelegate() = default;
    TiledMapViewDelegate(const TiledMapViewDelegate&) = default;
    TiledMapViewDelegate& operator=(const TiledMapViewDelegate&) = default;
};
