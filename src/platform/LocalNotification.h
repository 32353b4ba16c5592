// The platform's local notification, on a desktop: a notice sent to the
// desktop's notification server (org.freedesktop.Notifications) over the
// session bus, a set time after it was scheduled. A notice that cannot reach
// the desktop (no bus at all, no notification server on it, a refused call)
// is reported undelivered, and the caller shows it another way.
//
// Nothing here waits: the timer and the call's answer arrive on the main loop.
// The body goes as plain text (the desktop notification protocol lets servers read markup, so
// "<" and "&" are escaped). Opening a notice does nothing.
#pragma once

#include <QString>

#include <functional>

class QDBusConnection;

class LocalNotification {
public:
    static inline const QString kService = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

    // Whether a bus is there to carry notices.
    static bool isAvailable();
    // Sends title and body after `delayMs`; `undelivered` runs later, from the
    // main loop, when the desktop did not take the notice.
    static void schedule(const QString& title, const QString& body, int delayMs, std::function<void()> undelivered);
    // Drops every notice whose time has not come yet or whose desktop has not
    // answered yet: it is not sent, and not reported undelivered.
    static void cancelScheduled();

    // Where notices go: the session bus (the default), the bus at an address
    // (a private bus of the tests), or nowhere (every notice undelivered).
    static void useSessionBus();
    static void useBus(const QString& address);
    static void useNoBus();

private:
    static QDBusConnection connection();
    static void send(const QString& title, const QString& body, const std::function<void()>& undelivered);
};
