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
    // How long a screen that shows the day waits before it looks at the date
    // again: until just past the coming midnight (a timer may wake a little
    // early), and never more than a minute, so that a clock set anew is seen.
    static int msecsToNextDayCheck();

    // A fixed moment, returned until the clock is reset.
    static void setNow(const QDateTime& moment);
    // Any other source (a test may let the moment advance).
    static void setSource(Source source);
    // Back to the device clock.
    static void reset();
};
