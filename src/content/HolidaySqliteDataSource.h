#pragma once
// The month calendar's data source: the Jalali month's events from
// EventManager turned into Holiday records on their days (holidays and
// ordinary events), the marks of the presented days, and the selected day's
// events as the rows of the screen's event table ("BYekan" 15, right-aligned).
//
// Its name is the one the system has always given it; it reads the shipped
// event files, not a database.

#include "content/Holiday.h"
#include "content/OrrelDataSource.h"

#include <QList>

class HolidaySqliteDataSource : public OrrelDataSource {
public:
    static constexpr const char* kCellIdentifier = "MyCell";
    static constexpr int kCellFontSize = 15;

    HolidaySqliteDataSource() = default;

    void presentingDatesFrom(const QDateTime& fromDate, const QDateTime& toDate,
        OrrelDataSourceCallbacks* delegate) override;
    QList<QDateTime> markedDatesFrom(const QDateTime& fromDate, const QDateTime& toDate) const override;
    QList<QDateTime> markedVacationDatesFrom(const QDateTime& fromDate, const QDateTime& toDate) const override;
    void loadItemsFromDate(const QDateTime& fromDate, const QDateTime& toDate) override;
    void removeAllItems() override { m_items.clear(); }

    // The presented month's events in day order, then priority order.
    QList<Holiday> holidaysFrom(const QDateTime& fromDate, const QDateTime& toDate) const;
    QList<Holiday> vacationHolidaysFrom(const QDateTime& fromDate, const QDateTime& toDate) const;
    const Holiday& holidayAtIndexPath(int row) const { return m_items.at(row); }

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, int row) override;
    // A title longer than a line wraps, and its row grows to hold it.
    double heightForRowAtIndexPath(UITableView* tableView, int row) override;

    const QList<Holiday>& items() const { return m_items; }
    const QList<Holiday>& holidays() const { return m_holidays; }

private:
    QString shownName(int row) const;

    QList<Holiday> m_items;
    QList<Holiday> m_holidays;
};
