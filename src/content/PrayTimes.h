#pragma once
// The city's prayer times for a whole year, looked up from the shipped table
// "ptt%d.bin" of the build kind: 365 records of six hour/minute byte pairs in
// Jalali day-of-year order, then the place name (a byte count of UTF-16 units,
// each high byte first). Every user makes its own table, read anew.
//
// A short file keeps the records read before its end; a day past the last
// record is answered with the last record, and a table with no record answers
// none, so a missing file leaves the callers' labels empty.

#include "content/PrayTime.h"
#include "foundation/Date.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class PrayTimes {
public:
    static constexpr int kDays = 365;
    static constexpr int kRecordSize = 12;

    // Reads "ptt<program type>.bin" from the shipped files.
    PrayTimes();
    // Reads the bytes of a table file.
    explicit PrayTimes(const QByteArray& bytes);

    static QString fileName(int programType) { return QStringLiteral("ptt%1").arg(programType); }

    // The record of a Jalali date; none when the table has no record.
    std::optional<PrayTime> getTimes(const Date& jalaliDate) const;

    const QList<PrayTime>& times() const { return m_times; }
    // Null when the place name could not be read.
    const QString& location() const { return m_location; }

private:
    void read(const QByteArray& bytes);

    QList<PrayTime> m_times;
    QString m_location;
};
