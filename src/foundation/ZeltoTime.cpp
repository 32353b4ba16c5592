/*
 * Formats, subtracts and orders ZeltoTime values field by field; no field is normalised or
 * range-checked, so an hour of 25 prints and compares as given.
 */
#include "foundation/ZeltoTime.h"

namespace {

// Pads only values below 10: 5 gives "05", while 123 stays "123".
QString withLeadingZero(int value)
{
    return value < 10 ? QStringLiteral("0") + QString::number(value) : QString::number(value);
}

int compareInts(int a, int b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

}

// A null pointer leaves the defaults in place.
ZeltoTime::ZeltoTime(const ZeltoTime* other)
{
    if (other)
        *this = *other;
}

void ZeltoTime::initWithStrTime(const QString&)
{
    m_hour = 0;
    m_minute = 0;
    m_second = 0;
}

QString ZeltoTime::description() const
{
    return withLeadingZero(m_hour) + QLatin1Char(':') + withLeadingZero(m_minute);
}

// Hours and minutes are turned into seconds and subtracted, e.g. 10:30 minus 08:45 gives ((10 - 8)
// * 60 + 30 - 45) * 60 = 6300.
double ZeltoTime::minusInSeconds(const ZeltoTime& other) const
{
    return ((double(m_hour) - other.m_hour) * 60 + m_minute - other.m_minute) * 60;
}

int ZeltoTime::compareTo(const ZeltoTime& other) const
{
    if (int c = compareInts(m_hour, other.m_hour))
        return c;
    if (int c = compareInts(m_minute, other.m_minute))
        return c;
    return compareInts(m_second, other.m_second);
}
