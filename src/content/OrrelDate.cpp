#include "content/OrrelDate.h"

#include "foundation/Clock.h"
#include "foundation/QZPersianCal.h"

#include <optional>

namespace {

std::optional<OrrelDate> s_today;

} // namespace

void OrrelDate::initForDay(int day, int month, int year)
{
    m_month = uint32_t(month);
    m_day = uint32_t(day);
    m_year = uint32_t(year);
}

OrrelDate OrrelDate::dateFromNSDate(const QDateTime& date)
{
    const Date persian = QZPersianCal::persianCalendar().dateOf(date);
    return OrrelDate(persian.day(), persian.month(), persian.year());
}

QDateTime OrrelDate::NSDate() const
{
    return QZPersianCal::persianCalendar().dateFromComponents(year(), month(), day());
}

bool OrrelDate::isToday() const
{
    return isEqual(today());
}

int OrrelDate::compare(const OrrelDate& other) const
{
    const int mine = number();
    const int theirs = other.number();
    return mine < theirs ? -1 : (mine > theirs ? 1 : 0);
}

QString OrrelDate::description() const
{
    return QStringLiteral("%1/%2/%3").arg(month()).arg(day()).arg(year());
}

void OrrelDate::cacheTodaysDate()
{
    s_today = dateFromNSDate(Clock::now());
}

OrrelDate OrrelDate::today()
{
    if (!s_today)
        cacheTodaysDate();
    return *s_today;
}
