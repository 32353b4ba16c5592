// The "imagePage" page: one picture filling the page, scaled to fit whole,
// taken once when the page is built from an image variable or a shipped
// picture. When the page element allows it (`multiTouch`), two fingers (or a
// pinch on a touch pad, or Ctrl and the wheel) zoom it up to four times.
#pragma once

#include "pages/Portlet2.h"

#include <QImage>
#include <QPointer>
#include <QSizeF>

class AspectFitImageView;
class UIScrollView;

class NorvikImagePage : public Portlet2 {
    Q_OBJECT
public:
    static constexpr double kMaximumZoom = 4.0;

    explicit NorvikImagePage(NorvikPageHolderBase* holder) : Portlet2(holder) {}

    void readPageAttributes() override;
    void commandAction(const CommandPtr& command) override { runHolderCommand(command); }

    // Null when the page has no picture.
    const QImage& getImage() const { return m_img; }
    bool multiTouch() const { return m_multiTouch; }
    // The view that zooming scales; null until the view loads.
    AspectFitImageView* viewForZoomingInScrollView() const { return m_imgView; }

    double zoomScale() const { return m_zoomScale; }
    double minimumZoomScale() const { return m_minimumZoomScale; }
    double maximumZoomScale() const { return m_maximumZoomScale; }
    // Kept within the limits; the point `focus` (in the content view's own
    // points) stays where it is on the screen.
    void setZoomScale(double scale, const QPointF& focus);

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void initImage();
    // Fits the picture's view to the content view again (after the toolbar left, say).
    void fitToContentView();
    QPointF focusInContent(QObject* watched, const QPointF& localPosition) const;

    QImage m_img;
    bool m_multiTouch = false;
    QPointer<UIScrollView> m_contentView;
    AspectFitImageView* m_imgView = nullptr;
    QSizeF m_baseSize;
    double m_zoomScale = 1.0;
    double m_minimumZoomScale = 1.0;
    double m_maximumZoomScale = 1.0;
};
