// A small alert box: title, message, an optional accessory (spinner or progress
// bar), a cancel button (index 0) and further buttons (1, 2, ...). show() puts it
// on screen and returns at once; a tap reaches the delegate and the onButton
// callback later, and then the alert closes. Nothing here runs a nested loop.
//
// As on the phone, the box is drawn inside the app's window, over a dimmed
// screen that takes every touch while it is up, in the app's font and colours.
// The box grows with its title and message up to the window's height; a text
// longer than that scrolls between the top of the box and its buttons. One
// box is seen at a time: one shown over another hides it until it goes.
// An alert shown before the window is (a broken shipped file found during the
// launch) waits in it and appears with it. Only where the process has no
// window at all does the box stand alone.
//
// An alert the resident did not bring up (setUnbidden) may come while they
// are tapping or typing, the finger or the key already on its way: until it
// has stood in sight for the double-click interval, counted from when it is
// first drawn, it takes no tap and no key (nor do its buttons), and that
// input reaches what the resident was aiming at. It comes into sight again,
// and waits again, when a box above it goes. Nor does it take the keyboard
// by itself, once it has waited either: the keys go on to the field the
// resident is typing in, Return, Space and Escape among them, or to nobody
// where no field has the keyboard, until the resident turns to the alert by
// a click on it or by Tab; then its keys are any alert's. A widget under
// the dimmed screen that is no field (a picker wheel) has the keyboard no
// more once the alert has waited, so that no key reaches what the resident
// cannot see. Only where the keyboard was the alerts' already (the resident
// had turned to an alert that a box shown over it hid, or that went from
// over it) does a message take it once it has waited; a wait or progress
// box (setStandsForWork) takes it only when the resident turns to it.
//
// No alert's button takes the repeats of a key held down since before the
// alert had the keyboard. An alert that goes, dismissed or deleted, with the
// keyboard hands it to the message it uncovers. The last alert to go gives
// the keyboard back, when it had it or nobody has it, to the widget the
// alerts came over or took it from (or the field the resident typed on in
// meanwhile, which may have let it go at Return), where that still stands in
// sight, as the resident left it: a field's text is not selected, and the
// next key adds to it.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class AlertViewDelegate;
class KeyHeldFromElsewhere;
class PlainTextButton;
class QLabel;
class QPushButton;
class QTimer;
class QVBoxLayout;
class UIScrollView;

class AlertView : public QDialog {
    Q_OBJECT
public:
    AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate,
              const QString& cancelButtonTitle, const QStringList& otherButtonTitles = {});
    ~AlertView() override;

    QString title() const;
    QString message() const;
    int numberOfButtons() const { return int(m_buttons.size()); }
    QString buttonTitleAtIndex(int index) const;
    // Test access: the push button of an index, or null.
    QPushButton* buttonAtIndex(int index) const;

    AlertViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(AlertViewDelegate* delegate) { m_delegate = delegate; }
    // Called after the delegate when a button is tapped.
    void setOnButton(std::function<void(int)> onButton) { m_onButton = std::move(onButton); }

    // The widget shown between the message and the buttons; the alert owns it.
    void setAccessoryView(QWidget* view);
    QWidget* accessoryView() const { return m_accessory; }

    // A one-shot alert deletes itself once it has been dismissed.
    void setDeleteOnDismiss(bool on) { m_deleteOnDismiss = on; }

    // An alert answers the resident when it comes while a tap or a key of
    // theirs is being answered. Every other alert comes at a moment of its
    // own, while the resident may be tapping and typing on: the wait and
    // progress boxes (a second after the tap, or once an answer starts), the
    // message that ends work waited on under them (a failed request's, what
    // the answer's handler says), the catalogue's notice, the group an
    // install's groups refresh did not bring, another copy found holding the
    // Documents folder, what a service says when a timer or a sound reaches
    // it. Such an alert is unbidden: the input made before it could be seen
    // is not its own, nor is the keyboard (above).
    // ZeltoUtils::answersTheResident tells which the moment is. Set before it
    // is shown.
    void setUnbidden(bool on) { m_unbidden = on; }
    // A wait or progress box stands for work the resident waits on, and its
    // cancel button ends that work: besides being unbidden, it never takes
    // the keyboard by itself, not even from an alert it covers or uncovers.
    // A click on it, or Tab, turns the resident to it. Set before it is shown.
    void setStandsForWork(bool on) { m_standsForWork = on; }

    // Puts the alert on screen; returns at once.
    void showAlert();
    // Closes the alert as if the button had been tapped, without telling the
    // delegate (the platform's programmatic dismissal).
    void dismissWithClickedButtonIndex(int buttonIndex, bool animated);

    // The box itself (title, message, accessory, buttons), as placed in the window.
    QWidget* box() const { return m_box; }
    // The view that holds the title and the message, and scrolls them when they outgrow the window.
    UIScrollView* textView() const { return m_textView; }

    // Every alert on screen now, oldest first (tests look alerts up here).
    static QList<AlertView*> visibleAlerts();
    // Whether the widget is an alert or a part of one (its box, a button).
    static bool isInAlert(const QWidget* widget);

    // Forgets a receiver that is going away.
    static void forgetDelegate(AlertViewDelegate* delegate);

signals:
    void buttonClicked(int buttonIndex);
    void dismissed(int buttonIndex);

protected:
    // While an unbidden alert waits for the resident to turn to it: a click
    // on it, or Tab where the keyboard is (in the field that has it, or at
    // the window when nobody has it), turns them.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Escape is the cancel button, where the alert has one; a phone's alert
    // cannot be sent away otherwise.
    void reject() override;

private:
    // The window the alert is drawn in: the app's window, else the active or
    // first shown top-level widget; null when the process has none.
    static QWidget* hostWindow();
    // Lays the title and the message out one under the other; their height.
    int layOutTexts();
    // The tallest the box may be: the window's height (the screen's when it stands alone) less a margin.
    int tallestBox() const;
    void placeBox();
    // Draws the box of the alert on top of the host's others, and of no
    // other; that alert, or null when none is up.
    static AlertView* showTopmostBoxOnly(QWidget* host);
    void tapped(int buttonIndex);
    void finishDismiss(int buttonIndex);
    // Hides the alert and gives the screen, and the keyboard when it had it,
    // to what it uncovers.
    void leaveTheScreen();
    // An unbidden alert come into sight lets taps and keys through to the
    // screen beneath until it has stood there a while (setUnbidden).
    void comeIntoSight();
    void takeInput(bool take);
    void takeKeyboard(Qt::FocusReason reason);
    // Where the keyboard goes when this alert goes and uncovers `next`
    // (null when it was the last).
    static void passKeyboardTo(AlertView* next, bool hadKeyboard);

    QWidget* m_box { nullptr };
    QString m_title;
    UIScrollView* m_textView { nullptr };
    QLabel* m_titleLabel { nullptr };
    QLabel* m_messageLabel { nullptr };
    QVBoxLayout* m_layout { nullptr };
    QWidget* m_accessory { nullptr };
    QList<PlainTextButton*> m_buttons;
    AlertViewDelegate* m_delegate { nullptr };
    std::function<void(int)> m_onButton;
    bool m_hasCancel { false };
    bool m_deleteOnDismiss { false };
    // Up, but under a box shown after it.
    bool m_covered { false };
    bool m_unbidden { false };
    bool m_standsForWork { false };
    // The time an unbidden alert stands in sight before it takes taps; runs
    // from when it comes into sight, and again from when it is first drawn.
    QTimer* m_sightTimer { nullptr };
    bool m_drawnInSight { false };
    // Taps and keys reach it (an unbidden alert's do once it has waited).
    bool m_takesInput { true };
    KeyHeldFromElsewhere* m_keyGuard { nullptr };
};
