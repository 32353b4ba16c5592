/*
 * Holds a year, month and day, made from another Date, from PersianCalendar's today, or from
 * "year/month/day" text; it prints as year/MM/DD and orders dates by year, then month, then day.
 */
#include "foundation/Date.h"

#include "foundation/DateUtils.h"
#include "foundation/PersianCalendar.h"

namespace {

// Pads only single digits: 7 gives "07", while 12 stays "12".
QString withLeadingZero(int value)
{
    return value < 10 ? QStringLiteral("0") + QString::number(value) : QString::number(value);
}

int compareInts(int a, int b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

}

Date::Date(const Date* other)
{
    if (other) {
        *this = *other;
        return;
    }
    // The year came from the base year of a name table that was never filled.
    *this = Date(0, 1, 1);
}

void Date::initDate()
{
    *this = PersianCalendar::getToday();
}

// Text with fewer than three parts leaves the missing fields as Date() set them, so "1399/5" sets
// only the year and month.
void Date::initDate(const QString& text)
{
    *this = Date();
    const QStringList parts = text.split(QLatin1Char('/'));
    int* fields[] = { &m_year, &m_month, &m_day };
    for (int i = 0; i < 3 && i < parts.size(); ++i)
        *fields[i] = DateUtils::leadingInt(parts[i]);
}

QString Date::description() const
{
    return QString::number(m_year) + QLatin1Char('/') + month99() + QLatin1Char('/') + day99();
}

QString Date::month99() const
{
    return withLeadingZero(m_month);
}

QString Date::day99() const
{
    return withLeadingZero(m_day);
}

// Only years 1301 to 1399 are shortened, with no padding: 1399 gives "99", 1305 gives "5", and
// 1400 stays "1400".
QString Date::year99() const
{
    if (m_year > 1300 && m_year < 1400)
        return QString::number(m_year - 1300);
    return QString::number(m_year);
}

// Gives -1, 0 or 1, and a later field counts only when every earlier field is equal.
int Date::compareTo(const Date& other) const
{
    if (int c = compareInts(m_year, other.m_year))
        return c;
    if (int c = compareInts(m_month, other.m_month))
        return c;
    return compareInts(m_day, other.m_day);
}
