#pragma once
// One event placed on a day of the month calendar screen: the day's first
// moment, the event's title, and whether it makes the day a holiday.

#include <QDateTime>
#include <QString>

#include <cstdint>

class Holiday {
public:
    static constexpr uint32_t kHoliday = 1;
    static constexpr uint32_t kEvent = 2;

    Holiday(const QString& name, uint32_t type, const QDateTime& date) : m_date(date), m_name(name), m_type(type) {}
    static Holiday holidayNamed(const QString& name, uint32_t type, const QDateTime& date) { return Holiday(name, type, date); }

    const QDateTime& date() const { return m_date; }
    const QString& name() const { return m_name; }
    uint32_t type() const { return m_type; }

private:
    QDateTime m_date;
    QString m_name;
    uint32_t m_type = kEvent;
};
