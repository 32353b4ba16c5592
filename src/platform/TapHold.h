// While the user waits on a request, the page takes no further tap. The wait
// or progress box takes every touch once it is up, but it comes only after its
// delay (a second on the portal's usual program type), and until then a second
// or third click of a double or triple click on the button that sent the
// request would reach that button and send it again; so would Return or Space
// on it.
//
// One filter on the application takes the user's own presses, double clicks
// and key presses from any widget outside an alert (an AlertView: the box
// itself, with its cancel button, and an error alert stay usable) while the
// layer that owns the boxes says the page is held; and with them every
// shortcut, whatever its origin: a key that the window's shortcuts would
// turn into a press of a widget outside an alert presses nothing.
// What it takes stays taken to the end: the moves and the release of a press
// it took, the release of a key it took; what it let through stays let
// through, so no widget is left with a press and no release. Nothing is held
// before a hold is registered.
#pragma once

#include <QObject>
#include <QSet>

#include <functional>

class QKeyEvent;
class QMouseEvent;
class QWidget;

class TapHold : public QObject {
    Q_OBJECT
public:
    // Installs the filter on the application once, heard before the drag
    // scroller; safe to call again. The double-click guard goes in after it,
    // to be heard first: a click taken here still counts in a quick run of
    // clicks, so a later click of the run cannot reach a screen the answer
    // brought.
    static void install();
    // Whether the page is held now; asked at each of the user's presses.
    // An empty function holds nothing. The layer that owns the boxes sets it
    // each time it arms one, that is each time work the user waits on begins.
    static void setHold(std::function<bool()> held);
    // How many times a hold has been set so far. The double-click guard
    // compares it across a quick run of clicks: when it has grown, a click of
    // the run began work the user waits on.
    static quint64 holdsSet();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TapHold() = default;
    bool pressed(QWidget* widget, const QMouseEvent& event);
    bool released(const QMouseEvent& event);
    bool moved(const QMouseEvent& event) const;
    bool keyPressed(QWidget* widget, const QKeyEvent& event);
    bool keyReleased(const QKeyEvent& event);
    // A shortcut's event at its owner.
    static bool shortcut(QObject* owner, QEvent* event);
    // Whether a tap on the widget is to be taken now.
    static bool holds(QWidget* widget);

    // The buttons and keys whose press was taken, until their release.
    Qt::MouseButtons m_takenButtons;
    QSet<int> m_takenKeys;
};
