// The older animation step counter. It never animates. No component of the system creates one; it keeps its fields and does nothing.
#pragma once

#include <QString>
#include <memory>
#include <optional>

class Animate {
public:
    int i() const { return m_i; }
    void setI(int value) { m_i = value; }
    int max() const { return m_max; }
    void setMax(int value) { m_max = value; }
    int time() const { return m_time; }
    void setTime(int value) { m_time = value; }
    qint64 startTime() const { return m_startTime; }
    void setStartTime(qint64 value) { m_startTime = value; }
    bool progress() const { return m_progress; }
    void setProgress(bool value) { m_progress = value; }
    int maxSign() const { return m_maxSign; }
    void setMaxSign(int value) { m_maxSign = value; }
    void run() {}
    void stop() {}
    // Returns at once: nothing of ours ever waits.
    static void sleep(int) {}
    static void sleep(qint64, int) {}

private:
    int m_i { 0 };
    int m_max { 0 };
    int m_time { 0 };
    qint64 m_startTime { 0 };
    bool m_progress { false };
    int m_maxSign { 0 };
};
