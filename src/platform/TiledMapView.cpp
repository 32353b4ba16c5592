/*
 * Draws an MBTiles map on the Web Mercator plane and turns mouse, wheel and gesture input into
 * changes of one centre and zoom level. Every move goes through applyRegion, which clamps the
 * region and calls regionChanged; that updates which annotations hold markers, recomputes each
 * visible tile's cover to queue the wanted tiles, repaints and tells the delegate. Painting
 * computes the covers again from the cache and asks the loader for more. tileLoaded only accepts
 * answers for keys still in m_pending. Animated moves interpolate between m_from and m_to, driven
 * by a QVariantAnimation.
 */
#include "platform/TiledMapView.h"

#include "platform/MBTilesSource.h"
#include "platform/MapTileLoader.h"
#include "platform/TiledMapViewDelegate.h"
#include "platform/WebMercator.h"

#include <QApplication>
#include <QGestureEvent>
#include <QHideEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

const QColor kBackground(0xEE, 0xEA, 0xE2);
// Tiles asked of the loader and not yet answered, at most: enough to keep
// every worker busy, few enough that the tiles a pan leaves behind soon make
// way for the ones in view.
constexpr int kMaxPendingTiles = 16;
// Before an annotation has a marker, it counts as in view this near the view's edge.
constexpr double kAnnotationMargin = 48;
// Tiles drawn smaller than this fraction of their size are not drawn at all.
constexpr double kSmallestTileScale = 0.25;

double worldSpan()
{
    // The width of the projected plane in metres, from -kHalfWorld to +kHalfWorld; the single tile
    // of level 0 spans all of it.
    return 2 * WebMercator::kHalfWorld;
}

} // namespace

TiledMapView::TiledMapView(QWidget* parent)
    : UIView(kKind, parent)
    , m_projection(std::make_unique<WebMercator>())
    , m_animation(new QVariantAnimation(this))
{
    // Each CachedTile is inserted with QCache's default cost of 1, so the maximum cost is a count
    // of tiles.
    m_tiles.setMaxCost(kDefaultTileCacheCapacity);
    m_animation->setDuration(kAnimationMilliseconds);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    // Each step interpolates centre and zoom linearly by the eased value t from 0 to 1; e.g. from
    // zoom 10 to 12, t = 0.5 gives 11. Each step goes through applyRegion, so markers and tile
    // requests follow every frame.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const double t = value.toDouble();
        applyRegion(Region { m_from.centre + (m_to.centre - m_from.centre) * t, m_from.zoom + (m_to.zoom - m_from.zoom) * t });
    });
    grabGesture(Qt::PinchGesture);
    setAttribute(Qt::WA_AcceptTouchEvents);
}

TiledMapView::~TiledMapView() = default;

bool TiledMapView::setTileSourcePath(const QString& path)
{
    // The old loader, its requests and its tiles belong to the old file, so all of them go before
    // the new file opens.
    m_loader.reset();
    m_pending.clear();
    m_tiles.clear();
    m_source = MBTilesSource::open(path);
    m_sourcePath = m_source ? path : QString();
    // Does nothing when the path was empty or the file failed to open, since m_sourcePath is then
    // empty.
    startLoader();
    stopAnimation();
    // A new source opens on its own area.
    if (m_source && m_source->center())
        m_centre = m_projection->project(*m_source->center());
    // Applied even without a new centre, because the zoom limits follow the new source's deepest
    // level and the tiles in view must be asked for.
    applyRegion(current());
    // An empty path counts as success, since taking the source away cannot fail.
    return m_source != nullptr || path.isEmpty();
}

QString TiledMapView::shortAttribution() const
{
    return m_source ? m_source->shortAttribution() : QString();
}

double TiledMapView::maxZoom() const
{
    // The maximum never falls below the minimum, which std::clamp needs; e.g. with minZoom 5 and a
    // source whose deepest level is 3, both limits are 5.
    return m_source ? std::max<double>(m_source->maxZoom(), m_minZoom) : std::max(kDefaultMaxZoom, m_minZoom);
}

void TiledMapView::setZoom(double zoom)
{
    stopAnimation();
    applyRegion(Region { m_centre, zoom });
}

void TiledMapView::setMinZoom(double zoom)
{
    m_minZoom = std::max(0.0, zoom);
    applyRegion(current());
}

MapCoordinate TiledMapView::centerCoordinate() const
{
    return m_projection->unproject(m_centre);
}

void TiledMapView::setCenterCoordinate(const MapCoordinate& coordinate, Motion motion)
{
    // heading().zoom keeps the zoom a running animation is heading for, so recentring during a
    // zoom animation does not undo that zoom.
    moveTo(Region { m_projection->project(coordinate), heading().zoom }, motion);
}

void TiledMapView::zoomInToNextNativeZoomAt(const QPointF& pixel, Motion motion)
{
    // The small epsilon makes a level just under a whole number count as that number:
    // 11.9999999999 goes to 13, while 11.5 goes to 12.
    const double next = std::floor(heading().zoom + 1e-9) + 1;
    moveTo(zoomedAbout(pixel, std::min(next, maxZoom())), motion);
}

void TiledMapView::zoomByLevelsAbout(double levels, const QPointF& pixel)
{
    stopAnimation();
    // The zoom is clamped before the centre is worked out, so the place under the pixel stays
    // there even when the zoom stops at a limit.
    applyRegion(zoomedAbout(pixel, std::clamp(m_zoom + levels, m_minZoom, maxZoom())));
}

bool TiledMapView::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

double TiledMapView::planeMetresPerPixel(double zoom) const
{
    // At zoom z the world is 256 × 2^z pixels wide, so each level halves the metres per pixel and
    // fractional zooms scale smoothly in between.
    return worldSpan() / (kTileSize * std::exp2(zoom));
}

QPointF TiledMapView::pixelToMetres(const QPointF& pixel, const Region& region) const
{
    // Screen y grows downward and plane y grows northward, hence the opposite signs on y.
    const double scale = planeMetresPerPixel(region.zoom);
    return QPointF(region.centre.x() + (pixel.x() - width() / 2.0) * scale,
        region.centre.y() - (pixel.y() - height() / 2.0) * scale);
}

QPointF TiledMapView::metresToPixel(const QPointF& metres) const
{
    const double scale = planeMetresPerPixel(m_zoom);
    return QPointF(width() / 2.0 + (metres.x() - m_centre.x()) / scale, height() / 2.0 - (metres.y() - m_centre.y()) / scale);
}

QPointF TiledMapView::coordinateToPixel(const MapCoordinate& coordinate) const
{
    return metresToPixel(m_projection->project(coordinate));
}

MapCoordinate TiledMapView::pixelToCoordinate(const QPointF& pixel) const
{
    return m_projection->unproject(pixelToMetres(pixel, current()));
}

double TiledMapView::metersPerPixel() const
{
    // Plane metres become ground metres by dividing by the projection's parallel scale at the
    // centre's latitude.
    return planeMetresPerPixel(m_zoom) / m_projection->parallelScale(centerCoordinate().latitude);
}

double TiledMapView::scaleDenominator() const
{
    // E.g. 10 ground metres per pixel gives 10 / 0.00028 ≈ 35714, a scale of about 1:35714.
    return metersPerPixel() / kStandardPixelMetres;
}

TiledMapView::Region TiledMapView::heading() const
{
    return isAnimating() ? m_to : current();
}

TiledMapView::Region TiledMapView::clamped(Region region) const
{
    region.zoom = std::clamp(region.zoom, m_minZoom, maxZoom());
    const double edge = WebMercator::kHalfWorld;
    // Only the centre is kept on the plane, so up to half the view can lie beyond the world's
    // edge, where only the background is drawn.
    region.centre = QPointF(std::clamp(region.centre.x(), -edge, edge), std::clamp(region.centre.y(), -edge, edge));
    return region;
}

TiledMapView::Region TiledMapView::zoomedAbout(const QPointF& pixel, double zoom) const
{
    // Finds the place under the pixel now, then the centre that puts it under the same pixel at
    // the new scale; e.g. 100 px east of centre at 10 m per pixel is 1000 m east, and at 5 m per
    // pixel the new centre is 500 m east of the old.
    const QPointF place = pixelToMetres(pixel, current());
    const double scale = planeMetresPerPixel(zoom);
    return Region { QPointF(place.x() - (pixel.x() - width() / 2.0) * scale, place.y() + (pixel.y() - height() / 2.0) * scale),
        zoom };
}

void TiledMapView::moveTo(const Region& region, Motion motion)
{
    if (motion == Motion::Immediate) {
        stopAnimation();
        applyRegion(region);
        return;
    }
    // A new animated move starts from wherever the view is shown, even mid-flight, and its clamped
    // target is what heading() reports until the animation ends.
    m_animation->stop();
    m_from = current();
    m_to = clamped(region);
    m_animation->start();
}

void TiledMapView::stopAnimation()
{
    m_animation->stop();
}

void TiledMapView::applyRegion(const Region& region)
{
    // Every change of place passes through here, so centre and zoom never leave their limits.
    const Region next = clamped(region);
    m_centre = next.centre;
    m_zoom = next.zoom;
    regionChanged();
}

void TiledMapView::regionChanged()
{
    // Markers come first, because the delegate makes them for what is in view; tiles for the new
    // region are queued next, and the delegate hears last, once the view is consistent.
    refreshAnnotationLayers();
    askForVisibleTiles();
    update();
    if (m_delegate)
        m_delegate->mapViewRegionDidChange(*this);
}

void TiledMapView::resizeEvent(QResizeEvent* event)
{
    UIView::resizeEvent(event);
    regionChanged();
}

// Tiles.

TiledMapView::CachedTile::~CachedTile()
{
    // The pixels go back only while the loader that made them still exists, since QPointer becomes
    // null when a loader is deleted on reset or hide.
    if (loader)
        loader->recycle(std::move(image));
}

void TiledMapView::setTileCacheCapacity(int tiles)
{
    // A capacity of 0 would leave the cache unable to hold any tile.
    m_tiles.setMaxCost(std::max(1, tiles));
}

void TiledMapView::clearTileCache()
{
    // Every tile goes, so the visible ones are asked for again at once.
    m_tiles.clear();
    askForVisibleTiles();
    update();
}

QRect TiledMapView::tileRect(const MapTileKey& key) const
{
    // Both edges are rounded from the plane, so neighbouring tiles meet without a seam.
    const double span = worldSpan() / std::exp2(key.zoom);
    const double half = WebMercator::kHalfWorld;
    const QPointF topLeft = metresToPixel(QPointF(-half + key.x * span, half - key.y * span));
    const QPointF bottomRight = metresToPixel(QPointF(-half + (key.x + 1) * span, half - (key.y + 1) * span));
    const QPoint a(int(std::lround(topLeft.x())), int(std::lround(topLeft.y())));
    const QPoint b(int(std::lround(bottomRight.x())), int(std::lround(bottomRight.y())));
    return QRect(a, QSize(b.x() - a.x(), b.y() - a.y()));
}

QList<MapTileKey> TiledMapView::visibleTiles() const
{
    // The drawn level is the zoom rounded to a whole level within the file's range; at zoom 12.6
    // it is 13, drawn at 2^-0.4 ≈ 0.76 of its size.
    const int level = std::clamp(int(std::lround(m_zoom)), m_source->minZoom(), m_source->maxZoom());
    // E.g. at zoom 1 with a file that starts at level 4, tiles would show at 2^-3 = 0.125 of their
    // size, so nothing is drawn.
    if (std::exp2(m_zoom - level) < kSmallestTileScale || width() <= 0 || height() <= 0)
        return {};
    const int count = 1 << level;
    const double span = worldSpan() / count;
    const double half = WebMercator::kHalfWorld;
    const QPointF topLeft = pixelToMetres(QPointF(0, 0), current());
    const QPointF bottomRight = pixelToMetres(QPointF(width(), height()), current());
    // Columns count from the west edge and rows from the north edge; the view's corner pixels give
    // the first and last, clamped to the 2^level tiles of the level.
    const int x0 = std::clamp(int(std::floor((topLeft.x() + half) / span)), 0, count - 1);
    const int x1 = std::clamp(int(std::floor((bottomRight.x() + half) / span)), 0, count - 1);
    const int y0 = std::clamp(int(std::floor((half - topLeft.y()) / span)), 0, count - 1);
    const int y1 = std::clamp(int(std::floor((half - bottomRight.y()) / span)), 0, count - 1);

    QList<MapTileKey> keys;
    keys.reserve((x1 - x0 + 1) * (y1 - y0 + 1));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x)
            keys.append(MapTileKey { level, x, y });
    }
    // Sorted by distance from the middle of the range, so the centre tiles are covered and
    // requested before the edges.
    const QPointF middle((x0 + x1) / 2.0, (y0 + y1) / 2.0);
    std::sort(keys.begin(), keys.end(), [&middle](const MapTileKey& a, const MapTileKey& b) {
        return std::hypot(a.x - middle.x(), a.y - middle.y()) < std::hypot(b.x - middle.x(), b.y - middle.y());
    });
    return keys;
}

TiledMapView::Cover TiledMapView::coverOf(const MapTileKey& key) const
{
    // Up the pyramid past the tiles the file lacks and through the partly
    // transparent ones, to the first opaque tile that is drawn; the first one
    // not known yet is the one to load.
    Cover cover;
    for (MapTileKey up = key; up.zoom >= m_source->minZoom(); up = up.parent()) {
        const CachedTile* tile = m_tiles.object(up.packed());
        // Ancestors missing from the cache after the one to load are skipped and do not count as
        // held, so only the first missing tile is wanted.
        if (!tile && cover.wanted)
            continue;
        // Missing, empty and drawn tiles all count as held, so the budget in coverVisibleTiles
        // covers each of them.
        cover.held.append(up.packed());
        if (!tile) {
            cover.wanted = up;
        } else if (!tile->image.isNull()) {
            cover.layers.append(Layer { up, &tile->image });
            // An opaque image hides every coarser tile, so the walk ends there.
            if (!tile->image.hasAlphaChannel())
                break;
        }
    }
    return cover;
}

QList<std::pair<MapTileKey, TiledMapView::Cover>> TiledMapView::coverVisibleTiles()
{
    m_wanted.clear();
    QList<std::pair<MapTileKey, Cover>> covers;
    if (!m_source)
        return covers;
    // No more tiles than the cache holds: each would push out another in view, to be loaded again.
    QSet<quint64> held;
    for (const MapTileKey& key : visibleTiles()) {
        Cover cover = coverOf(key);
        const auto added = std::count_if(cover.held.cbegin(), cover.held.cend(), [&held](quint64 tile) { return !held.contains(tile); });
        // E.g. with a capacity of 128 and a view needing 140 distinct tiles, covers stop at the
        // first one that would pass 128, which is the one farthest from the middle.
        if (held.size() + added > m_tiles.maxCost()) {
            // Looking this cover up made its tiles the most recently drawn:
            // the kept ones become so again, so that the cache lets the others go.
            for (const quint64 tile : std::as_const(held))
                m_tiles.object(tile);
            break;
        }
        for (const quint64 tile : std::as_const(cover.held))
            held.insert(tile);
        if (cover.wanted && !m_pending.contains(cover.wanted->packed()) && !m_wanted.contains(*cover.wanted))
            m_wanted.append(*cover.wanted);
        covers.append({ key, std::move(cover) });
    }
    return covers;
}

void TiledMapView::startLoader()
{
    // Only one loader at a time, and none without a file.
    if (m_loader || m_sourcePath.isEmpty())
        return;
    m_loader = std::make_unique<MapTileLoader>(m_sourcePath);
    connect(m_loader.get(), &MapTileLoader::tileLoaded, this, &TiledMapView::tileLoaded);
}

void TiledMapView::hideEvent(QHideEvent* event)
{
    UIView::hideEvent(event);
    // A spontaneous hide comes from the window system, e.g. a minimised window, and keeps the
    // threads; only a hide made by the application lets them go.
    if (event->spontaneous())
        return;
    // What was asked and not yet decoded is asked again once shown.
    m_loader.reset();
    m_pending.clear();
}

void TiledMapView::askForWantedTiles()
{
    // A loader let go on hide is made again only when tiles are wanted and the view is shown.
    if (!m_wanted.isEmpty() && isVisible())
        startLoader();
    // At most kMaxPendingTiles are in flight; the rest wait in m_wanted, which the next
    // coverVisibleTiles rebuilds for whatever region is then in view.
    while (m_loader && !m_wanted.isEmpty() && m_pending.size() < kMaxPendingTiles) {
        const quint64 packed = m_wanted.takeFirst().packed();
        m_pending.insert(packed);
        m_loader->requestTile(packed);
    }
}

void TiledMapView::askForVisibleTiles()
{
    coverVisibleTiles();
    askForWantedTiles();
}

void TiledMapView::paintTiles(QPainter& painter)
{
    // The covers are computed afresh for each paint, so each layer's image pointer refers to a
    // tile in the cache at this moment and is used only within this loop.
    for (const auto& [key, cover] : coverVisibleTiles()) {
        // The coarsest first: each finer layer is drawn over what shows through it.
        for (auto layer = cover.layers.crbegin(); layer != cover.layers.crend(); ++layer)
            paintLayer(painter, key, *layer);
    }
    // Tiles found wanted while painting are requested here.
    askForWantedTiles();
}

void TiledMapView::paintLayer(QPainter& painter, const MapTileKey& key, const Layer& layer) const
{
    const QRect target = tileRect(key);
    // At a whole zoom level a tile's rectangle matches its image, e.g. 256 × 256, and it is drawn
    // unscaled.
    if (layer.key == key && layer.image->size() == target.size()) {
        painter.drawImage(target.topLeft(), *layer.image);
        return;
    }
    // The part of the coarser tile over this one, scaled up.
    const int parts = 1 << (key.zoom - layer.key.zoom);
    const double width = double(layer.image->width()) / parts;
    const double height = double(layer.image->height()) / parts;
    const QRectF source((key.x - (layer.key.x * parts)) * width, (key.y - (layer.key.y * parts)) * height, width, height);
    painter.drawImage(QRectF(target), *layer.image, source);
}

void TiledMapView::tileLoaded(quint64 packedKey, const QImage& image)
{
    // Answers for tiles no longer pending, such as those cleared by a source change or a hide, are
    // dropped.
    if (!m_pending.remove(packedKey))
        return;
    // A missing tile is kept too (as a null image), so that it is not asked for again.
    m_tiles.insert(packedKey, new CachedTile { image, m_loader.get() });
    // A new tile can change every cover, so the wanted tiles are worked out again and the next
    // ones are requested.
    askForVisibleTiles();
    update();
}

// Annotations.

void TiledMapView::addAnnotation(const MapAnnotationPtr& annotation)
{
    if (!annotation)
        return;
    m_annotations.append(annotation);
    // The new annotation may already be in view, in which case it gets its marker now.
    refreshAnnotationLayers();
    update();
}

void TiledMapView::removeAllAnnotations()
{
    m_annotations.clear();
    m_pressedAnnotation.reset();
    // A finger on a marker that went is a finger on the map.
    if (m_press == Press::Annotation || m_press == Press::Label)
        m_press = Press::Map;
    // A drag of a removed annotation carries on as a pan, because mouseMoveEvent reads this flag
    // while m_dragging stays set.
    m_draggingAnnotation = false;
    update();
}

QPointF TiledMapView::projected(MapAnnotation& annotation) const
{
    // Projected on first use and kept on the annotation for later calls.
    if (!annotation.projectedPoint())
        annotation.setProjectedPoint(m_projection->project(annotation.coordinate()));
    return *annotation.projectedPoint();
}

bool TiledMapView::isInView(MapAnnotation& annotation) const
{
    const QPointF at = metresToPixel(projected(annotation));
    // With a marker, in view means any part of its image or label rectangle meets the view.
    if (const MapMarker* marker = annotation.layer())
        return marker->imageRect(at).united(marker->labelRect(at)).intersects(QRectF(rect()));
    return QRectF(rect()).adjusted(-kAnnotationMargin, -kAnnotationMargin, kAnnotationMargin, kAnnotationMargin).contains(at);
}

QList<MapAnnotationPtr> TiledMapView::visibleAnnotations() const
{
    QList<MapAnnotationPtr> visible;
    for (const MapAnnotationPtr& annotation : m_annotations) {
        if (isInView(*annotation))
            visible.append(annotation);
    }
    return visible;
}

void TiledMapView::refreshAnnotationLayers()
{
    // A copy: the delegate may change the list while it makes a marker.
    const QList<MapAnnotationPtr> annotations = m_annotations;
    for (const MapAnnotationPtr& annotation : annotations) {
        const bool inView = isInView(*annotation);
        // Markers are made only as annotations come into view and are dropped as they leave it, so
        // the delegate is asked again each time one returns.
        if (inView && !annotation->layer() && m_delegate)
            annotation->setLayer(m_delegate->layerForAnnotation(*this, *annotation));
        else if (!inView && annotation->layer())
            annotation->setLayer(nullptr);
    }
}

void TiledMapView::paintAnnotations(QPainter& painter)
{
    // Drawn in list order, so a later annotation's marker lies over an earlier one's.
    for (const MapAnnotationPtr& annotation : std::as_const(m_annotations)) {
        if (const MapMarker* marker = annotation->layer())
            marker->paintImage(painter, metresToPixel(projected(*annotation)));
    }
    // Labels over every marker, as taps find them first.
    for (const MapAnnotationPtr& annotation : std::as_const(m_annotations)) {
        if (const MapMarker* marker = annotation->layer())
            marker->paintLabel(painter, metresToPixel(projected(*annotation)));
    }
}

MapAnnotationPtr TiledMapView::annotationAt(const QPointF& pixel, Press* part) const
{
    // Walks the list backwards, the reverse of drawing order, so the topmost marker wins; a label
    // is tested before its image.
    for (auto it = m_annotations.crbegin(); it != m_annotations.crend(); ++it) {
        const MapMarker* marker = (*it)->layer();
        if (!marker)
            continue;
        const QPointF at = metresToPixel(projected(**it));
        if (marker->labelRect(at).contains(pixel)) {
            *part = Press::Label;
            return *it;
        }
        if (marker->imageRect(at).contains(pixel)) {
            *part = Press::Annotation;
            return *it;
        }
    }
    *part = Press::Map;
    return nullptr;
}

// Painting and the user's hands.

void TiledMapView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    if (m_source)
        paintTiles(painter);
    paintAnnotations(painter);
}

void TiledMapView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return UIView::mousePressEvent(event);
    // A press stops any animation, so a drag starts from the map as it is shown.
    stopAnimation();
    m_pressPixel = event->position();
    m_lastPixel = m_pressPixel;
    m_dragging = false;
    m_draggingAnnotation = false;
    // The part pressed decides, on release, which delegate call a tap makes.
    m_pressedAnnotation = annotationAt(m_pressPixel, &m_press);
    event->accept();
}

void TiledMapView::mouseMoveEvent(QMouseEvent* event)
{
    // Moves without a press of this view's own, or with the left button up, go to the base class.
    if (m_press == Press::None || !(event->buttons() & Qt::LeftButton))
        return UIView::mouseMoveEvent(event);
    const QPointF pixel = event->position();
    if (!m_dragging) {
        // Below the platform's drag distance the press can still become a tap; once past it, the
        // delegate is asked once per drag whether the pressed annotation moves.
        if ((pixel - m_pressPixel).manhattanLength() < QApplication::startDragDistance())
            return;
        m_dragging = true;
        m_draggingAnnotation = m_pressedAnnotation && m_delegate && m_delegate->shouldDragAnnotation(*this, *m_pressedAnnotation);
    }
    if (m_draggingAnnotation) {
        m_pressedAnnotation->setCoordinate(pixelToCoordinate(pixel));
        update();
    } else {
        const double scale = planeMetresPerPixel(m_zoom);
        const QPointF moved = pixel - m_lastPixel;
        // The centre moves against the pointer: a pointer moved 10 px right at 10 m per pixel
        // moves the centre 100 m west, and y is flipped because plane y points north.
        applyRegion(Region { m_centre - QPointF(moved.x() * scale, -moved.y() * scale), m_zoom });
    }
    m_lastPixel = pixel;
    event->accept();
}

void TiledMapView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_press == Press::None)
        return UIView::mouseReleaseEvent(event);
    event->accept();
    // A release after a drag, or the one that ends a double-click, is not a tap.
    const bool tapped = !m_dragging && !m_afterDoubleClick;
    const Press part = m_press;
    // The press state is cleared before the delegate is called, so the view is ready for the next
    // press whatever the delegate does.
    const MapAnnotationPtr annotation = std::move(m_pressedAnnotation);
    m_press = Press::None;
    m_pressedAnnotation.reset();
    m_afterDoubleClick = false;
    // Last: the delegate may take this view away while it answers.
    if (tapped && m_delegate)
        tap(part, annotation, event->position());
}

void TiledMapView::tap(Press part, const MapAnnotationPtr& annotation, const QPointF& pixel)
{
    switch (part) {
    case Press::Label:
        // Label and Annotation parts are set only together with the annotation annotationAt found,
        // and removeAllAnnotations turns them into Map, so the annotation is non-null here.
        m_delegate->tapOnLabelForAnnotation(*this, *annotation);
        break;
    case Press::Annotation:
        m_delegate->tapOnAnnotation(*this, *annotation);
        break;
    case Press::Map:
        m_delegate->singleTapOnMap(*this, pixel);
        break;
    case Press::None:
        break;
    }
}

void TiledMapView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return UIView::mouseDoubleClickEvent(event);
    // The first click was a tap already; the second only zooms.
    m_afterDoubleClick = true;
    // Set to Map so the second click's release is handled here, while m_afterDoubleClick keeps it
    // from being a tap.
    m_press = Press::Map;
    zoomInToNextNativeZoomAt(event->position(), Motion::Animated);
    event->accept();
}

void TiledMapView::wheelEvent(QWheelEvent* event)
{
    // One notch is 120 units of angleDelta; e.g. two notches forward zoom in by 2 × 0.5 = 1 level,
    // while purely horizontal turns go to the base class.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0)
        return UIView::wheelEvent(event);
    zoomByLevelsAbout(notches * kWheelZoomPerNotch, event->position());
    event->accept();
}

bool TiledMapView::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The native value is the change of scale minus one, and log2 turns it into levels;
            // e.g. 0.1 gives about 0.14 of a level.
            zoomByLevelsAbout(std::log2(1.0 + gesture->value()), gesture->position());
            gesture->accept();
            return true;
        }
    }
    if (event->type() == QEvent::Gesture) {
        auto* gestures = static_cast<QGestureEvent*>(event);
        if (auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture))) {
            // A scale factor of 0 or less has no logarithm, so it does not zoom, but the gesture
            // is still accepted.
            if (pinch->scaleFactor() > 0) {
                const QPointF centre = mapFromGlobal(pinch->centerPoint().toPoint());
                zoomByLevelsAbout(std::log2(pinch->scaleFactor()), centre);
            }
            gestures->accept(pinch);
            return true;
        }
    }
    return UIView::event(event);
}
