// The update notice of the launch check. On a desktop that takes
// notifications it is a desktop notification, sent 2 seconds after it was
// scheduled; opening it does nothing. Without one (no session bus, or the
// desktop refused it) it is an alert in the app's window, whose "تایید" opens
// the catalogue screen with the new and updated services. That alert waits
// while the wait or progress box stands, and shows once it has gone; what it
// says then is asked for again, since the user may have installed under the
// box what it was to announce.
//
// The texts go out with the Persian yeh and kaf: a desktop draws the Arabic
// letters as they are.
#pragma once

#include <QString>

#include <functional>

class ZeltoNotificationManager {
public:
    static inline const QString kTitle = QStringLiteral("به‌روزرسانی");
    static inline const QString kCancelButton = QStringLiteral("انصراف");
    static inline const QString kOkButton = QStringLiteral("تایید");
    static constexpr int kFireDelayMs = 2000;

    // The notice's text as it stands when asked; empty when there is nothing
    // left to announce.
    using TextNow = std::function<QString()>;

    // Announces `text`; an alert that had to wait for the boxes says
    // `textOnceWaited` instead, or nothing when that is empty.
    static void createUpdateNotification(const QString& text, TextNow textOnceWaited = {});
    // The alert's answer: "تایید" (index 1) presents the catalogue screen.
    static void alertViewClickedButtonAtIndex(int buttonIndex);
    static void showNewServices();

private:
    static void showAlert(const QString& text, const TextNow& textOnceWaited);
    static void presentAlert(const QString& text);
};
