#pragma once
// One calendar event: a day of one of the three calendars (or a computed
// special day, which has no day or month of its own), its title, whether it
// makes its day an official holiday, and its display rank. Month queries also
// give it its offset from the first day of the Jalali month they were asked for.

#include <QString>

class EventItem {
public:
    EventItem() = default;
    EventItem(int day, int month, const QString& eventTitle, bool isHoliday, int priority, bool special)
        : m_day(day), m_priority(priority), m_eventTitle(eventTitle), m_isHoliday(isHoliday), m_special(special),
          m_month(month)
    {
    }
    // A computed day has no month in any calendar.
    EventItem(int day, const QString& eventTitle, bool isHoliday, int priority, bool special)
        : EventItem(day, -1, eventTitle, isHoliday, priority, special)
    {
    }

    int day() const { return m_day; }
    int priority() const { return m_priority; }
    const QString& eventTitle() const { return m_eventTitle; }
    bool isHoliday() const { return m_isHoliday; }
    bool special() const { return m_special; }
    int month() const { return m_month; }
    // Days from the first day of the Jalali month of the last month query; 0 before one.
    int diff() const { return m_diff; }
    void setDiff(int diff) { m_diff = diff; }

    bool operator==(const EventItem& other) const = default;

private:
    int m_day = -1;
    int m_priority = 0;
    QString m_eventTitle;
    bool m_isHoliday = false;
    bool m_special = false;
    int m_month = -1;
    int m_diff = 0;
};
