#include "pages/NorvikImagePage.h"

#include "engine/NorvikVariableValue.h"
#include "foundation/ZeltoUtils.h"
#include "pages/AspectFitImageView.h"
#include "pages/NorvikPageHolderBase.h"
#include "platform/UIScrollView.h"
#include "toolkit/ProfileMaker.h"

#include <QGestureEvent>
#include <QNativeGestureEvent>
#include <QPinchGesture>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

void NorvikImagePage::readPageAttributes()
{
    NorvikPageHolderBase* pageHolder = holder();
    if (!pageHolder || !pageHolder->xmlPage())
        return;
    const XmlNode& element = *pageHolder->xmlPage();
    const QString image = element.getAttribute(QStringLiteral("image"));
    m_multiTouch = ZeltoUtils::toBoolean(element.getAttribute(QStringLiteral("multiTouch")));
    if (!image.isEmpty()) {
        // Only a "$" reference names a variable; any other text finds no picture.
        const NorvikVariableValuePtr value = image.startsWith(QLatin1Char('$')) ? pageHolder->getParamValue(image) : nullptr;
        m_img = value ? value->getImageValue() : QImage();
        return;
    }
    const QString path = element.getAttribute(pageHolder, QStringLiteral("path"));
    m_img = path.isEmpty() ? QImage() : ProfileMaker::bundleImage(ZeltoUtils::getFileName(path));
}

void NorvikImagePage::viewDidLoad()
{
    initImage();
    if (auto* pageHolder = holder())
        pageHolder->setPageCommands();
    fitToContentView();
}

void NorvikImagePage::initImage()
{
    m_contentView = initTheme();
    m_imgView = new AspectFitImageView;
    m_minimumZoomScale = 1.0;
    m_maximumZoomScale = 1.0;
    if (m_multiTouch) {
        m_maximumZoomScale = kMaximumZoom;
        for (QWidget* target : { static_cast<QWidget*>(m_contentView.data()), static_cast<QWidget*>(m_imgView) }) {
            target->installEventFilter(this);
            target->grabGesture(Qt::PinchGesture);
        }
    }
    m_imgView->setImage(m_img);
    m_contentView->addSubview(m_imgView);
    fitToContentView();
}

void NorvikImagePage::fitToContentView()
{
    if (!m_contentView || !m_imgView)
        return;
    m_baseSize = m_contentView->bounds().size();
    m_zoomScale = 1.0;
    m_imgView->setFrame(QRectF(QPointF(0, 0), m_baseSize));
    m_contentView->setContentSize(m_baseSize);
    m_contentView->setContentOffset(QPointF(0, 0));
}

void NorvikImagePage::setZoomScale(double scale, const QPointF& focus)
{
    if (!m_contentView || !m_imgView)
        return;
    const double clamped = std::clamp(scale, m_minimumZoomScale, m_maximumZoomScale);
    if (qFuzzyCompare(clamped, m_zoomScale))
        return;
    const QPointF onScreen = focus - m_contentView->contentOffset();
    const QPointF scaledFocus = focus * (clamped / m_zoomScale);
    m_zoomScale = clamped;
    const QSizeF size = m_baseSize * clamped;
    m_imgView->setFrame(QRectF(QPointF(0, 0), size));
    m_contentView->setContentSize(size);
    m_contentView->setContentOffset(scaledFocus - onScreen);
}

QPointF NorvikImagePage::focusInContent(QObject* watched, const QPointF& localPosition) const
{
    // Positions on the picture's view are content points already; on the
    // scroll view they are screen points over the scrolled content.
    if (watched == m_imgView)
        return localPosition;
    return localPosition + m_contentView->contentOffset();
}

bool NorvikImagePage::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_multiTouch || !m_contentView)
        return Portlet2::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::NativeGesture: {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() != Qt::ZoomNativeGesture)
            break;
        setZoomScale(m_zoomScale * (1.0 + gesture->value()), focusInContent(watched, gesture->position()));
        // Accepted, or the event would go on to the scroll view and zoom twice.
        gesture->accept();
        return true;
    }
    case QEvent::Gesture: {
        auto* gestures = static_cast<QGestureEvent*>(event);
        auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture));
        if (!pinch)
            break;
        const auto* widget = qobject_cast<QWidget*>(watched);
        const QPointF centre = widget ? QPointF(widget->mapFromGlobal(pinch->centerPoint().toPoint())) : QPointF();
        setZoomScale(m_zoomScale * pinch->scaleFactor(), focusInContent(watched, centre));
        gestures->accept(pinch);
        return true;
    }
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (!(wheel->modifiers() & Qt::ControlModifier))
            break;
        const double steps = wheel->angleDelta().y() / 120.0;
        setZoomScale(m_zoomScale * std::pow(1.25, steps), focusInContent(watched, wheel->position()));
        wheel->accept();
        return true;
    }
    default:
        break;
    }
    return Portlet2::eventFilter(watched, event);
}
