#pragma once
// Shared pieces of the date tests: readable Date values in failure messages,
// a fixture that puts the clock and the class-level date state back, and the
// ICU calendars that the conversions are checked against.

#include "foundation/Clock.h"
#include "foundation/Date.h"
#include "foundation/GregorianDate.h"
#include "foundation/HalvetIslamicDate.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const Date& date, std::ostream* os)
{
    *os << date.year() << '/' << date.month() << '/' << date.day();
}

inline Date dateOf(QDate day)
{
    return Date(day.year(), day.month(), day.day());
}

class DateStateTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        Clock::reset();
        GregorianDate::reset();
        HalvetIslamicDate::reset();
    }

    static void setToday(int year, int month, int day, int hour = 10, int minute = 0, int second = 0)
    {
        Clock::setNow(QDateTime(QDate(year, month, day), QTime(hour, minute, second)));
    }
};
