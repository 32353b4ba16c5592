#pragma once
// A calendar-neutral year, month and day. The same value carries Jalali,
// Gregorian and Hijri dates; only the operation that made it says which
// calendar it is in. Nothing is validated on construction: intermediate
// results of the calendar arithmetic may leave the usual ranges on purpose.

#include <QString>

class Date {
public:
    Date() = default;
    Date(int year, int month, int day) : m_year(year), m_month(month), m_day(day) {}
    // A copy of another date; no date at all gives 0/1/1, as the app always had.
    explicit Date(const Date* other);

    // Today's Jalali date.
    void initDate();
    // "year/month/day"; a part that is no number reads 0, missing parts stay 0.
    void initDate(const QString& text);

    int year() const { return m_year; }
    int month() const { return m_month; }
    int day() const { return m_day; }
    void setYear(int year) { m_year = year; }
    void setMonth(int month) { m_month = month; }
    void setDay(int day) { m_day = day; }

    // "1392/01/05"
    QString description() const;
    QString month99() const;
    QString day99() const;
    // 1301..1399 lose their "13"; every other year is written in full.
    QString year99() const;

    // -1, 0 or 1 by year, then month, then day.
    int compareTo(const Date& other) const;

    bool operator==(const Date& other) const = default;

private:
    int m_year = 0;
    int m_month = 0;
    int m_day = 0;
};
