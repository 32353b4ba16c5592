// Shared pieces of the calendar tests: a resources folder of event files made
// by the generator's writer, and readable dates in failure messages.
#pragma once

#include "content/EventItem.h"
#include "foundation/Clock.h"
#include "foundation/Date.h"
#include "foundation/HalvetIslamicDate.h"
#include "gen/BinaryWriter.h"
#include "gen/CalendarEventsGenerator.h"
#include "platform/PlatformPaths.h"

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << '[' << texts.join(QStringLiteral(" | ")).toStdString() << ']';
}

inline void PrintTo(const Date& date, std::ostream* os)
{
    *os << date.year() << '/' << date.month() << '/' << date.day();
}

inline CalendarEvent event(int month, int day, const QString& title, int priority, bool holiday = false,
    bool special = false)
{
    return CalendarEvent { month, day, title, holiday, priority, special };
}

// A resources folder of its own for each test, taken away afterwards.
class CalendarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(resources.isValid());
        PlatformPaths::instance().setResourcesDir(resources.path());
    }
    void TearDown() override
    {
        PlatformPaths::instance().reset();
        Clock::reset();
        HalvetIslamicDate::reset();
    }

    // The month file of calendar `letter` ('j', 'i', 'g') with these events.
    void writeMonth(char letter, int month, const QList<CalendarEvent>& events)
    {
        writeBytes(letter, month, buildEventMonthFile(events));
    }
    void writeBytes(char letter, int month, const QByteArray& bytes)
    {
        writeFileBytes(QStringLiteral("%1/e_%2_%3.bin").arg(resources.path()).arg(QLatin1Char(letter)).arg(month), bytes);
    }
    static void setNow(int year, int month, int day, int hour = 10)
    {
        Clock::setNow(QDateTime(QDate(year, month, day), QTime(hour, 0)));
    }

    QTemporaryDir resources;
};
