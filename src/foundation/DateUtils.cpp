#include "foundation/DateUtils.h"

#include "foundation/HalvetIslamicDate.h"
#include "foundation/PersianCalendar.h"
#include "foundation/ZeltoTime.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Division that rounds toward minus infinity, for counts that must stay
// right before year 979 as well.
qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Leap years from 979 up to, not including, `year` (negative below 979).
// Inside each 33-year group the years 0, 4, ..., 28 are leap.
qint64 jalaliLeapYearsBefore(int year)
{
    const qint64 offset = qint64(year) - 979;
    const qint64 groups = floorDiv(offset, 33);
    const qint64 rest = offset - groups * 33;
    return groups * 8 + (rest + 3) / 4;
}

qint64 sumOfMonths(const int (&lengths)[12], qint64 months)
{
    const int count = int(std::clamp<qint64>(months, 0, 12));
    qint64 sum = 0;
    for (int i = 0; i < count; ++i)
        sum += lengths[i];
    return sum;
}

int clampToInt(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

Date makeDate(qint64 year, qint64 month, qint64 day)
{
    return Date(clampToInt(year), clampToInt(month), clampToInt(day));
}

}

Date DateUtils::gregorian2Jalali(const Date& g)
{
    const qint64 gy = qint64(g.year()) - 1600;
    const qint64 gm = qint64(g.month()) - 1;
    const qint64 gd = qint64(g.day()) - 1;

    qint64 days = 365 * gy + (gy + 3) / 4 - (gy + 99) / 100 + (gy + 399) / 400;
    days += sumOfMonths(gDaysInMonth1, gm);
    if (gm > 1 && ((gy % 4 == 0 && gy % 100 != 0) || gy % 400 == 0))
        ++days;
    days += gd;

    qint64 j = days - 79;
    const qint64 groups = j / 12053;
    j %= 12053;
    qint64 jy = 979 + 33 * groups + 4 * (j / 1461);
    j %= 1461;
    if (j >= 366) {
        jy += (j - 1) / 365;
        j = (j - 1) % 365;
    }
    int passed = 0;
    while (passed < 11 && j >= jDaysInMonth1[passed]) {
        j -= jDaysInMonth1[passed];
        ++passed;
    }
    return makeDate(jy, passed + 1, j + 1);
}

Date DateUtils::jalali2Gregorian(const Date& jDate)
{
    const qint64 jy = qint64(jDate.year()) - 979;
    const qint64 jm = qint64(jDate.month()) - 1;
    const qint64 jd = qint64(jDate.day()) - 1;

    qint64 j = 365 * jy + (jy / 33) * 8 + (jy % 33 + 3) / 4;
    j += sumOfMonths(jDaysInMonth1, jm);
    j += jd;

    qint64 g = j + 79;
    qint64 gy = 1600 + 400 * (g / 146097);
    g %= 146097;

    bool leap = true;
    if (g >= 36525) {
        --g;
        gy += 100 * (g / 36524);
        g %= 36524;
        if (g >= 365)
            ++g;
        else
            leap = false;
    }
    gy += 4 * (g / 1461);
    g %= 1461;
    if (g >= 366) {
        leap = false;
        --g;
        gy += g / 365;
        g %= 365;
    }
    int passed = 0;
    while (passed < 12) {
        const int length = gDaysInMonth1[passed] + ((passed == 1 && leap) ? 1 : 0);
        if (g < length)
            break;
        g -= length;
        ++passed;
    }
    return makeDate(gy, passed + 1, g + 1);
}

Date DateUtils::gregorian2Islamic(const Date& gDate)
{
    const qint64 y = gDate.year();
    const qint64 m = gDate.month();
    const qint64 d = gDate.day();

    qint64 jdn = 0;
    if (y > 1582 || (y == 1582 && m > 10) || (y == 1582 && m == 10 && d > 14)) {
        const qint64 c = (m - 14) / 12;
        jdn = 1461 * (y + 4800 + c) / 4 + 367 * (m - 2 - 12 * c) / 12 - 3 * ((y + 4900 + c) / 100) / 4 + d - 32075;
    } else {
        jdn = 367 * y - 7 * (y + 5001 + (m - 9) / 7) / 4 + 275 * m / 9 + d + 1729777;
    }

    const qint64 n = (jdn - 1937809) / 10631;
    qint64 l = jdn - 10631 * n - 1937454;
    const qint64 j = ((10985 - l) / 5316) * (50 * l / 17719) + (l / 5670) * (43 * l / 15238);
    l = l - ((30 - j) / 15) * (17719 * j / 50) - (j / 16) * (15238 * j / 43) + 29;
    const qint64 month = 24 * l / 709;
    const qint64 day = l - 709 * month / 24;
    const qint64 year = 30 * n + j - 30;
    return makeDate(year, month, day);
}

Date DateUtils::jalaliToIslamic(const Date& j)
{
    return HalvetIslamicDate::jalaliToIslamic(Date(j));
}

Date DateUtils::jalaliToIslamicFurmala(const Date& j)
{
    return gregorian2Islamic(jalali2Gregorian(Date(j)));
}

bool DateUtils::isLeapYear(int year)
{
    const qint64 offset = qint64(year) - 979;
    const qint64 place = offset - floorDiv(offset, 33) * 33;
    return place % 4 == 0 && place != 32;
}

qint64 DateUtils::jalaliDayNumber(const Date& j)
{
    return 365 * (qint64(j.year()) - 979) + jalaliLeapYearsBefore(j.year())
        + sumOfMonths(jDaysInMonth1, qint64(j.month()) - 1) + j.day() - 1;
}

int DateUtils::jalaliMonthLength(int year, int month)
{
    if (month <= 6)
        return 31;
    if (month <= 11)
        return 30;
    return isLeapYear(year) ? 30 : 29;
}

Date DateUtils::forwardDays(const Date& j, int n)
{
    Date result(j);
    qint64 left = n;
    // Whole months at a time: the same walk as single days, just shorter.
    while (left > 0) {
        const qint64 room = qint64(jalaliMonthLength(result.year(), result.month())) - result.day();
        if (left <= room) {
            result.setDay(int(result.day() + left));
            break;
        }
        left -= std::max<qint64>(room, 0) + 1;
        result.setDay(1);
        result.setMonth(result.month() + 1);
        if (result.month() > 12) {
            result.setMonth(1);
            result.setYear(result.year() + 1);
        }
    }
    return result;
}

int DateUtils::isBetweenInMonth(const Date& date, const Date& from, const Date& to)
{
    if (date.compareTo(from) >= 0 && date.compareTo(to) <= 0)
        return HalvetIslamicDate::minus(date, from);
    return -1;
}

bool DateUtils::isValidDate(const QString& text)
{
    if (text.isNull())
        return false;
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() < 3)
        return false;
    const int year = leadingInt(parts[0]);
    const int month = leadingInt(parts[1]);
    const int day = leadingInt(parts[2]);
    return year >= 1 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

QString DateUtils::correctDateFormat(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('/'));
    if (text.isNull() || parts.size() < 3)
        return QString("");
    return Date(leadingInt(parts[0]), leadingInt(parts[1]), leadingInt(parts[2])).description();
}

int DateUtils::intPart(float x)
{
    if (std::isnan(x))
        return 0;
    const float limit = 2147483520.0f; // the largest float below 2^31
    return int(std::clamp(std::trunc(x), -limit, limit));
}

int DateUtils::getDateTime(const Date&, const ZeltoTime&)
{
    return 1;
}

bool DateUtils::ramadan()
{
    return jalaliToIslamic(PersianCalendar::getToday()).month() == 9;
}

int DateUtils::leadingInt(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    qint64 value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            break;
    }
    return clampToInt(negative ? -value : value);
}

void DateUtils::initial()
{
    m_jWeekDays = { u"شنبه"_s, u"یکشنبه"_s, u"دوشنبه"_s, u"سه‌شنبه"_s, u"چهارشنبه"_s, u"پنجشنبه"_s, u"جمعه"_s };
    m_gWeekDays = { u"Sun"_s, u"Mon"_s, u"Tue"_s, u"Wed"_s, u"Thu"_s, u"Fri"_s, u"Sat"_s };
    m_gMonthsEng = { u"Jan"_s, u"Feb"_s, u"Mar"_s, u"Apr"_s, u"May"_s, u"Jun"_s, u"Jul"_s, u"Aug"_s, u"Sep"_s, u"Oct"_s, u"Nov"_s, u"Dec"_s };
    m_gMonths = { u"ژانویه"_s, u"فوریه"_s, u"مارس"_s, u"آوریل"_s, u"مه"_s, u"ژوئن"_s, u"جولای"_s, u"آگوست"_s, u"سپتامبر"_s, u"اکتبر"_s, u"نوامبر"_s, u"دسامبر"_s };
    m_iMonths = { u"محرم"_s, u"صفر"_s, u"ربيع الاول"_s, u"ربيع الثاني"_s, u"جمادي الاول"_s, u"جمادي الثاني"_s, u"رجب"_s, u"شعبان"_s, u"رمضان"_s, u"شوال"_s, u"ذي القعده"_s, u"ذي الحجه"_s };
    m_jMonths = { u"فروردین"_s, u"اردیبهشت"_s, u"خرداد"_s, u"تیر"_s, u"مرداد"_s, u"شهریور"_s, u"مهر"_s, u"آبان"_s, u"آذر"_s, u"دی"_s, u"بهمن"_s, u"اسفند"_s };
    m_baseYear = 1390;
}
