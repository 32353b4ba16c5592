// The second click of a double click belongs to what its first click pressed.
// When the first click opens another screen (a group button, a list row, a
// toolbar button, an alert's button), the second lands on whatever the new
// screen has at that spot, a button the user never saw; there it must not act.
// Nor may a third or fourth click that follows as quickly.
//
// One filter on the application sees each of the user's clicks before its
// widget does. Clicks make a chain as long as each press comes within the
// double-click time and distance of the press before it (the double click Qt
// makes of a second press, which a widget gets in place of that press, always
// continues it). A click of the chain that reaches another widget than the
// chain's first press did is taken from its widget, press or double click,
// moves and release. Clicks that keep to the first press's widget pass, so a
// view that wants double clicks (the map) still has them, and a tap further
// apart in time or place from the press before starts a new chain.
//
// A chain whose click began work the user waits on (a request sent, its box
// armed: TapHold) has said what it meant: its later clicks are taken
// wherever they land. The hold takes them while the work runs; once it has
// ended, an answer quicker than the hand would let them reach the button
// again, which stays where it was, and send the request a second time.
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
    bool doubleClicked(QWidget* widget, const QMouseEvent& event);
    bool startClick(QWidget* widget, const QMouseEvent& event, bool chained);
    bool released(const QMouseEvent& event);
    bool continuesChain(const QMouseEvent& event) const;

    // The widget the chain's first press reached first.
    QPointer<QWidget> m_chainStart;
    // The count of holds set (TapHold) when the chain began.
    quint64 m_holdsAtChainStart = 0;
    // Where and when the last press came, and with which button.
    quint64 m_pressTimestamp = 0;
    QPointF m_pressPosition;
    int m_pressButton = 0;
    // The click now under way is being taken from its widget.
    bool m_swallowing = false;
};
