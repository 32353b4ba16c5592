#pragma once
// What the month calendar's views report to the screen's controller: the
// arrows and taps on a neighbouring month's day move a month back or on, and a
// tap on a day selects it.

class OrrelDate;

class OrrelViewDelegate {
public:
    virtual ~OrrelViewDelegate() = default;
    virtual void showPreviousMonth() = 0;
    virtual void showFollowingMonth() = 0;
    virtual void didSelectDate(const OrrelDate& date) = 0;
};
