#pragma once
// The six prayer times of one day: the dawn call, sunrise, the noon call,
// sunset, the evening call and midnight.

#include "foundation/ZeltoTime.h"

class PrayTime {
public:
    const ZeltoTime& time1() const { return m_time1; }
    const ZeltoTime& time2() const { return m_time2; }
    const ZeltoTime& time3() const { return m_time3; }
    const ZeltoTime& time4() const { return m_time4; }
    const ZeltoTime& time5() const { return m_time5; }
    const ZeltoTime& time6() const { return m_time6; }
    void setTime1(const ZeltoTime& t) { m_time1 = t; }
    void setTime2(const ZeltoTime& t) { m_time2 = t; }
    void setTime3(const ZeltoTime& t) { m_time3 = t; }
    void setTime4(const ZeltoTime& t) { m_time4 = t; }
    void setTime5(const ZeltoTime& t) { m_time5 = t; }
    void setTime6(const ZeltoTime& t) { m_time6 = t; }

private:
    ZeltoTime m_time1{0, 0};
    ZeltoTime m_time2{0, 0};
    ZeltoTime m_time3{0, 0};
    ZeltoTime m_time4{0, 0};
    ZeltoTime m_time5{0, 0};
    ZeltoTime m_time6{0, 0};
};
