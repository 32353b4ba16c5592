// A view that clips what is placed on it and, when scrolling is on and its
// content size is larger than itself, scrolls that content with the wheel
// (sideways too, for content that is only wider than the view) and with a
// drag of the mouse, as a finger drags it on the phone. While it moves a thin
// indicator shows where in the content it is; a view can also show, at an
// edge where its content goes on out of sight, that there is more.
// Subviews live on an inner content plane that moves by the content offset;
// subviews() and addSubview() see only them, never the plane.
#pragma once

#include "platform/UIView.h"

#include <QPointF>
#include <QSizeF>

class QTimer;

class UIScrollView : public UIView {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "UIScrollView";
    // How long the indicator stays after the content stops.
    static constexpr int kIndicatorMilliseconds = 700;

    explicit UIScrollView(QWidget* parent = nullptr) : UIScrollView(kKind, parent) {}

    QSizeF contentSize() const { return m_contentSize; }
    void setContentSize(const QSizeF& size);
    QPointF contentOffset() const { return m_contentOffset; }
    // Kept within the content; the top left when the content fits.
    void setContentOffset(const QPointF& offset);
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    bool bounces() const { return m_bounces; }
    void setBounces(bool bounces) { m_bounces = bounces; }

    // Whether the user can move the content that way (scrolling on, content larger).
    bool canScroll(Qt::Orientation orientation) const;
    // The user's drag: the content goes to the offset (kept within it) and the indicator shows.
    void dragContentTo(const QPointF& offset);
    // The drag ended; the indicator fades a little later.
    void endDrag();
    // Shows the indicator for a moment, as the platform does when asked.
    void flashScrollIndicators();
    bool isShowingScrollIndicator() const { return m_indicatorShown; }

    // Shows a mark at each edge beyond which the content goes on (off by default).
    void setShowsOverflowHint(bool shows);
    bool showsOverflowHint() const { return m_showsOverflowHint; }
    // The edges the content goes on beyond now (for the hint and its tests).
    Qt::Edges overflowEdges() const;

    void addSubview(QWidget* view) override;
    QList<QWidget*> subviews() const override;
    // The plane itself, for code that must tell it from a real superview.
    QWidget* contentPlane() const { return m_plane; }
    // The scroll view a widget was placed on, or null when its parent is no plane.
    static UIScrollView* scrollViewOfPlane(const QWidget* parent);

protected:
    UIScrollView(std::string_view kind, QWidget* parent);
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    class Decorations;

    void placePlane();
    void updateDecorations();

    QWidget* m_plane = nullptr;
    Decorations* m_decorations = nullptr;
    QTimer* m_indicatorTimer = nullptr;
    QSizeF m_contentSize;
    QPointF m_contentOffset;
    bool m_scrollEnabled = true;
    bool m_bounces = true;
    bool m_indicatorShown = false;
    bool m_dragging = false;
    bool m_showsOverflowHint = false;
};
