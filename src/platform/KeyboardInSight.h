// Where the keyboard may go back to. A widget that had the keyboard before
// something came over it (an alert, a screen that stays in front, another
// page) has it back once that has gone, but only where the resident can see
// it: a field on a page that another page has since covered is nobody's to
// type in, and a key typed there would change a text out of sight. Alerts
// are left out of the question, since they go before the keyboard goes back
// and a page beneath them is still the one the resident is on.
#pragma once

class QWidget;

class KeyboardInSight {
public:
    // Gives the widget the keyboard as the resident left it, where it can
    // take it (shown, enabled, and on top at its centre, alerts left out):
    // a field's text is not selected (given as Tab gives it, a field would
    // select all its text), and the next key adds to it. Elsewhere nothing
    // is done.
    static void giveBack(QWidget* widget);
    // A widget outside the alerts that has the keyboard but no longer takes
    // it in sight (a page has come over it) has it no more, so the keys go
    // to nobody rather than into a text the resident cannot see.
    static void dropWhereCovered();
};
