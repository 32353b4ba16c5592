#include "CalendarEventsGenerator.h"

#include "BinaryWriter.h"
#include "JsonSource.h"

#include <QFile>
#include <QJsonArray>

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace {

struct Calendar {
    const char* key;
    char letter;
};
const Calendar kCalendars[] = { { "jalali", 'j' }, { "hijri", 'i' }, { "gregorian", 'g' } };

const char* const kJalaliMonths[] = { "فروردین", "اردیبهشت", "خرداد", "تیر", "مرداد", "شهریور", "مهر", "آبان", "آذر",
    "دی", "بهمن", "اسفند" };

const QString kHolidayMarker = QStringLiteral("<!--official-holidays-->");

QString persianDigits(int value)
{
    QString text = QString::number(value);
    for (QChar& c : text)
        c = QChar(0x06F0 + (c.unicode() - u'0'));
    return text;
}

} // namespace

QByteArray buildEventRecord(const CalendarEvent& event)
{
    BinaryWriter writer;
    writer.writeInt(event.day);
    writer.writeIOString(event.title);
    writer.writeBool(event.holiday);
    writer.writeInt(event.priority);
    writer.writeByte(event.special ? 1 : 0);
    return writer.bytes();
}

QByteArray buildEventMonthFile(QList<CalendarEvent> events)
{
    std::stable_sort(events.begin(), events.end(),
        [](const CalendarEvent& a, const CalendarEvent& b) { return a.day < b.day; });
    QByteArray bytes;
    for (const CalendarEvent& event : events)
        bytes += buildEventRecord(event);
    return bytes;
}

QList<CalendarEvent> readCalendarEvents(const QJsonObject& source, const QString& calendar)
{
    QList<CalendarEvent> events;
    const QJsonArray list = source.value(calendar).toArray();
    for (const QJsonValue& value : list) {
        const QJsonObject record = value.toObject();
        CalendarEvent event;
        event.month = record.value("month").toInt();
        event.day = record.value("day").toInt();
        event.title = record.value("title").toString();
        event.holiday = record.value("holiday").toBool();
        event.priority = record.value("priority").toInt();
        event.special = record.value("special").toBool();
        if (event.month < 1 || event.month > 12 || event.day < 1 || event.day > 31 || event.title.isEmpty()) {
            throw std::runtime_error(("events." + calendar + ": a record needs a month 1..12, a day 1..31 and a title")
                                         .toStdString());
        }
        events.append(event);
    }
    return events;
}

void generateCalendarEvents(const QJsonObject& source, const QString& outDir)
{
    for (const Calendar& calendar : kCalendars) {
        const QList<CalendarEvent> events = readCalendarEvents(source, QString::fromLatin1(calendar.key));
        for (int month = 1; month <= 12; ++month) {
            QList<CalendarEvent> ofMonth;
            std::copy_if(events.begin(), events.end(), std::back_inserter(ofMonth),
                [month](const CalendarEvent& event) { return event.month == month; });
            writeFileBytes(QStringLiteral("%1/e_%2_%3.bin").arg(outDir).arg(QLatin1Char(calendar.letter)).arg(month),
                buildEventMonthFile(ofMonth));
        }
    }
}

QString buildCalendarPage(const QString& page, const QJsonObject& source)
{
    QList<CalendarEvent> holidays;
    for (const CalendarEvent& event : readCalendarEvents(source, QStringLiteral("jalali"))) {
        if (event.holiday && !event.special)
            holidays.append(event);
    }
    std::stable_sort(holidays.begin(), holidays.end(), [](const CalendarEvent& a, const CalendarEvent& b) {
        return a.month != b.month ? a.month < b.month : a.day < b.day;
    });
    QString items;
    for (const CalendarEvent& event : holidays) {
        items += QStringLiteral("        <li><span class=\"day\">%1 %2</span><span>%3</span></li>\n")
                     .arg(persianDigits(event.day), QString::fromUtf8(kJalaliMonths[event.month - 1]),
                         event.title.toHtmlEscaped());
    }
    QString filled = page;
    filled.replace(kHolidayMarker + QLatin1Char('\n'), items);
    return filled;
}

void generateCalendarPage(const QString& dataDir, const QString& outDir)
{
    const QString pagePath = dataDir + QStringLiteral("/calendar/mycalendar.htm");
    QFile page(pagePath);
    if (!page.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + pagePath).toStdString());
    const QJsonObject source = readJsonSource(dataDir + QStringLiteral("/calendar/events.json")).object();
    writeFileBytes(outDir + QStringLiteral("/mycalendar.htm"),
        buildCalendarPage(QString::fromUtf8(page.readAll()), source).toUtf8());
}
