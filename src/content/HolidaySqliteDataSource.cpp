#include "content/HolidaySqliteDataSource.h"

#include "content/EventManager.h"
#include "content/OrrelDataSourceCallbacks.h"
#include "content/PersianDateMoves.h"
#include "foundation/DateUtils.h"
#include "foundation/StringUtils.h"
#include "pages/UITableView.h"
#include "pages/UITableViewCell.h"
#include "platform/PersianFonts.h"
#include "platform/UILabel.h"

#include <algorithm>
#include <cmath>

namespace {

// A cell's inner margin, as the platform's default cell keeps its text.
constexpr double kTextMargin = 10;
// Above and below a title of several lines.
constexpr double kLinePadding = 12;

// Local wall-clock order: every moment here is a local day's start or end, and
// comparing instants would ask the system's time zone for each of them.
bool within(const QDateTime& date, const QDateTime& from, const QDateTime& to)
{
    const QDateTime local = date.toLocalTime();
    const auto key = [](const QDateTime& moment) { return std::pair(moment.date(), moment.time()); };
    const auto at = key(local);
    return !(at < key(from.toLocalTime())) && !(key(to.toLocalTime()) < at);
}

} // namespace

void HolidaySqliteDataSource::presentingDatesFrom(const QDateTime& fromDate, const QDateTime&,
    OrrelDataSourceCallbacks* delegate)
{
    m_holidays.clear();
    // The range starts in the week before the month: the month starts with the next month's first day.
    Date month = PersianDateMoves::cc_componentsForMonthDayAndYear(fromDate);
    if (month.day() >= 2)
        month = month.month() == 12 ? Date(month.year() + 1, 1, 1) : Date(month.year(), month.month() + 1, 1);
    QList<EventItem> events = EventManager::getInstance().getEventsArrayOfMonth(month);
    std::stable_sort(events.begin(), events.end(), [](const EventItem& a, const EventItem& b) {
        return a.diff() != b.diff() ? a.diff() < b.diff() : a.priority() < b.priority();
    });
    // Days are added in the current (Gregorian) calendar; events of one day share its moment.
    const Date first = DateUtils::jalali2Gregorian(month);
    const QDate startDay(first.year(), first.month(), first.day());
    int diff = -1;
    QDateTime day;
    for (const EventItem& event : events) {
        if (event.diff() != diff) {
            diff = event.diff();
            day = startDay.addDays(diff).startOfDay();
        }
        m_holidays.append(
            Holiday::holidayNamed(event.eventTitle(), event.isHoliday() ? Holiday::kHoliday : Holiday::kEvent, day));
    }
    if (delegate)
        delegate->loadedDataSource(this);
}

QList<Holiday> HolidaySqliteDataSource::holidaysFrom(const QDateTime& fromDate, const QDateTime& toDate) const
{
    QList<Holiday> found;
    for (const Holiday& holiday : m_holidays) {
        if (within(holiday.date(), fromDate, toDate))
            found.append(holiday);
    }
    return found;
}

QList<Holiday> HolidaySqliteDataSource::vacationHolidaysFrom(const QDateTime& fromDate, const QDateTime& toDate) const
{
    QList<Holiday> found;
    for (const Holiday& holiday : holidaysFrom(fromDate, toDate)) {
        if (holiday.type() == Holiday::kHoliday)
            found.append(holiday);
    }
    return found;
}

QList<QDateTime> HolidaySqliteDataSource::markedDatesFrom(const QDateTime& fromDate, const QDateTime& toDate) const
{
    QList<QDateTime> dates;
    for (const Holiday& holiday : holidaysFrom(fromDate, toDate))
        dates.append(holiday.date());
    return dates;
}

QList<QDateTime> HolidaySqliteDataSource::markedVacationDatesFrom(const QDateTime& fromDate, const QDateTime& toDate) const
{
    QList<QDateTime> dates;
    for (const Holiday& holiday : vacationHolidaysFrom(fromDate, toDate))
        dates.append(holiday.date());
    return dates;
}

void HolidaySqliteDataSource::loadItemsFromDate(const QDateTime& fromDate, const QDateTime& toDate)
{
    m_items += holidaysFrom(fromDate, toDate);
}

int HolidaySqliteDataSource::numberOfRowsInSection(UITableView*, int)
{
    return int(m_items.size());
}

UITableViewCell* HolidaySqliteDataSource::cellForRowAtIndexPath(UITableView* tableView, int row)
{
    const QString identifier = QString::fromLatin1(kCellIdentifier);
    UITableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = new UITableViewCell(identifier);
        cell->setSelectionStyle(UITableViewCell::SelectionStyle::None);
        auto* label = new UILabel(cell->contentView());
        label->setFrame(QRectF(kTextMargin, 0, cell->frameWidth() - 2 * kTextMargin, cell->frameHeight()));
        label->setFont(PersianFonts::byekan(kCellFontSize));
        label->setTextAlignment(Qt::AlignRight);
        label->setNumberOfLines(0);
        cell->setFlexibleSize(label);
    }
    if (auto* label = cell->contentView()->findChild<UILabel*>())
        label->setText(shownName(row));
    return cell;
}

double HolidaySqliteDataSource::heightForRowAtIndexPath(UITableView* tableView, int row)
{
    const QSizeF box(tableView->frameWidth() - 2 * kTextMargin, 1024);
    const QSizeF used = PersianFonts::measure(shownName(row), PersianFonts::byekan(kCellFontSize), box,
        PersianFonts::Wrap::Word);
    return std::max(UITableView::kDefaultRowHeight, std::ceil(used.height() + kLinePadding));
}

// Titles may be written with the Arabic yeh and kaf and Western digits; the
// reader sees the Persian ones.
QString HolidaySqliteDataSource::shownName(int row) const
{
    const QString name = row >= 0 && row < m_items.size() ? m_items[row].name() : QString();
    return StringUtils::westernToPersianNumbers(StringUtils::arabicToPersianCharachters(name));
}
