// The tiled map view: an offline MBTiles tile set drawn on the Web Mercator
// plane, with annotations drawn as markers over it. The view holds a centre
// and a fractional zoom level; it draws the tiles of the nearest whole level,
// scaled. Where a tile has not arrived yet, the nearest coarser tile in the
// cache stands in for it, scaled up; where the file has no such tile, the
// nearest coarser tile the file has does. A tile that is partly transparent
// (the edge of a more detailed area) is drawn over the nearest coarser tile,
// so that the coarser level shows through rather than the background.
//
// Tiles are read and decoded on the tile loader's threads and kept in a
// bounded cache of the least recently drawn; every answer reaches the view on
// the main thread, so painting never waits for a tile. The view keeps a few
// tiles asked at a time, the visible ones nearest the centre first, and asks
// for the next whenever one arrives or the region changes, so a fast pan
// neither queues tiles long gone from view nor forgets the ones in it.
//
// The user drags to pan, turns the wheel or pinches to zoom about the pointer,
// and double-clicks to zoom in; a tap on a marker, on its label or on the bare
// map goes to the delegate, which also answers for the markers and whether a
// marker may be dragged.
#pragma once

#include "platform/MapAnnotation.h"
#include "platform/MapCoordinate.h"
#include "platform/MapTileKey.h"
#include "platform/UIView.h"

#include <QCache>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVarLengthArray>

#include <memory>
#include <optional>

class MBTilesSource;
class MapTileLoader;
class QVariantAnimation;
class TiledMapViewDelegate;
class WebMercator;

class TiledMapView : public UIView {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "TiledMapView";
    static constexpr int kTileSize = 256;
    static constexpr int kDefaultTileCacheCapacity = 128;
    // Without a tile source the view still zooms to here.
    static constexpr double kDefaultMaxZoom = 18.0;
    static constexpr int kAnimationMilliseconds = 300;
    // The length of a standard rendering pixel (0.28 mm), for the scale denominator.
    static constexpr double kStandardPixelMetres = 0.00028;
    // Wheel zoom: levels per notch of the wheel.
    static constexpr double kWheelZoomPerNotch = 0.5;

    enum class Motion { Immediate, Animated };

    explicit TiledMapView(QWidget* parent = nullptr);
    ~TiledMapView() override;

    // Not owned; it must outlive the view or be taken away first.
    TiledMapViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(TiledMapViewDelegate* delegate) { m_delegate = delegate; }

    // The view's only tile source becomes the MBTiles file at the path. False,
    // and no tiles, for a file that cannot be opened as an MBTiles store; the
    // empty path takes the source away.
    bool setTileSourcePath(const QString& path);
    bool hasTileSource() const { return m_source != nullptr; }
    QString shortAttribution() const;

    double zoom() const { return m_zoom; }
    // Kept between the minimum and the maximum zoom level.
    void setZoom(double zoom);
    double minZoom() const { return m_minZoom; }
    void setMinZoom(double zoom);
    // The tile source's deepest level.
    double maxZoom() const;

    MapCoordinate centerCoordinate() const;
    void setCenterCoordinate(const MapCoordinate& coordinate, Motion motion = Motion::Immediate);
    // Zooms to the next whole level, the place under the pixel staying under it.
    void zoomInToNextNativeZoomAt(const QPointF& pixel, Motion motion);
    // Zooms by a number of levels (fewer than 0 zooms out) about a pixel, at once.
    void zoomByLevelsAbout(double levels, const QPointF& pixel);
    bool isAnimating() const;

    QPointF coordinateToPixel(const MapCoordinate& coordinate) const;
    MapCoordinate pixelToCoordinate(const QPointF& pixel) const;
    // Ground metres that one pixel covers along the parallel at the centre.
    double metersPerPixel() const;
    // The map scale 1:n for a standard rendering pixel.
    double scaleDenominator() const;

    void addAnnotation(const MapAnnotationPtr& annotation);
    void removeAllAnnotations();
    const QList<MapAnnotationPtr>& annotations() const { return m_annotations; }
    // The annotations whose marker (or, before it has one, whose place) lies in the view.
    QList<MapAnnotationPtr> visibleAnnotations() const;

    int tileCacheCapacity() const { return int(m_tiles.maxCost()); }
    void setTileCacheCapacity(int tiles);
    int cachedTileCount() const { return int(m_tiles.size()); }
    void clearTileCache();
    // Tiles asked of the loader and not yet answered.
    int pendingTileCount() const { return int(m_pending.size()); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // A map taken off the screen (its page left with its service) lets its
    // decoding threads go; they start again when it is shown and wants tiles.
    void hideEvent(QHideEvent* event) override;

private:
    // Where the view is, or is heading: the centre on the projected plane and the zoom level.
    struct Region {
        QPointF centre;
        double zoom = 0;
    };
    enum class Press { None, Map, Annotation, Label };

    // Metres of the projected plane per pixel at a zoom level (ground metres only at the equator).
    double planeMetresPerPixel(double zoom) const;
    QPointF pixelToMetres(const QPointF& pixel, const Region& region) const;
    QPointF metresToPixel(const QPointF& metres) const;
    QPointF projected(MapAnnotation& annotation) const;
    Region current() const { return Region { m_centre, m_zoom }; }
    // The animation's target while one runs, else where the view is.
    Region heading() const;
    Region clamped(Region region) const;
    // The region keeping the place under `pixel` there at another zoom level.
    Region zoomedAbout(const QPointF& pixel, double zoom) const;
    void moveTo(const Region& region, Motion motion);
    void applyRegion(const Region& region);
    void stopAnimation();
    void regionChanged();

    // What is drawn for a tile of the drawn level: the tile itself or a
    // coarser one, over the nearest coarser tile that shows through where it
    // is transparent, and so on up (`layers`, finest first), or nothing (no
    // layers); `held` lists the tiles it takes in the cache, and `wanted` the
    // one to load (the tile itself, or the coarser tile to stand in where the
    // file lacks it or where it is transparent).
    struct Layer {
        MapTileKey key;
        const QImage* image = nullptr;
    };
    struct Cover {
        QVarLengthArray<Layer, 2> layers;
        std::optional<MapTileKey> wanted;
        QVarLengthArray<quint64, 4> held;
    };
    // The tiles of the drawn level in view, nearest the centre first.
    QList<MapTileKey> visibleTiles() const;
    Cover coverOf(const MapTileKey& key) const;
    // The cover of each visible tile, nearest the centre first, as many as
    // the cache holds; notes in m_wanted the tiles the covers wait for.
    QList<std::pair<MapTileKey, Cover>> coverVisibleTiles();
    // Asks the loader for wanted tiles while it has room.
    void askForWantedTiles();
    void askForVisibleTiles();
    void paintTiles(QPainter& painter);
    void paintLayer(QPainter& painter, const MapTileKey& key, const Layer& layer) const;
    QRect tileRect(const MapTileKey& key) const;
    void tileLoaded(quint64 packedKey, const QImage& image);

    bool isInView(MapAnnotation& annotation) const;
    void refreshAnnotationLayers();
    void paintAnnotations(QPainter& painter);
    // The annotation whose label or marker is at the pixel, topmost first.
    MapAnnotationPtr annotationAt(const QPointF& pixel, Press* part) const;
    void tap(Press part, const MapAnnotationPtr& annotation, const QPointF& pixel);
    void startLoader();

    TiledMapViewDelegate* m_delegate = nullptr;
    std::unique_ptr<WebMercator> m_projection;
    std::unique_ptr<MBTilesSource> m_source;
    std::unique_ptr<MapTileLoader> m_loader;
    QString m_sourcePath;
    // A tile in the cache: its pixels go back to the loader, to decode
    // another tile into, when the cache lets it go. A null image is a tile
    // the file lacks.
    struct CachedTile {
        QImage image;
        QPointer<MapTileLoader> loader;
        ~CachedTile();
    };
    QCache<quint64, CachedTile> m_tiles;
    QSet<quint64> m_pending;
    QList<MapTileKey> m_wanted;

    QPointF m_centre;
    double m_zoom = 0;
    double m_minZoom = 0;
    QVariantAnimation* m_animation = nullptr;
    Region m_from;
    Region m_to;

    QList<MapAnnotationPtr> m_annotations;

    Press m_press = Press::None;
    MapAnnotationPtr m_pressedAnnotation;
    QPointF m_pressPixel;
    QPointF m_lastPixel;
    bool m_dragging = false;
    bool m_draggingAnnotation = false;
    bool m_afterDoubleClick = false;
};
