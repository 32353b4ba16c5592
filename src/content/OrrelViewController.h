#pragma once
// The month calendar screen's controller: it keeps the selected month
// (OrrelLogic), builds the screen's views, asks the data source for the
// month's marks and the selected day's events, writes the day's Hijri and
// Gregorian dates in the header, and moves between months for the arrows, the
// neighbouring days and the Today button. The screen stands apart from the
// workflow engine: it raises no signals and writes nothing.
//
// It is also what the event table asks for its rows: the rows and cells come
// from the data source, a tap goes to the table delegate.

#include "content/OrrelDataSourceCallbacks.h"
#include "content/OrrelViewDelegate.h"
#include "content/OrrelView.h"
#include "pages/UITableView.h"
#include "pages/UITableViewDataSource.h"
#include "platform/UILabel.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

class HolidayAppDelegate;
class OrrelDataSource;
class OrrelLogic;
class QTimer;

class OrrelViewController : public QObject,
                            public OrrelViewDelegate,
                            public OrrelDataSourceCallbacks,
                            public UITableViewDataSource {
    Q_OBJECT
public:
    // The day of the current moment.
    explicit OrrelViewController(QObject* parent = nullptr);
    // initWithSelectedDate.
    explicit OrrelViewController(const QDateTime& selectedDate, QObject* parent = nullptr);
    ~OrrelViewController() override;

    // Neither is owned; a new one replaces the old one in the event table too.
    void setDataSource(OrrelDataSource* source);
    void setDelegate(HolidayAppDelegate* delegate);
    OrrelDataSource* dataSource() const { return m_dataSource; }
    HolidayAppDelegate* delegate() const { return m_delegate; }

    // A null title becomes "Calendar" when the view is built; an empty one stays.
    const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

    // The screen's view, built on first use.
    OrrelView* calendarView();
    bool isViewLoaded() const { return m_view != nullptr; }
    OrrelLogic* logic() const { return m_logic; }
    UITableView* tableView() const { return m_tableView; }
    UILabel* tavarikhView() const { return m_tavarikhView; }

    void reloadData();
    void loadedDataSource(OrrelDataSource* source) override;
    void didSelectDate(const OrrelDate& date) override;
    void showPreviousMonth() override;
    void showFollowingMonth() override;
    // The Today button's move: the month of `date`, without a slide, with that day selected.
    void showAndSelectDate(const QDateTime& date);
    // The first moment of the selected day.
    const QDateTime& selectedDate() const { return m_selectedDate; }
    void clearTable();
    // Midnight, a clock or a time-zone change: today's tile moves and the month is presented again.
    void significantTimeChangeOccurred();

    // The platform's screen callbacks.
    void viewWillAppear();
    // The event table flashes its scroll indicators.
    void viewDidAppear();
    // Remembers the selected day and lets go of a view that is off screen.
    void didReceiveMemoryWarning();
    bool shouldAutorotateToInterfaceOrientation(int) const { return false; }

    // The event table's rows.
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, int row) override;
    double heightForRowAtIndexPath(UITableView* tableView, int row) override;
    void didSelectRowAtIndexPath(UITableView* tableView, int row) override;

private:
    void loadView();
    void viewDidUnload();
    void watchTheClock();

    OrrelLogic* m_logic = nullptr;
    QPointer<OrrelView> m_view;
    QPointer<UITableView> m_tableView;
    QPointer<UILabel> m_tavarikhView;
    HolidayAppDelegate* m_delegate = nullptr;
    OrrelDataSource* m_dataSource = nullptr;
    QDateTime m_initialDate;
    QDateTime m_selectedDate;
    QString m_title;
    QTimer* m_clockWatch = nullptr;
    // The day the clock gave when the watch last looked.
    OrrelDate m_today;
};
