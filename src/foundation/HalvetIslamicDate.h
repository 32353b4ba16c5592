#pragma once
// The Hijri date that the portal shows. Between Jalali 1389/9/16 (1 Muharram
// 1432) and 1394/7/21 (30 Dhu al-Hijjah 1436) it follows the observed month
// lengths of IslamicYearMonthManager, counting days from that epoch; outside
// those 1772 days it is the arithmetic Hijri date of DateUtils.
//
// The walk over the table leaves its findings (the year record, the running
// day sum, the day of the month) in class-level state that getIslamicDate
// reads, so a walk and the reading of its result follow each other directly.

#include "foundation/Date.h"
#include "foundation/DateUtils.h"
#include "foundation/IslamicYearMonthCounts.h"

#include <QList>

#include <optional>

class HalvetIslamicDate {
public:
    static constexpr int jDaysInMonth2[12] = { 31, 31, 31, 31, 31, 31, 30, 30, 30, 30, 30, 29 };

    // Sets the epoch and the shared name tables; running it again changes nothing.
    void initial();

    static Date jalaliToIslamic(const Date& j);
    // -1 when a is earlier than b, else the days from b to a.
    static int minus(const Date& a, const Date& b);
    // The month index 0..11 of the day index `days` from the epoch, or -1
    // past the table.
    static int calculateMonth(int days);
    // One year's part of the walk: a month index, or -2 when the year ends first.
    static int getMonthIndex(int days, const QList<int>& monthLengths);
    static Date getIslamicDate(int days, const IslamicYearMonthCounts& item, int monthIndex);
    static bool jalali2IslamicIsDefined(const Date& j);
    // Whether the Hijri date h, belonging to the Jalali date j, ends its month.
    static bool isIslamicLastMonthDay(const Date& j, const Date& h);
    // The Jalali date of a Hijri date: over the table by its month lengths,
    // elsewhere by the arithmetic calendar.
    static Date islamicToJalali(const Date& h);

    static std::optional<Date> firstDay() { return s_firstDay; }
    static const DateUtils& dateUtils() { return s_dateUtils; }
    static std::optional<IslamicYearMonthCounts> item() { return s_item; }
    static int daysSum() { return s_daysSum; }
    static int islamicDays() { return s_islamicDays; }
    // Back to the state before the first conversion.
    static void reset();

private:
    static void ensureInitial();

    static inline std::optional<Date> s_firstDay;
    static inline DateUtils s_dateUtils;
    static inline std::optional<IslamicYearMonthCounts> s_item;
    static inline int s_daysSum = 0;
    static inline int s_islamicDays = 0;
};
