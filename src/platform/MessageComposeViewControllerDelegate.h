// The receiver of a text-message composer's outcome. The composer does not
// close itself when a receiver is named: the receiver dismisses it.
#pragma once

class MessageComposeViewController;

enum class MessageComposeResult { Cancelled = 0, Sent = 1, Failed = 2 };

class MessageComposeViewControllerDelegate {
public:
    virtual ~MessageComposeViewControllerDelegate();
    virtual void messageComposeViewControllerDidFinishWithResult(MessageComposeViewController* controller,
        MessageComposeResult result) = 0;

protected:
    MessageComposeViewControllerDelegate() = default;
    MessageComposeViewControllerDelegate(const MessageComposeViewControllerDelegate&) = default;
    MessageComposeViewControllerDelegate& operator=(const MessageComposeViewControllerDelegate&) = default;
};
