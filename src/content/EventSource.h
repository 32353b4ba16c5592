#pragma once
// The event files of one calendar ("e_" + letter + "_" + month, type "bin"),
// read on demand and kept for the few months a query needs. A file is a run of
// records (day, title, holiday flag, priority, special flag) with no header and
// no count: the data just ends. Records kept for computed days are dropped on
// reading. A missing file is an empty month, and so is a damaged one, whose
// data ends inside a record.
//
// Day lookups walk the month's list with a cursor, so consecutive days of one
// month are answered without rescanning it.

#include "content/EventItem.h"
#include "foundation/Date.h"

#include <QByteArray>
#include <QChar>
#include <QList>

class EventSource {
public:
    // `sourceType` is the calendar letter: 'j' Jalali, 'i' Hijri, 'g' Gregorian.
    EventSource(QChar sourceType, int bufferCount);

    // The month list of the date's month.
    const QList<EventItem>& getEventsOfMonth(const Date& date) { return getBufferEvents(date.month()); }
    // The events of the date's month whose day is the date's day, in file order.
    QList<EventItem> getEvents(const Date& date);
    // The month list, read from its file when it is not kept.
    const QList<EventItem>& getBufferEvents(int month);
    // Reads one month file into position `bufferIndex` of the kept months.
    void fillMonthEvents(int month, int bufferIndex);

    // The records of one month file's bytes, those kept for computed days left
    // out; none when the data ends inside a record.
    static QList<EventItem> readMonthEvents(const QByteArray& bytes, int month);
    // "e_j_1" and the like.
    static QString resourceName(QChar sourceType, int month);

    QChar sourceType() const { return m_sourceType; }
    int bufferCount() const { return m_bufferCount; }
    // The month numbers of the kept months, oldest first.
    const QList<int>& monthNumbers() const { return m_monthNumbers; }

private:
    QChar m_sourceType;
    int m_bufferCount = 1;
    QList<QList<EventItem>> m_buffers;
    QList<int> m_monthNumbers;
    int m_currentMonth = -1;
    qsizetype m_currentDayItem = 0;
    QList<EventItem> m_currentEvents;
};
