#pragma once
// What the month calendar screen asks of its data source: the events of the
// presented days (reported back through OrrelDataSourceCallbacks), the days to
// mark as having events and as holidays, and the selected day's events, which
// it also lists as the rows of the screen's event table.

#include "pages/UITableViewDataSource.h"

#include <QDateTime>
#include <QList>

class OrrelDataSourceCallbacks;

class OrrelDataSource : public UITableViewDataSource {
public:
    virtual void presentingDatesFrom(const QDateTime& fromDate, const QDateTime& toDate,
        OrrelDataSourceCallbacks* delegate) = 0;
    virtual QList<QDateTime> markedDatesFrom(const QDateTime& fromDate, const QDateTime& toDate) const = 0;
    virtual QList<QDateTime> markedVacationDatesFrom(const QDateTime& fromDate, const QDateTime& toDate) const = 0;
    virtual void loadItemsFromDate(const QDateTime& fromDate, const QDateTime& toDate) = 0;
    virtual void removeAllItems() = 0;
};
