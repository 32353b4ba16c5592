// The system's text-message composer. A desktop has no SMS modem, so the
// composer shows the recipient and the body and lets the user send that
// message from a phone: "sent" reports that the user did, "cancel" that the
// user did not. present() puts it on screen and returns at once; the user's
// answer reaches the delegate later as the composer's result. Like the phone's
// composer it is a sheet drawn inside the app's window, over the whole screen,
// in the app's font and colours; only a process without a window shows it on
// its own.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/MessageComposeViewControllerDelegate.h"

class QLabel;
class QPushButton;

class MessageComposeViewController : public QDialog {
    Q_OBJECT
public:
    explicit MessageComposeViewController(QWidget* parent = nullptr);
    ~MessageComposeViewController() override;

    // Whether the device can hand a text message on at all.
    static bool canSendText() { return s_canSendText; }
    static void setCanSendText(bool can) { s_canSendText = can; }

    QString body() const { return m_body; }
    void setBody(const QString& body);
    QStringList recipients() const { return m_recipients; }
    void setRecipients(const QStringList& recipients);

    // Not owned; forgotten when it goes away first.
    MessageComposeViewControllerDelegate* messageComposeDelegate() const { return m_delegate; }
    void setMessageComposeDelegate(MessageComposeViewControllerDelegate* delegate) { m_delegate = delegate; }

    // Shows the composer over the presenter's window (the app's window when
    // there is no presenter); returns at once.
    void presentOver(QWidget* presenter, bool animated);
    // Takes the composer off the screen; it deletes itself afterwards.
    void dismiss(bool animated);

    // The user's answers, as a tap on the composer's buttons gives them.
    void finishWithResult(MessageComposeResult result);
    QPushButton* sentButton() const { return m_sentButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

    // Every composer on screen now, oldest first.
    static QList<MessageComposeViewController*> visibleComposers();
    static void forgetDelegate(MessageComposeViewControllerDelegate* delegate);

protected:
    // Escape or the window's close button is the user's cancel.
    void reject() override { finishWithResult(MessageComposeResult::Cancelled); }
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshTexts();
    void placeSheet();

    QString m_body;
    QStringList m_recipients;
    MessageComposeViewControllerDelegate* m_delegate = nullptr;
    QWidget* m_sheet = nullptr;
    QLabel* m_recipientLabel = nullptr;
    QLabel* m_bodyLabel = nullptr;
    QPushButton* m_sentButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    bool m_finished = false;

    static inline bool s_canSendText = true;
};
