// The calendar's event files and its web page. Each calendar (Jalali "j",
// Hijri "i", Gregorian "g") gets one file per month, "e_<letter>_<month>.bin":
// records one after another with no header or count, each the day (int32), the
// title (IO text), the holiday flag (byte), the priority (int32) and the
// special flag (byte; a record kept for a day the app computes itself), in
// ascending day order. Readable source (data/calendar/events.json):
//   {"jalali": [{"month": 1, "day": 1, "title": "...", "holiday": true,
//                "priority": 2, "special": false}, ...], "hijri": [...], "gregorian": [...]}
//
// The page "mycalendar.htm" is data/calendar/mycalendar.htm with the Jalali
// calendar's official holidays written in place of "<!--official-holidays-->".
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

struct CalendarEvent {
    int month = 0;
    int day = 0;
    QString title;
    bool holiday = false;
    int priority = 0;
    bool special = false;
};

// One record as the event files store it.
QByteArray buildEventRecord(const CalendarEvent& event);
// The records of one month file, in ascending day order (equal days keep their order).
QByteArray buildEventMonthFile(QList<CalendarEvent> events);
// The events of one calendar's list in the source; throws std::runtime_error for a
// record without a month of 1..12, a day of 1..31 or a title.
QList<CalendarEvent> readCalendarEvents(const QJsonObject& source, const QString& calendar);
// Writes the 36 month files.
void generateCalendarEvents(const QJsonObject& source, const QString& outDir);

// The page with the holiday list filled in; every title is HTML-escaped.
QString buildCalendarPage(const QString& page, const QJsonObject& source);
void generateCalendarPage(const QString& dataDir, const QString& outDir);
