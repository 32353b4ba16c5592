#include "foundation/Clock.h"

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
