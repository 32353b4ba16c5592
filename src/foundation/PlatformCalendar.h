#pragma once
// The platform calendar object that the month calendar and the date commands
// compute with: the Persian (solar) or the Gregorian calendar over platform
// moments (QDateTime) in the device's time zone. The Persian calendar rests
// on the conversions of DateUtils, so the month grid, the events and the
// dates written elsewhere never disagree about a day.
//
// Weekdays are numbered as the platform numbers them: 1 Sunday ... 7 Saturday.

#include "foundation/Date.h"

#include <QDate>
#include <QDateTime>

class PlatformCalendar {
public:
    enum class Identifier { Gregorian, Persian };

    struct Components {
        int year = 0;
        int month = 0;
        int day = 0;
        int weekday = 0;
        int hour = 0;
        int minute = 0;
        int second = 0;
    };

    explicit PlatformCalendar(Identifier identifier = Identifier::Gregorian) : m_identifier(identifier) {}

    Identifier identifier() const { return m_identifier; }

    Components components(const QDateTime& moment) const;
    // The year, month and day of the moment's local day in this calendar.
    Date dateOf(const QDateTime& moment) const;
    int weekday(const QDateTime& moment) const;

    // The local moment of that day and time. Months outside 1..12 carry into
    // the year and days outside the month into the next or previous months.
    QDateTime dateFromComponents(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) const;
    // Years, then months (the day kept, or the month's last day when it is
    // shorter), then days; the time of day is kept.
    QDateTime dateByAdding(const QDateTime& moment, int years, int months, int days) const;

    int numberOfDaysInMonth(const QDateTime& moment) const;
    int daysInMonth(int year, int month) const;
    // Day of the year, 1 for the first day.
    int dayOfYear(const QDateTime& moment) const;

    static QDateTime startOfDay(const QDateTime& moment);
    // 23:59:59 of the moment's day.
    static QDateTime endOfDay(const QDateTime& moment);

private:
    // The Gregorian day of year/month/day in this calendar, lenient as above.
    QDate dayOf(int year, int month, int day) const;

    Identifier m_identifier = Identifier::Gregorian;
};
