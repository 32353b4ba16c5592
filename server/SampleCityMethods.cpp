#include "server/SampleCityMethods.h"

#include "server/SoapAnswer.h"
#include "server/SoapRequest.h"


namespace {

const QString kNoSuchBill = QStringLiteral("قبضی با این شناسه یافت نشد.");
const QString kRial = QStringLiteral(" ریال");

QString field(const char* name, const QString& text)
{
    return SoapAnswer::element(QString::fromLatin1(name), text);
}

// Digits in threes with the Persian thousands separator, whatever the machine's locale.
QString groupThousands(qint64 amount)
{
    QString digits = QString::number(amount);
    for (qsizetype at = digits.size() - 3; at > (digits.startsWith(QLatin1Char('-')) ? 1 : 0); at -= 3)
        digits.insert(at, QChar(0x066C));
    return digits;
}

// The summary is for a Persian reader: its digits are Persian.
QString forReader(QString text)
{
    for (QChar& unit : text) {
        if (unit >= QLatin1Char('0') && unit <= QLatin1Char('9'))
            unit = QChar(0x06F0 + (unit.unicode() - u'0'));
    }
    return text;
}

QString success()
{
    return field("ErrorMessage", QString());
}

} // namespace

QStringList SampleCityMethods::methodNames()
{
    return { QStringLiteral("GetBillInfo"), QStringLiteral("GetTodayEvents") };
}

std::optional<QString> SampleCityMethods::answer(const SoapRequest& call, QDate today) const
{
    if (call.method() == QLatin1String("GetBillInfo"))
        return billInfo(call);
    if (call.method() == QLatin1String("GetTodayEvents"))
        return todayEvents(today);
    return std::nullopt;
}

QString SampleCityMethods::persianWeekday(int weekday)
{
    static const QString kNames[] = { QStringLiteral("دوشنبه"), QStringLiteral("سه‌شنبه"), QStringLiteral("چهارشنبه"),
        QStringLiteral("پنجشنبه"), QStringLiteral("جمعه"), QStringLiteral("شنبه"), QStringLiteral("یکشنبه") };
    return weekday >= 1 && weekday <= 7 ? kNames[weekday - 1] : QString();
}

QString SampleCityMethods::billInfo(const SoapRequest& call) const
{
    const auto bill = m_store.bill(call.value(QStringLiteral("BillId")).trimmed());
    if (!bill)
        return field("ErrorMessage", kNoSuchBill);
    const QString amount = groupThousands(bill->amount) + kRial;
    const QString summary = QStringLiteral("قبض %1، دوره %2\nنشانی: %3\nمبلغ: %4\nمهلت پرداخت: %5\nشناسه پرداخت: %6")
                                .arg(bill->kind, bill->period, bill->area, amount, bill->dueDate, bill->paymentId);
    return success() + field("BillId", bill->billId) + field("Kind", bill->kind) + field("Area", bill->area)
        + field("Period", bill->period) + field("Amount", QString::number(bill->amount)) + field("DueDate", bill->dueDate)
        + field("PaymentId", bill->paymentId) + field("Summary", forReader(summary));
}

QString SampleCityMethods::todayEvents(QDate today) const
{
    const QString day = persianWeekday(today.dayOfWeek());
    QString events;
    QString summary = QStringLiteral("برنامه‌های امروز شهر، %1:").arg(day);
    for (const PortalStore::CityEvent& event : m_store.events(today.dayOfWeek())) {
        events += QStringLiteral("<Event>%1%2%3</Event>")
                      .arg(field("Time", event.time), field("Title", event.title), field("Place", event.place));
        summary += QStringLiteral("\n%1 — %2، %3").arg(event.time, event.title, event.place);
    }
    return success() + field("Day", day) + QStringLiteral("<Events>%1</Events>").arg(events)
        + field("Summary", forReader(summary));
}
