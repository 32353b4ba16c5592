// The second click of a double click belongs to what its first click pressed.
// When the first click opens another screen (a group button, a list row, a
// toolbar button, an alert's button), the second lands on whatever the new
// screen has at that spot, a button the user never saw; there it must not act.
//
// One filter on the application sees each of the user's clicks before its
// widget does. A press that comes within the double-click time and distance
// of the press before, on another widget than that one, is taken from its
// widget with the rest of its click (the double click Qt makes of it, the
// moves, the release); so is a double click that reaches another widget than
// the press before it. A second click on the same widget passes, so a view
// that wants double clicks (the map) still has them, and taps further apart
// in time or place pass as ever.
#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

class QMouseEvent;
class QWidget;

class DoubleClickGuard : public QObject {
    Q_OBJECT
public:
    // Installs the filter on the application once; safe to call again.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DoubleClickGuard() = default;
    bool pressed(QWidget* widget, const QMouseEvent& event);
    bool doubleClicked(QWidget* widget);
    bool released(const QMouseEvent& event);
    bool isSecondClick(const QMouseEvent& event) const;

    // The widget the last press reached first, and where and when it came.
    QPointer<QWidget> m_pressed;
    quint64 m_pressTimestamp = 0;
    QPointF m_pressPosition;
    int m_pressButton = 0;
    // The last press was itself a second click: the next starts afresh.
    bool m_pressWasSecond = false;
    // The click now under way is being taken from its widget.
    bool m_swallowing = false;
};
