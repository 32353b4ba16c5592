#include "content/EventManager.h"

#include "foundation/DateUtils.h"
#include "foundation/HalvetIslamicDate.h"
#include "foundation/PersianCalendar.h"

#include <QDate>

namespace {

constexpr int kFriday = 6;
constexpr int kThursday = 5;

// The titles of the computed days that name a person: the martyrdom at the end
// of Safar, the deaths at the end of Rabi' al-Thani and of Rajab, and the
// martyrdom at the end of Dhu al-Qa'dah.
const QString kTitleA = QStringLiteral("شهادت امام رضا علیه‌السلام (۲۰۳ هـ ق)");
const QString kTitleB = QStringLiteral("وفات حضرت موسی مبرقع علیه‌السلام");
const QString kTitleC = QStringLiteral("وفات حضرت ام‌البنین سلام‌الله‌علیها (۶۴ هـ ق)");
const QString kTitleD = QStringLiteral("وفات حضرت ام‌کلثوم سلام‌الله‌علیها (۶۱ هـ ق)");
const QString kTitleE = QStringLiteral("شهادت امام محمد تقی علیه‌السلام (۲۲۰ هـ ق)");

EventItem computed(const QString& title, bool isHoliday, int priority)
{
    return EventItem(-1, title, isHoliday, priority, true);
}

bool isLastDayOfHijriMonth(const Date& date, const Date& iDate, int month)
{
    return iDate.month() == month && HalvetIslamicDate::isIslamicLastMonthDay(date, iDate);
}

QDate toQDate(const Date& g)
{
    return QDate(g.year(), g.month(), g.day());
}

} // namespace

EventManager::EventManager()
    : m_jEventSource(QLatin1Char('j'), 1)
    , m_iEventSource(QLatin1Char('i'), 4)
    , m_gEventSource(QLatin1Char('g'), 4)
{
}

bool EventManager::isLeapYear(int year)
{
    return PersianCalendar::isLeapYear(year);
}

int EventManager::monthLength(int year, int month)
{
    if (month <= 6)
        return 31;
    if (month <= 11)
        return 30;
    return isLeapYear(year) ? 30 : 29;
}

QString EventManager::getEvents(const Date& date)
{
    const Date gDate = DateUtils::jalali2Gregorian(date);
    const Date iDate = HalvetIslamicDate::jalaliToIslamic(date);
    const QList<EventItem> jEvents = m_jEventSource.getEvents(date);
    const QList<EventItem> iEvents = m_iEventSource.getEvents(iDate);
    const QList<EventItem> gEvents = m_gEventSource.getEvents(gDate);
    const QList<EventItem> specialEvents = getSpecialEvents(date, gDate, iDate, PersianCalendar::getWeekDay(date));
    QString text = QStringLiteral("");
    for (const EventItem& event : sortEvents(jEvents, iEvents, gEvents, specialEvents))
        text += QStringLiteral("- ") + event.eventTitle() + QChar(u'\r');
    return text;
}

QList<EventItem> EventManager::getSpecialEvents(const Date& date, const Date& gDate, const Date& iDate, int weekday)
{
    HalvetIslamicDate().initial();
    QList<EventItem> result;
    if (date.compareTo(Date(1391, 1, 1)) == 0)
        result.append(computed(QStringLiteral("لحظه سال تحويل 8 و 44 دقيقه و 27 ثانيه"), false, 4));
    if (gDate.month() == 1 && gDate.day() == 1)
        result.append(computed(QStringLiteral("آغاز سال ") + QString::number(gDate.year()) + QStringLiteral(" ميلادي"), false, 4));
    if (iDate.month() == 1 && iDate.day() == 1)
        result.append(computed(QStringLiteral("آغاز سال ") + QString::number(iDate.year()) + QStringLiteral(" هجري قمري"), false, 4));
    if (isLastDayOfHijriMonth(date, iDate, 2)) {
        result.append(computed(kTitleA, true, 1));
        result.append(computed(QStringLiteral("توطئه سران قريش براي كشتن پيامبر صلّي اللّه عليه و آله (1 هـ ق)"), false, 4));
    }
    if (isLastDayOfHijriMonth(date, iDate, 4))
        result.append(computed(kTitleB, false, 6));
    if (isLastDayOfHijriMonth(date, iDate, 7)) {
        result.append(computed(kTitleC, false, 6));
        result.append(computed(kTitleD, false, 6));
    }
    if (isLastDayOfHijriMonth(date, iDate, 11))
        result.append(computed(kTitleE, false, 1));
    checkQodsDay(date, iDate, result, weekday);
    checkRaghaebDay(date, iDate, result, weekday);
    return result;
}

void EventManager::checkQodsDay(const Date& date, const Date& iDate, QList<EventItem>& result, int weekday)
{
    if (iDate.month() != 9 || weekday != kFriday)
        return;
    // The last Friday of Ramadan: a week later it is Shawwal.
    Date weekLater(date);
    weekLater.setDay(weekLater.day() + 7);
    PersianCalendar::correctDate(weekLater);
    if (HalvetIslamicDate::jalaliToIslamic(weekLater).month() == 10)
        result.append(computed(QStringLiteral("روز جهاني قدس"), false, 3));
}

void EventManager::checkRaghaebDay(const Date&, const Date& iDate, QList<EventItem>& result, int weekday)
{
    if (iDate.month() == 7 && weekday == kThursday && iDate.day() <= 6)
        result.append(computed(QStringLiteral("ليلة الرغائب"), false, 4));
}

void EventManager::putEvent(QList<EventItem>& list, const EventItem& event)
{
    for (qsizetype index = 0; index < list.size(); ++index) {
        if (list[index].priority() > event.priority()) {
            list.insert(index, event);
            return;
        }
    }
    list.append(event);
}

QList<EventItem> EventManager::sortEvents(const QList<EventItem>& jEvents, const QList<EventItem>& iEvents,
    const QList<EventItem>& gEvents, const QList<EventItem>& specialEvents)
{
    QList<EventItem> merged;
    for (const QList<EventItem>* list : { &iEvents, &specialEvents, &jEvents, &gEvents }) {
        for (const EventItem& event : *list)
            putEvent(merged, event);
    }
    return merged;
}

QList<EventItem> EventManager::getEventsArrayOfMonth(const Date& date)
{
    const Date first(date.year(), date.month(), 1);
    const int length = monthLength(first.year(), first.month());
    const Date last(first.year(), first.month(), length);
    const Date iFirst = HalvetIslamicDate::jalaliToIslamic(first);
    const Date gFirst = DateUtils::jalali2Gregorian(first);
    const Date gLast = DateUtils::jalali2Gregorian(last);

    // Each neighbouring month is read through a source of its own, used once.
    // The Hijri month of the first day and the one after it, and a third when
    // the last day reaches it: a 31-day month that starts on the 30th of a
    // Hijri month followed by one of 29 days ends on the 1st of the third.
    const int iLastMonth = HalvetIslamicDate::jalaliToIslamic(last).month();
    const int iMonths = (iLastMonth - iFirst.month() + 12) % 12 == 2 ? 3 : 2;
    QList<EventItem> iEvents;
    for (int i = 0, month = iFirst.month(); i < iMonths; ++i, month = month % 12 + 1)
        iEvents += EventSource(QLatin1Char('i'), 2).getBufferEvents(month);
    const int gNextMonth = gFirst.month() % 12 + 1;
    const int gNextYear = gFirst.month() == 12 ? gFirst.year() + 1 : gFirst.year();
    const QList<EventItem> gThisMonth = EventSource(QLatin1Char('g'), 2).getBufferEvents(gFirst.month());
    const QList<EventItem> gNextMonthEvents = EventSource(QLatin1Char('g'), 2).getBufferEvents(gNextMonth);

    m_allEvents.clear();
    for (EventItem event : m_jEventSource.getEventsOfMonth(first)) {
        event.setDiff(event.day() - 1);
        m_allEvents.append(event);
    }
    for (int index = 0; index < length; ++index) {
        const Date day = DateUtils::forwardDays(first, index);
        const Date iDate = HalvetIslamicDate::jalaliToIslamic(day);
        for (EventItem event : iEvents) {
            if (event.month() != iDate.month() || event.day() != iDate.day())
                continue;
            event.setDiff(index);
            m_allEvents.append(event);
        }
        // The computed days belong to the month as well: the martyrdom at the
        // end of Safar is an official holiday, and its day is marked like any other.
        const Date gDate = DateUtils::jalali2Gregorian(day);
        for (EventItem event : getSpecialEvents(day, gDate, iDate, PersianCalendar::getWeekDay(day))) {
            event.setDiff(index);
            m_allEvents.append(event);
        }
    }
    const QDate gStart = toQDate(gFirst);
    const QDate gEnd = toQDate(gLast);
    auto addGregorian = [&](const QList<EventItem>& events, int year, int month) {
        for (EventItem event : events) {
            const QDate day(year, month, event.day());
            if (!day.isValid() || day < gStart || day > gEnd)
                continue;
            event.setDiff(int(gStart.daysTo(day)));
            m_allEvents.append(event);
        }
    };
    addGregorian(gThisMonth, gFirst.year(), gFirst.month());
    addGregorian(gNextMonthEvents, gNextYear, gNextMonth);
    return m_allEvents;
}
