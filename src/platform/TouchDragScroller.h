// A mouse used as a finger: pressing anywhere in a scroll view (on a row, a
// button, a picture) and dragging moves the content, as a finger's drag does
// on the phone. Once the drag passes a few points the scroll view takes it:
// the widget that was pressed is told the touch left it (so a button or a row
// does not fire) and the content follows the pointer until release. Widgets
// that use a drag themselves (wheels, text fields, zoomable pictures) keep
// theirs. One filter serves the whole application; UIScrollView installs it.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>

class QMouseEvent;
class QWidget;
class UIScrollView;

class TouchDragScroller : public QObject {
    Q_OBJECT
public:
    // Installs the filter on the application once; safe to call again.
    static void install();
    // A widget that drags by itself marks itself with this, and the scroll views around it leave its drags alone.
    static void setHandlesOwnDrag(QWidget* widget);
    // How far the pointer moves before a press becomes a drag, in points.
    static constexpr int kDragThreshold = 8;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TouchDragScroller() = default;
    bool pressed(QWidget* widget, QMouseEvent* event);
    bool moved(QMouseEvent* event);
    bool released();
    // The innermost scroll view around `widget` that can move the way of `delta`.
    static UIScrollView* scrollerFor(QWidget* widget, QPointF delta);
    void cancelTouch();

    QPointer<QWidget> m_pressed;
    QPointer<UIScrollView> m_scroller;
    QPointF m_pressPosition;
    QPointF m_startOffset;
    quint64 m_pressTimestamp = 0;
    bool m_sending = false;
};
