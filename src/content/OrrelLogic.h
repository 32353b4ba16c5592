#pragma once
// The month arithmetic of the month calendar screen: the selected Persian
// month and the days a grid of whole weeks shows around it. A week runs from
// Saturday to Friday, so a month that starts on a Saturday is preceded by a
// full week of the month before, and one whose days end a week exactly is
// followed by a full week of the next: five or six rows, never four.

#include "content/OrrelDate.h"
#include "foundation/PlatformDateFormatter.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

class OrrelLogic : public QObject {
    Q_OBJECT
public:
    // The month of the current moment.
    explicit OrrelLogic(QObject* parent = nullptr);
    // initForDate: the month of `date`.
    explicit OrrelLogic(const QDateTime& date, QObject* parent = nullptr);

    void moveToMonthForDate(const QDateTime& date);
    void retreatToPreviousMonth();
    void advanceToFollowingMonth();

    // The Persian month's name and its year in Persian digits.
    QString selectedMonthNameAndYear() const;

    // The first moment of the selected month's first day.
    const QDateTime& baseDate() const { return m_baseDate; }
    // The first moment of the first visible day and the last second of the last.
    const QDateTime& fromDate() const { return m_fromDate; }
    const QDateTime& toDate() const { return m_toDate; }
    const QList<OrrelDate>& daysInSelectedMonth() const { return m_daysInSelectedMonth; }
    const QList<OrrelDate>& daysInFinalWeekOfPreviousMonth() const { return m_daysInFinalWeekOfPreviousMonth; }
    const QList<OrrelDate>& daysInFirstWeekOfFollowingMonth() const { return m_daysInFirstWeekOfFollowingMonth; }

    // 1 for a Sunday start ... 6 for Friday, 7 for Saturday.
    int numberOfDaysInPreviousPartialWeek() const;
    // 1 to 7: a month that ends a week exactly is followed by a whole week.
    int numberOfDaysInFollowingPartialWeek() const;

signals:
    void selectedMonthNameAndYearChanged(const QString& text);

private:
    QList<OrrelDate> calculateDaysInFinalWeekOfPreviousMonth() const;
    QList<OrrelDate> calculateDaysInSelectedMonth() const;
    QList<OrrelDate> calculateDaysInFirstWeekOfFollowingMonth() const;
    void recalculateVisibleDays();
    void moveToMonth(int year, int month);

    PlatformDateFormatter m_monthAndYearFormatter;
    QDateTime m_baseDate;
    QDateTime m_fromDate;
    QDateTime m_toDate;
    Date m_base;
    int m_leadingDays = 0;
    int m_daysInMonth = 0;
    QList<OrrelDate> m_daysInSelectedMonth;
    QList<OrrelDate> m_daysInFinalWeekOfPreviousMonth;
    QList<OrrelDate> m_daysInFirstWeekOfFollowingMonth;
};
