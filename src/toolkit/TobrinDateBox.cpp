#include "toolkit/TobrinDateBox.h"

#include "foundation/Clock.h"
#include "foundation/QZPersianCal.h"
#include "foundation/ZeltoUtils.h"

#include <QStringList>

TobrinDateBox::TobrinDateBox(TransparentForm*, const QString&, const QString& title, const QString& text,
                             const QImage&, int)
    : PickerView(kKind, nullptr)
    , m_title(title)
{
    setFrame(QRectF(10, 10, 10, 10));
    setDelegate(this);
    setShowsSelectionIndicator(true);
    if (!text.isEmpty()) {
        const QStringList parts = text.split(QLatin1Char('/'));
        auto part = [&](int i) { return i < parts.size() ? ZeltoUtils::toInt32(parts.at(i)) : -1; };
        // A part that is missing or out of range stops its wheel at the nearer end.
        selectDate(part(0), part(1), part(2));
        return;
    }
    const Date today = QZPersianCal::persianCalendar().dateOf(Clock::now());
    selectDate(today.year(), today.month(), today.day());
}

int TobrinDateBox::currentYear()
{
    return QZPersianCal::persianCalendar().dateOf(Clock::now()).year();
}

int TobrinDateBox::yearCount()
{
    return currentYear() + kYearsAhead - kFirstYear + 1;
}

void TobrinDateBox::selectDate(int year, int month, int day)
{
    selectRow(year - kFirstYear, YearComponent, true);
    selectRow(month - 1, MonthComponent, true);
    selectRow(day - 1, DayComponent, true);
}

QString TobrinDateBox::twoDigits(int value)
{
    return value < 10 ? QStringLiteral("0%1").arg(value) : QString::number(value);
}

QString TobrinDateBox::getText() const
{
    const int year = kFirstYear + selectedRowInComponent(YearComponent);
    const int month = selectedRowInComponent(MonthComponent) + 1;
    const int day = selectedRowInComponent(DayComponent) + 1;
    return QStringLiteral("%1/%2/%3").arg(year).arg(twoDigits(month), twoDigits(day));
}

int TobrinDateBox::numberOfComponentsInPickerView(PickerView*)
{
    return 3;
}

int TobrinDateBox::numberOfRowsInComponent(PickerView*, int component)
{
    switch (component) {
    case YearComponent: return yearCount();
    case MonthComponent: return 12;
    case DayComponent: return 31;
    default: return 1;
    }
}

QString TobrinDateBox::titleForRow(PickerView*, int row, int component)
{
    switch (component) {
    case YearComponent: return QString::number(kFirstYear + row);
    case MonthComponent:
    case DayComponent: return twoDigits(row + 1);
    default: return QStringLiteral("");
    }
}

void TobrinDateBox::didSelectRow(PickerView*, int, int)
{
    clampDay();
}

void TobrinDateBox::clampDay()
{
    const int month = selectedRowInComponent(MonthComponent) + 1;
    const int day = selectedRowInComponent(DayComponent) + 1;
    if (month >= 7 && month <= 11 && day == 31) {
        selectRow(30 - 1, DayComponent, true);
        return;
    }
    if (month == 12 && day >= 30) {
        const int year = kFirstYear + selectedRowInComponent(YearComponent);
        selectRow((QZPersianCal::isLeapYear(year) ? 30 : 29) - 1, DayComponent, true);
    }
}
