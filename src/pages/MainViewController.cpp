#include "pages/MainViewController.h"

#include "engine/NorvikCommandRunner.h"
#include "foundation/StringUtils.h"
#include "pages/InfoManager.h"
#include "pages/MapPointAnnotation.h"
#include "pages/NorvikMapPage.h"
#include "pages/NorvikMapPageHolder.h"
#include "platform/PersianFonts.h"
#include "platform/PlatformPaths.h"
#include "platform/TiledMapView.h"
#include "platform/UIImageView.h"
#include "platform/UITextView.h"

#include <QDebug>
#include <QPainter>
#include <QTimer>

#include <exception>

namespace {

constexpr double kMargin = 6;
// The info text's widest box; its height follows its lines.
const QSizeF kInfoSize(200, 120);
// UITextView keeps its lines this far in from either side.
constexpr double kTextPadding = 5;
const QSizeF kScaleBarSize(80, 6);
const QSizeF kScaleLabelSize(110, 20);

// A number as a Persian reader writes it: Persian digits and the Persian
// decimal separator, whatever the process locale.
QString persianNumber(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    text.replace(QLatin1Char('.'), QChar(0x066B));
    return StringUtils::westernToPersianNumbers(text);
}

// The model when it can be had; a file that cannot be read gives none.
InfoManager* loadedModel()
{
    try {
        return &InfoManager::getInstance();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Black and white quarters under a black frame, as a ruler is drawn.
QImage scaleBarImage(const QSizeF& size)
{
    QImage bar(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    bar.fill(Qt::white);
    QPainter painter(&bar);
    const double quarter = size.width() / 4;
    for (int i = 0; i < 4; i += 2)
        painter.fillRect(QRectF(i * quarter, 0, quarter, size.height()), Qt::black);
    painter.setPen(Qt::black);
    painter.drawRect(QRectF(0, 0, size.width() - 1, size.height() - 1));
    return bar;
}

// The layout of this screen's view: its children follow its size.
class ScreenView : public UIView {
public:
    explicit ScreenView(std::function<void()> layout) : m_layout(std::move(layout)) {}

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        UIView::resizeEvent(event);
        if (m_layout)
            m_layout();
    }

private:
    std::function<void()> m_layout;
};

} // namespace

MainViewController::MainViewController(NorvikMapPage* page, QObject* parent)
    : QObject(parent)
    , m_norvikMapPage(page)
{
    viewDidLoad();
}

MainViewController::~MainViewController()
{
    if (m_mapView)
        m_mapView->setDelegate(nullptr);
    if (m_view && !m_view->parentWidget())
        delete m_view.data();
}

void MainViewController::viewDidLoad()
{
    m_view = new ScreenView([this] { layoutViews(); });
    m_mapView = new TiledMapView;
    m_infoTextView = new UITextView;
    m_mppLabel = new UITextView;
    m_mppImage = new UIImageView;
    m_infoTextView->setTextFont(PersianFonts::byekan(10));
    m_infoTextView->setTextAlignment(Qt::AlignLeft);
    m_infoTextView->setBackgroundColor(QColor(255, 255, 255, 200));
    m_infoTextView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_mppLabel->setTextFont(PersianFonts::byekan(12));
    m_mppLabel->setTextAlignment(Qt::AlignLeft);
    m_mppLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_mppImage->setImage(scaleBarImage(kScaleBarSize));
    m_mppImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QWidget* child : { static_cast<QWidget*>(m_mapView.data()), static_cast<QWidget*>(m_infoTextView.data()),
             static_cast<QWidget*>(m_mppLabel.data()), static_cast<QWidget*>(m_mppImage.data()) })
        m_view->addSubview(child);
    layoutViews();

    m_mapView->setDelegate(this);
    m_mapDbInfoManager = loadedModel();
    // A page whose model could not be read has said so already; its map stays empty.
    if (m_mapDbInfoManager && !openTileFile(*m_mapDbInfoManager))
        NorvikCommandRunner::reportFailure();
    m_mapView->setZoom(kInitialZoom);
    m_mapView->setMinZoom(kMinimumZoom);
    updateInfo();
    QTimer::singleShot(kMarkerDelayMilliseconds, this, &MainViewController::addMarkers);
}

bool MainViewController::openTileFile(InfoManager& model)
{
    // The name is a resource's own name, extension included: one with a path finds nothing.
    const QString path = PlatformPaths::instance().pathForResource(model._mapFileName(), QString());
    if (path.isNull()) {
        qWarning() << "the map page's tile file" << model._mapFileName() << "is not among the resources";
        return false;
    }
    if (!m_mapView->setTileSourcePath(path)) {
        qWarning() << "the map page's tile file" << path << "is not an MBTiles store";
        return false;
    }
    return true;
}

void MainViewController::layoutViews()
{
    if (!m_view)
        return;
    const QRectF bounds = m_view->bounds();
    m_mapView->setFrame(bounds);
    fitInfoText();
    const double bottom = bounds.height() - kMargin;
    m_mppImage->setFrame(QRectF(QPointF(2 * kMargin, bottom - kScaleBarSize.height()), kScaleBarSize));
    m_mppLabel->setFrame(QRectF(QPointF(kMargin, bottom - kScaleBarSize.height() - kScaleLabelSize.height()), kScaleLabelSize));
}

void MainViewController::fitInfoText()
{
    const QSizeF box(kInfoSize.width() - 2 * kTextPadding, kInfoSize.height());
    const QSizeF used = PersianFonts::measure(m_infoTextView->text(), m_infoTextView->textFont(), box, PersianFonts::Wrap::Word);
    m_infoTextView->setFrame(QRectF(QPointF(kMargin, kMargin), QSizeF(used.width() + 2 * kTextPadding + 2, used.height() + 2)));
}

void MainViewController::addMarkers()
{
    m_mapDbInfoManager = loadedModel();
    if (!m_mapDbInfoManager || !m_mapView)
        return;
    const PointsManager& points = m_mapDbInfoManager->_PointsManager();
    const int32_t defaultPoint = std::max(m_mapDbInfoManager->_DefaultPoint(), 0);
    m_clickedPointId = defaultPoint;
    for (const PointsItemPtr& point : points.getItems()) {
        const MPoint& place = point->_MapPoint()->_Point();
        const MapCoordinate coordinate { place.y(), place.x() };
        const auto& info = point->_PointsInfoItem();
        m_mapView->addAnnotation(std::make_shared<MapPointAnnotation>(coordinate, info ? info->_Title : QString(),
            point->_MapPointId(), info ? info->_MapGroupID : 0));
        if (point->_MapPointId() == defaultPoint)
            m_mapView->setCenterCoordinate(coordinate, TiledMapView::Motion::Animated);
    }
}

void MainViewController::showLabel(MapMarker& marker, const QString& title)
{
    marker.changeLabelUsingText(StringUtils::arabicToPersianCharachters(title));
    marker.setTextBackgroundColor(Qt::white);
}

std::unique_ptr<MapMarker> MainViewController::layerForAnnotation(TiledMapView&, MapAnnotation& annotation)
{
    const auto* point = dynamic_cast<MapPointAnnotation*>(&annotation);
    m_mapDbInfoManager = loadedModel();
    QImage icon;
    if (point && m_mapDbInfoManager) {
        const auto group = std::dynamic_pointer_cast<GroupsItem>(m_mapDbInfoManager->_GroupsManager().getItem(point->groupId()));
        icon = group ? group->icon() : QImage();
    }
    auto marker = std::make_unique<MapMarker>(icon, QPointF(0.5, 1.0));
    if (point && point->pointId() == m_clickedPointId && !annotation.title().isEmpty())
        showLabel(*marker, annotation.title());
    return marker;
}

void MainViewController::tapOnAnnotation(TiledMapView& map, MapAnnotation& annotation)
{
    for (const MapAnnotationPtr& shown : map.visibleAnnotations()) {
        if (MapMarker* marker = shown->layer())
            marker->removeLabel();
    }
    map.zoomInToNextNativeZoomAt(map.coordinateToPixel(annotation.coordinate()), TiledMapView::Motion::Animated);
    map.setCenterCoordinate(annotation.coordinate(), TiledMapView::Motion::Animated);
    // The annotation and the map may go while the workflow answers the signal.
    const MapAnnotationPtr keep = [&] {
        for (const MapAnnotationPtr& each : map.annotations()) {
            if (each.get() == &annotation)
                return each;
        }
        return MapAnnotationPtr();
    }();
    QPointer<TiledMapView> alive(&map);
    const auto* point = dynamic_cast<MapPointAnnotation*>(&annotation);
    if (m_norvikMapPage && point) {
        if (NorvikMapPageHolder* holder = m_norvikMapPage->mapHolder())
            holder->doDetailSignal(point->pointId());
    }
    if (!alive || !keep)
        return;
    if (MapMarker* marker = keep->layer()) {
        if (keep->title().isEmpty())
            marker->removeLabel();
        else
            showLabel(*marker, keep->title());
    }
    alive->update();
}

void MainViewController::tapOnLabelForAnnotation(TiledMapView& map, MapAnnotation& annotation)
{
    map.zoomInToNextNativeZoomAt(map.coordinateToPixel(annotation.coordinate()), TiledMapView::Motion::Animated);
}

void MainViewController::singleTapOnMap(TiledMapView& map, const QPointF& pixel)
{
    map.setCenterCoordinate(map.pixelToCoordinate(pixel), TiledMapView::Motion::Animated);
}

void MainViewController::mapViewRegionDidChange(TiledMapView&)
{
    updateInfo();
}

bool MainViewController::shouldDragAnnotation(TiledMapView&, MapAnnotation&)
{
    return false;
}

void MainViewController::updateInfo()
{
    if (!m_mapView || !m_infoTextView || !m_mppLabel || !m_mppImage)
        return;
    const MapCoordinate centre = m_mapView->centerCoordinate();
    const QString info = QStringLiteral("طول جغرافیایی: %1\nعرض جغرافیایی: %2\nبزرگ‌نمایی: %3\nمقیاس: ۱:%4\n")
                             .arg(persianNumber(centre.longitude, 6), persianNumber(centre.latitude, 6),
                                 persianNumber(m_mapView->zoom(), 2), persianNumber(m_mapView->scaleDenominator(), 0))
        // A tile file without an attribution gives no text.
        + StringUtils::westernToPersianNumbers(m_mapView->shortAttribution().isNull() ? QStringLiteral("") : m_mapView->shortAttribution());
    m_infoTextView->setText(info);
    fitInfoText();
    const double barMetres = m_mapView->metersPerPixel() * m_mppImage->bounds().width();
    m_mppLabel->setText(persianNumber(barMetres, 0) + QStringLiteral(" متر"));
}
