#pragma once
// A time value of the old calendar package that keeps nothing it is given.
// Nothing creates one; it behaves as framework::calendar::Time does.

#include <QString>

namespace utils::calendar {

class Time {
public:
    Time() = default;
    Time(int, int) {}
    Time(int, int, int) {}
    explicit Time(const Time*) {}
    explicit Time(const QString&) {}

    int hour() const { return m_hour; }
    int minute() const { return m_minute; }
    int second() const { return m_second; }
    void setHour(int hour) { m_hour = hour; }
    void setMinute(int minute) { m_minute = minute; }
    void setSecond(int second) { m_second = second; }

    QString description() const { return QString(""); }
    QString toStringWithSeconds() const { return QString(""); }
    QString toStringCompact() const { return QString(""); }
    QString getHourTwoDigits() const { return QString(""); }
    QString getMinuteTwoDigits() const { return QString(""); }
    int compareTo(const Time&) const { return -1; }
    double minusInSeconds(const Time&) const { return -1.0; }

private:
    int m_hour = 0;
    int m_minute = 0;
    int m_second = 0;
};

}
