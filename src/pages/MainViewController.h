// The map screen: the tiled map view over the venue's tile file, one marker
// per point of the venue map model, an info text (centre, zoom level, scale,
// the tiles' attribution) and a scale bar. It is the map view's delegate:
// markers take their group's icon and show their title as a label, a tap on
// a marker zooms in on it, centres it and hands its point id to the page's
// holder, and a tap on the bare map centres the map there.
//
// The markers are placed half a second after the screen is made, from the
// points the model holds then.
#pragma once

#include "platform/TiledMapView.h"
#include "platform/TiledMapViewDelegate.h"
#include "platform/UIImageView.h"
#include "platform/UITextView.h"

#include <QObject>
#include <QPointer>

#include <cstdint>

class InfoManager;
class NorvikMapPage;

class MainViewController : public QObject, public TiledMapViewDelegate {
    Q_OBJECT
public:
    static constexpr double kInitialZoom = 13.0;
    static constexpr double kMinimumZoom = 11.0;
    static constexpr int kMarkerDelayMilliseconds = 500;

    MainViewController(NorvikMapPage* page, QObject* parent);
    ~MainViewController() override;

    UIView* view() const { return m_view; }
    TiledMapView* mapView() const { return m_mapView; }
    UITextView* infoTextView() const { return m_infoTextView; }
    UITextView* mppLabel() const { return m_mppLabel; }
    UIImageView* mppImage() const { return m_mppImage; }
    // The point whose marker shows its label when the marker is made.
    int32_t clickedPointId() const { return m_clickedPointId; }

    void addMarkers();
    void updateInfo();

    std::unique_ptr<MapMarker> layerForAnnotation(TiledMapView& map, MapAnnotation& annotation) override;
    void tapOnAnnotation(TiledMapView& map, MapAnnotation& annotation) override;
    void tapOnLabelForAnnotation(TiledMapView& map, MapAnnotation& annotation) override;
    void singleTapOnMap(TiledMapView& map, const QPointF& pixel) override;
    void mapViewRegionDidChange(TiledMapView& map) override;
    bool shouldDragAnnotation(TiledMapView& map, MapAnnotation& annotation) override;

private:
    void viewDidLoad();
    void layoutViews();
    // The info text's box, as large as its lines.
    void fitInfoText();
    // Sets the model's tile file as the map's source; false when it cannot.
    bool openTileFile(InfoManager& model);
    static void showLabel(MapMarker& marker, const QString& title);

    QPointer<NorvikMapPage> m_norvikMapPage;
    InfoManager* m_mapDbInfoManager = nullptr;
    int32_t m_clickedPointId = 0;
    QPointer<UIView> m_view;
    QPointer<TiledMapView> m_mapView;
    QPointer<UITextView> m_infoTextView;
    QPointer<UITextView> m_mppLabel;
    QPointer<UIImageView> m_mppImage;
};
