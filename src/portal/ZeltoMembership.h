// The SMS sign-up screen. It tells the user how to sign up, offers the
// sign-up message in the text-message composer, and takes the reply the
// user pastes: the reply's last comma-separated part is the user's mobile
// number, stored in the store's settings table and in the settings record.
// A reply whose last part is no mobile number signs nobody up: the screen
// says so and stays.
//
// The home screen lays it over itself at launch while the user has not signed
// up, and "webServiceCall" lays it over the page host for a signed-out user.
// It is a view laid over another, never a presented screen: it leaves by
// removing its view. The same class composes the message of "SMSSend".
#pragma once

#include "platform/MessageComposeViewController.h"
#include "portal/PortalViewController.h"

#include <QPointer>
#include <QString>

class ScrollingTextView;
class TextField;
class UIButton;
class UITextView;

class ZeltoMembership : public PortalViewController, public MessageComposeViewControllerDelegate {
    Q_OBJECT
public:
    static inline const QString kNibName { QStringLiteral("Membership") };

    explicit ZeltoMembership(const QString& nibName = kNibName, QObject* parent = nullptr);
    ~ZeltoMembership() override;

    // YES once the user signed up or left the screen in this process; a home
    // screen made later then does not lay the screen over itself again.
    static bool isFromMembership() { return s_isMembership; }
    static void resetForTesting() { s_isMembership = false; }

    // What "SMSSend" sends with an empty message, and where.
    static QString fallbackMessage();
    static QString fallbackNumber();

    // The composer's body: the message, ":" and the device name.
    static QString messageBody(const QString& message);
    // "iPad" on a tablet, else "iPhone".
    static QString deviceName();
    // The mobile number in a pasted reply: its last comma-separated part, in
    // Western digits without the blanks around it; empty when that part is no
    // mobile number.
    static QString mobileNumberFromReply(const QString& reply);
    // The instructions as the screen shows them.
    static QString instructionsText();

    // The interface's buttons.
    void sendSMS(UIButton* sender = nullptr);
    void setField(UIButton* sender = nullptr);
    void prevPage(UIButton* sender = nullptr);
    // A touch on the screen takes the keyboard away.
    void touchesBegan();

    // "SMSSend": offers the message to `phoneNumber` from the page host.
    void sendMessage(const QString& message, const QString& phoneNumber);
    // A screen that is never shown does the composing and goes with the composer.
    static void composeForCommand(const QString& message, const QString& phoneNumber);

    void messageComposeViewControllerDidFinishWithResult(MessageComposeViewController* controller,
        MessageComposeResult result) override;

    // Builds a new home screen and presents it over this screen.
    void showPortal();

    bool shouldAutorotateToInterfaceOrientation(DeviceOrientation orientation) override;

    // Outlets.
    TextField* text() const { return m_text; }
    ScrollingTextView* message() const { return m_message; }
    UIButton* sendButton() const { return m_sendButton; }
    UIButton* confirmButton() const { return m_confirmButton; }
    UIButton* backButton() const { return m_backButton; }
    // The composer on screen now, if any.
    MessageComposeViewController* composer() const { return m_composer.data(); }

protected:
    void loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void presentComposer(const QString& body, const QString& recipient, QWidget* presenter);
    UIButton* addButton(const QRectF& frame, const QString& caption, void (ZeltoMembership::*action)(UIButton*));
    // Takes the screen off; it goes away once the current event is over.
    void leave();

    TextField* m_text = nullptr;
    ScrollingTextView* m_message = nullptr;
    UIButton* m_sendButton = nullptr;
    UIButton* m_confirmButton = nullptr;
    UIButton* m_backButton = nullptr;
    QPointer<MessageComposeViewController> m_composer;
    bool m_goesWithComposer = false;

    static inline bool s_isMembership = false;
};
