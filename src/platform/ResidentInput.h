// Whether the app is answering the resident's own input now. An alert that
// comes while a tap or a key of theirs is being answered is that answer; one
// that comes later, when a timer fires or the network answers, comes at a
// moment of its own (AlertView::setUnbidden).
//
// One filter on the application marks each press, double click, release and
// key of the resident's, as the window system brings it, once the filters that
// may take it (TapHold, DoubleClickGuard) have let it through. The mark lasts
// until the loop has handled that input and everything it ran at once: a note
// posted ahead of every event already waiting in the loop's queue ends it.
// What the input's work leaves for later (a posted call, a timer, a request's
// answer) runs after the note, unmarked.
#pragma once

#include <QObject>

class ResidentInput : public QObject {
    Q_OBJECT
public:
    // Installs the filter on the application once, to be heard after the
    // filters that may take the input; safe to call again.
    static void install();
    static bool beingAnswered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    ResidentInput() = default;
};
