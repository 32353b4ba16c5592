#include "foundation/Clock.h"

#include <algorithm>

namespace {

Clock::Source& currentSource()
{
    static Clock::Source source;
    return source;
}

}

QDateTime Clock::now()
{
    const Source& source = currentSource();
    return source ? source() : QDateTime::currentDateTime();
}

int Clock::msecsToNextDayCheck()
{
    constexpr qint64 kPastMidnightMs = 500;
    constexpr qint64 kLongestWaitMs = 60 * 1000;
    const QDateTime moment = now();
    const qint64 toMidnight = moment.msecsTo(QDateTime(moment.date().addDays(1), QTime(0, 0)));
    return int(std::clamp(toMidnight + kPastMidnightMs, kPastMidnightMs, kLongestWaitMs));
}

void Clock::setNow(const QDateTime& moment)
{
    currentSource() = [moment] { return moment; };
}

void Clock::setSource(Source source)
{
    currentSource() = std::move(source);
}

void Clock::reset()
{
    currentSource() = nullptr;
}
