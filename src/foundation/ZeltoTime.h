#pragma once
// An hour, minute and second of the day, as the forms and prayer times hold
// them. No range is checked.

#include <QString>

class ZeltoTime {
public:
    // 08:00:00, the time a new time box shows.
    ZeltoTime() = default;
    ZeltoTime(int hour, int minute) : m_hour(hour), m_minute(minute) {}
    ZeltoTime(int hour, int minute, int second) : m_hour(hour), m_minute(minute), m_second(second) {}
    // A copy of another time; no time at all gives 08:00:00.
    explicit ZeltoTime(const ZeltoTime* other);

    // Keeps nothing of the text: every field becomes 0. Nothing calls it.
    void initWithStrTime(const QString& text);

    int hour() const { return m_hour; }
    int minute() const { return m_minute; }
    int second() const { return m_second; }
    void setHour(int hour) { m_hour = hour; }
    void setMinute(int minute) { m_minute = minute; }
    void setSecond(int second) { m_second = second; }

    // "08:05": the seconds are never shown.
    QString description() const;
    // Seconds between the two times, the seconds themselves ignored.
    double minusInSeconds(const ZeltoTime& other) const;
    // -1, 0 or 1 by hour, then minute, then second.
    int compareTo(const ZeltoTime& other) const;

    QString toStringWithSeconds() const { return QString(""); }
    // These give no usable text; nothing calls them.
    QString toStringCompact() const { return {}; }
    QString hourTwoDigits() const { return {}; }
    QString minuteTwoDigits() const { return {}; }

    bool operator==(const ZeltoTime& other) const = default;

private:
    int m_hour = 8;
    int m_minute = 0;
    int m_second = 0;
};
