#include "content/OrrelViewController.h"

#include "content/HolidayAppDelegate.h"
#include "content/OrrelDataSource.h"
#include "content/OrrelLogic.h"
#include "content/OrrelView.h"
#include "content/PersianDateMoves.h"
#include "foundation/Clock.h"
#include "foundation/QZPersianCal.h"
#include "foundation/StringUtils.h"
#include "foundation/ZeltoUtils.h"
#include "pages/UITableView.h"
#include "platform/UILabel.h"

#include <QTimer>

namespace {

constexpr int kClockWatchMilliseconds = 1000;

QList<OrrelDate> orrelDates(const QList<QDateTime>& dates)
{
    QList<OrrelDate> days;
    days.reserve(dates.size());
    for (const QDateTime& date : dates)
        days.append(OrrelDate::dateFromNSDate(date));
    return days;
}

} // namespace

OrrelViewController::OrrelViewController(QObject* parent)
    : OrrelViewController(Clock::now(), parent)
{
}

OrrelViewController::OrrelViewController(const QDateTime& selectedDate, QObject* parent)
    : QObject(parent)
    , m_initialDate(selectedDate)
    , m_selectedDate(selectedDate)
{
    // A screen that opens starts from today as the clock has it now.
    OrrelDate::cacheTodaysDate();
    m_logic = new OrrelLogic(selectedDate, this);
}

OrrelViewController::~OrrelViewController()
{
    delete m_view.data();
}

void OrrelViewController::setDataSource(OrrelDataSource* source)
{
    if (m_dataSource == source)
        return;
    m_dataSource = source;
    if (m_tableView)
        m_tableView->reloadData();
}

void OrrelViewController::setDelegate(HolidayAppDelegate* delegate)
{
    m_delegate = delegate;
}

OrrelView* OrrelViewController::calendarView()
{
    if (!m_view)
        loadView();
    return m_view;
}

void OrrelViewController::loadView()
{
    if (m_title.isNull())
        m_title = QStringLiteral("Calendar");
    auto* view = new OrrelView(ZeltoUtils::getDynamicScreenSize(), this, m_logic);
    m_view = view;
    m_tableView = view->tableView();
    m_tableView->setDataSource(this);
    m_tavarikhView = view->tavarikhView();
    view->selectDate(OrrelDate::dateFromNSDate(m_initialDate));
    reloadData();
    watchTheClock();
}

void OrrelViewController::viewDidUnload()
{
    delete m_view.data();
    m_tableView = nullptr;
    m_tavarikhView = nullptr;
}

// The phone tells the screen of midnight and of a clock or time-zone change.
// Here the screen looks at the clock's day once a second instead: a timer set
// for midnight counts elapsed time and would miss a clock that jumps, and the
// day is all that the screen shows of the time.
void OrrelViewController::watchTheClock()
{
    m_today = OrrelDate::today();
    if (m_clockWatch)
        return;
    m_clockWatch = new QTimer(this);
    m_clockWatch->setInterval(kClockWatchMilliseconds);
    connect(m_clockWatch, &QTimer::timeout, this, [this] {
        const OrrelDate today = OrrelDate::dateFromNSDate(Clock::now());
        if (today == m_today)
            return;
        m_today = today;
        OrrelDate::cacheTodaysDate();
        significantTimeChangeOccurred();
    });
    m_clockWatch->start();
}

void OrrelViewController::reloadData()
{
    if (m_dataSource)
        m_dataSource->presentingDatesFrom(m_logic->fromDate(), m_logic->toDate(), this);
}

void OrrelViewController::loadedDataSource(OrrelDataSource* source)
{
    if (!m_view || !source)
        return;
    m_view->markTilesForDates(orrelDates(source->markedDatesFrom(m_logic->fromDate(), m_logic->toDate())));
    m_view->markTilesForVacationDates(orrelDates(source->markedVacationDatesFrom(m_logic->fromDate(), m_logic->toDate())));
    if (const auto selected = m_view->selectedDate())
        didSelectDate(*selected);
}

// Also reached while the view is being built: the grid selects its first day
// before the table and the date label exist.
void OrrelViewController::didSelectDate(const OrrelDate& date)
{
    m_selectedDate = date.NSDate();
    clearTable();
    if (m_dataSource) {
        m_dataSource->loadItemsFromDate(PersianDateMoves::cc_dateByMovingToBeginningOfDay(m_selectedDate),
            PersianDateMoves::cc_dateByMovingToEndOfDay(m_selectedDate));
    }
    if (m_tableView) {
        m_tableView->reloadData();
        m_tableView->flashScrollIndicators();
    }
    // The Hijri date comes with Western digits and the month names with the
    // Arabic yeh: the reader sees the Persian ones, as in the Gregorian date.
    if (m_tavarikhView) {
        const QString dates = QZPersianCal::getGeorgianAndGhamariDate(m_selectedDate);
        m_tavarikhView->setText(StringUtils::westernToPersianNumbers(StringUtils::arabicToPersianCharachters(dates)));
    }
}

void OrrelViewController::clearTable()
{
    if (m_dataSource)
        m_dataSource->removeAllItems();
    if (m_tableView)
        m_tableView->reloadData();
}

void OrrelViewController::showPreviousMonth()
{
    clearTable();
    m_logic->retreatToPreviousMonth();
    calendarView()->slideDown();
    reloadData();
}

void OrrelViewController::showFollowingMonth()
{
    clearTable();
    m_logic->advanceToFollowingMonth();
    calendarView()->slideUp();
    reloadData();
}

void OrrelViewController::showAndSelectDate(const QDateTime& date)
{
    OrrelView* view = calendarView();
    if (view->isSliding())
        return;
    m_logic->moveToMonthForDate(date);
    view->jumpToSelectedMonth();
    view->selectDate(OrrelDate::dateFromNSDate(date));
    reloadData();
}

void OrrelViewController::significantTimeChangeOccurred()
{
    if (!m_view)
        return;
    m_view->jumpToSelectedMonth();
    reloadData();
}

void OrrelViewController::viewWillAppear()
{
    if (m_tableView)
        m_tableView->reloadData();
}

void OrrelViewController::viewDidAppear()
{
    if (m_tableView)
        m_tableView->flashScrollIndicators();
}

void OrrelViewController::didReceiveMemoryWarning()
{
    m_initialDate = m_selectedDate;
    // Only a view that no screen shows can go; it is built again on the next use.
    if (m_view && !m_view->parentWidget())
        viewDidUnload();
}

int OrrelViewController::numberOfRowsInSection(UITableView* tableView, int section)
{
    return m_dataSource ? m_dataSource->numberOfRowsInSection(tableView, section) : 0;
}

UITableViewCell* OrrelViewController::cellForRowAtIndexPath(UITableView* tableView, int row)
{
    return m_dataSource ? m_dataSource->cellForRowAtIndexPath(tableView, row) : nullptr;
}

double OrrelViewController::heightForRowAtIndexPath(UITableView* tableView, int row)
{
    return m_dataSource ? m_dataSource->heightForRowAtIndexPath(tableView, row) : -1;
}

void OrrelViewController::didSelectRowAtIndexPath(UITableView* tableView, int row)
{
    if (m_delegate)
        m_delegate->didSelectRowAtIndexPath(tableView, row);
}
