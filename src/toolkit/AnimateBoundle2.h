// A second bouncing animation. It never animates. No component of the system creates one; it keeps its fields and does nothing.
#pragma once

#include "toolkit/Animate.h"
#include <QString>
#include <memory>
#include <optional>

class AnimateBoundle2 {
public:
    int i() const { return m_i; }
    void setI(int value) { m_i = value; }
    int time1() const { return m_time1; }
    void setTime1(int value) { m_time1 = value; }
    int time2() const { return m_time2; }
    void setTime2(int value) { m_time2 = value; }
    int time3() const { return m_time3; }
    void setTime3(int value) { m_time3 = value; }
    int time4() const { return m_time4; }
    void setTime4(int value) { m_time4 = value; }
    int max1() const { return m_max1; }
    void setMax1(int value) { m_max1 = value; }
    int max2() const { return m_max2; }
    void setMax2(int value) { m_max2 = value; }
    int max3() const { return m_max3; }
    void setMax3(int value) { m_max3 = value; }
    int max4() const { return m_max4; }
    void setMax4(int value) { m_max4 = value; }
    int step() const { return m_step; }
    void setStep(int value) { m_step = value; }
    bool progress() const { return m_progress; }
    void setProgress(bool value) { m_progress = value; }
    double max() const { return m_max; }
    void setMax(double value) { m_max = value; }
    // Kept but never answered.
    std::shared_ptr<Animate> anim() const { return nullptr; }
    void setAnim(const std::shared_ptr<Animate>& value) { m_anim = value; }

private:
    int m_i { 0 };
    int m_time1 { 0 };
    int m_time2 { 0 };
    int m_time3 { 0 };
    int m_time4 { 0 };
    int m_max1 { 0 };
    int m_max2 { 0 };
    int m_max3 { 0 };
    int m_max4 { 0 };
    int m_step { 0 };
    bool m_progress { false };
    double m_max { 0.0 };
    std::shared_ptr<Animate> m_anim {};
};
