// A softened animation. It never animates. No component of the system creates one; it keeps its fields and does nothing.
#pragma once

#include "toolkit/AnimateLinear.h"
#include <QString>
#include <memory>
#include <optional>

class AnimateSoft {
public:
    AnimateSoft() = default;
    AnimateSoft(int, int) {}
    int i() const { return m_i; }
    void setI(int value) { m_i = value; }
    int max() const { return m_max; }
    void setMax(int value) { m_max = value; }
    bool progress() const { return m_progress; }
    void setProgress(bool value) { m_progress = value; }
    int steps() const { return m_steps; }
    void setSteps(int value) { m_steps = value; }
    // Kept but never answered.
    std::shared_ptr<AnimateLinear> anim() const { return nullptr; }
    void setAnim(const std::shared_ptr<AnimateLinear>& value) { m_anim = value; }
    // Kept but never answered.
    std::shared_ptr<void> values() const { return nullptr; }
    void setValues(const std::shared_ptr<void>& value) { m_values = value; }

private:
    int m_i { 0 };
    int m_max { 0 };
    bool m_progress { false };
    int m_steps { 0 };
    std::shared_ptr<AnimateLinear> m_anim {};
    std::shared_ptr<void> m_values {};
};
