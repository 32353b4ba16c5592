#include "content/PrayTimes.h"

#include "foundation/DataScanException.h"
#include "foundation/IOReader.h"
#include "foundation/PersianCalendar.h"
#include "foundation/ZeltoUtils.h"
#include "platform/PlatformPaths.h"

#include <QFile>

#include <algorithm>

namespace {

QByteArray shippedTable()
{
    const QString path = PlatformPaths::instance().pathForResource(PrayTimes::fileName(ZeltoUtils::getTarget()),
        QStringLiteral("bin"));
    QFile file(path);
    if (path.isNull() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

PrayTimes::PrayTimes()
{
    read(shippedTable());
}

PrayTimes::PrayTimes(const QByteArray& bytes)
{
    read(bytes);
}

// A read past the end ends the part it happens in: the day records keep what
// was read, and the place name is still tried at the position reached.
void PrayTimes::read(const QByteArray& bytes)
{
    IOReader reader(bytes);
    try {
        while (m_times.size() < kDays) {
            int values[12];
            for (int& v : values)
                v = reader.readByte2();
            PrayTime day;
            day.setTime1(ZeltoTime(values[0], values[1]));
            day.setTime2(ZeltoTime(values[2], values[3]));
            day.setTime3(ZeltoTime(values[4], values[5]));
            day.setTime4(ZeltoTime(values[6], values[7]));
            day.setTime5(ZeltoTime(values[8], values[9]));
            day.setTime6(ZeltoTime(values[10] == 24 ? 0 : values[10], values[11]));
            m_times.append(day);
        }
    } catch (const DataScanException&) {
    }
    try {
        const int n = reader.readByte2();
        QString name;
        for (int i = 0; i < n; ++i) {
            const int high = reader.readByte2();
            const int low = reader.readByte2();
            name.append(QChar(char16_t(high * 256 + low)));
        }
        m_location = name;
    } catch (const DataScanException&) {
    }
}

std::optional<PrayTime> PrayTimes::getTimes(const Date& jalaliDate) const
{
    if (m_times.isEmpty())
        return std::nullopt;
    const int row = PersianCalendar::getDayNumber(jalaliDate) - 1;
    return m_times.at(std::clamp(row, 0, int(m_times.size()) - 1));
}
