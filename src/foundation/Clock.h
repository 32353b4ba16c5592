#pragma once
// The one source of local civil time for the date classes. Everything that
// asks for "today" or "now" (GregorianDate, PersianCalendar, QZPersianCal)
// reads it here, so a test can fix the moment and a running app follows the
// device clock.

#include <QDateTime>

#include <functional>

class Clock {
public:
    using Source = std::function<QDateTime()>;

    // The current local date and time.
    static QDateTime now();
    static QDate today() { return now().date(); }

    // A fixed moment, returned until the clock is reset.
    static void setNow(const QDateTime& moment);
    // Any other source (a test may let the moment advance).
    static void setSource(Source source);
    // Back to the device clock.
    static void reset();
};
