#pragma once
// Today's date in the arithmetic Hijri calendar. The Hijri date the portal
// shows comes from HalvetIslamicDate instead; this one only serves callers
// that want the plain arithmetic.

#include "foundation/Date.h"

class IslamicDate {
public:
    // The arithmetic Hijri date of the day GregorianDate last kept.
    static Date getToday();
};
