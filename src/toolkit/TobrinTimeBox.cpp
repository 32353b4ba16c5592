#include "toolkit/TobrinTimeBox.h"

#include "foundation/Clock.h"

namespace {

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

TobrinTimeBox::TobrinTimeBox(TransparentForm*, const QString&, const QString& title, const QTime& time, const QImage&)
    : TransparentTimeBox(kKind)
    , m_title(title)
{
    setFrame(QRectF(10, 10, 10, 10));
    setDelegate(this);
    setShowsSelectionIndicator(true);
    const QTime shown = time.isValid() ? time : Clock::now().time();
    selectRow(shown.hour(), HourComponent, true);
    selectRow(shown.minute(), MinuteComponent, true);
}

QString TobrinTimeBox::getText() const
{
    return twoDigits(selectedRowInComponent(HourComponent)) + QLatin1Char(':')
        + twoDigits(selectedRowInComponent(MinuteComponent));
}

int TobrinTimeBox::numberOfComponentsInPickerView(PickerView*)
{
    return 2;
}

int TobrinTimeBox::numberOfRowsInComponent(PickerView*, int component)
{
    switch (component) {
    case HourComponent: return 24;
    case MinuteComponent: return 60;
    default: return 1;
    }
}

QString TobrinTimeBox::titleForRow(PickerView*, int row, int component)
{
    if (component != HourComponent && component != MinuteComponent)
        return QStringLiteral("");
    return twoDigits(row);
}
