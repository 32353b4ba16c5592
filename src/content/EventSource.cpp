#include "content/EventSource.h"

#include "foundation/DataScanException.h"
#include "foundation/calIO.h"
#include "platform/PlatformPaths.h"

#include <QFile>

#include <algorithm>

namespace {

// The bytes of a shipped file; empty when there is none. A month's query
// reads five of these small files, so the read asks the system for no more
// than opening and reading (the name is one of our own, a plain file name).
QByteArray resourceBytes(const QString& name)
{
    const QString& folder = PlatformPaths::instance().resourcesDir();
    if (folder.isEmpty())
        return {};
    QFile file(folder + QLatin1Char('/') + name + QStringLiteral(".bin"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    QByteArray bytes;
    char chunk[4096];
    for (;;) {
        const qint64 read = file.read(chunk, sizeof chunk);
        if (read <= 0)
            break;
        bytes.append(chunk, read);
    }
    return bytes;
}

} // namespace

EventSource::EventSource(QChar sourceType, int bufferCount)
    : m_sourceType(sourceType)
    , m_bufferCount(std::max(1, bufferCount))
{
}

QString EventSource::resourceName(QChar sourceType, int month)
{
    return QStringLiteral("e_") + sourceType + QLatin1Char('_') + QString::number(month);
}

QList<EventItem> EventSource::readMonthEvents(const QByteArray& bytes, int month)
{
    QList<EventItem> events;
    calIO::IOCon(bytes);
    // The data has no count: it ends after the last record. Data that ends
    // inside a record is a damaged file, and what stands before the cut is not
    // the month: its later holidays would be missing without a sign. Such a
    // month has no events, as a missing file has none.
    try {
        while (!calIO::sharedReader().atEnd()) {
            const int day = calIO::readInt();
            const QString title = calIO::readString();
            const bool isHoliday = calIO::readBoolean();
            const int priority = calIO::readInt();
            const bool special = calIO::readByte1() != 0;
            if (!special)
                events.append(EventItem(day, month, title, isHoliday, priority, false));
        }
    } catch (const DataScanException&) {
        return {};
    }
    return events;
}

void EventSource::fillMonthEvents(int month, int bufferIndex)
{
    QList<EventItem> events = readMonthEvents(resourceBytes(resourceName(m_sourceType, month)), month);
    if (bufferIndex < m_buffers.size()) {
        m_buffers[bufferIndex] = std::move(events);
        m_monthNumbers[bufferIndex] = month;
        return;
    }
    m_buffers.append(std::move(events));
    m_monthNumbers.append(month);
}

const QList<EventItem>& EventSource::getBufferEvents(int month)
{
    const qsizetype kept = m_monthNumbers.indexOf(month);
    if (kept >= 0)
        return m_buffers[kept];
    if (m_buffers.size() < m_bufferCount) {
        fillMonthEvents(month, int(m_buffers.size()));
        return m_buffers.last();
    }
    // Full: the oldest month goes, the others move down, the new one comes last.
    m_buffers.removeFirst();
    m_monthNumbers.removeFirst();
    fillMonthEvents(month, m_bufferCount - 1);
    return m_buffers.last();
}

QList<EventItem> EventSource::getEvents(const Date& date)
{
    if (date.month() != m_currentMonth) {
        m_currentEvents = getBufferEvents(date.month());
        m_currentMonth = date.month();
        m_currentDayItem = 0;
    }
    // The list is in day order: the cursor stands after the days already asked
    // for, unless this day is not later than the one before it.
    qsizetype index = m_currentDayItem;
    if (index > 0 && m_currentEvents[index - 1].day() >= date.day())
        index = 0;
    QList<EventItem> found;
    for (; index < m_currentEvents.size(); ++index) {
        const EventItem& event = m_currentEvents[index];
        if (event.day() > date.day())
            break;
        if (event.day() == date.day())
            found.append(event);
    }
    m_currentDayItem = index;
    return found;
}
