#pragma once
// The events of the calendar, always asked for by a Jalali date: the events of
// one day from the three calendars' files and the computed special days,
// merged by priority into lines of text (the calendar web page), and the same
// events of a whole Jalali month with each one's day offset in that month (the
// month calendar). A day's Hijri date is the observed one of HalvetIslamicDate,
// its Gregorian date that of DateUtils, so the events sit on the days the rest
// of the app shows.
//
// A manager serves one query: getInstance makes a new one each time, and what
// its sources read goes with it.

#include "content/EventItem.h"
#include "content/EventSource.h"
#include "foundation/Date.h"

#include <QList>
#include <QString>

class EventManager {
public:
    EventManager();

    static EventManager getInstance() { return EventManager(); }

    // "- title\r" for each event of the Jalali date in merged order; "" for none.
    QString getEvents(const Date& date);
    // The events of the Jalali month of `date` (its first day), each with its
    // offset from that day: Jalali events, then day by day the Hijri events and
    // the computed days, then Gregorian events.
    QList<EventItem> getEventsArrayOfMonth(const Date& date);

    // The computed days of one Jalali date, in the order of their rules.
    static QList<EventItem> getSpecialEvents(const Date& date, const Date& gDate, const Date& iDate, int weekday);
    // Ascending priority; equal priorities keep Hijri, computed, Jalali, Gregorian order.
    static QList<EventItem> sortEvents(const QList<EventItem>& jEvents, const QList<EventItem>& iEvents,
        const QList<EventItem>& gEvents, const QList<EventItem>& specialEvents);
    // Before the first element of greater priority, or at the end.
    static void putEvent(QList<EventItem>& list, const EventItem& event);
    // The last Friday of Ramadan.
    static void checkQodsDay(const Date& date, const Date& iDate, QList<EventItem>& result, int weekday);
    // The Thursday among the first six days of Rajab.
    static void checkRaghaebDay(const Date& date, const Date& iDate, QList<EventItem>& result, int weekday);
    // The date layer's leap rule, so that Esfand has the length the grid shows.
    static bool isLeapYear(int year);

    // The Jalali month's length by the same rule.
    static int monthLength(int year, int month);

private:
    EventSource m_jEventSource;
    EventSource m_iEventSource;
    EventSource m_gEventSource;
    QList<EventItem> m_allEvents;
};
