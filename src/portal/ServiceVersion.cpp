#include "portal/ServiceVersion.h"

#include <QStringList>

#include <algorithm>

namespace {

bool isNumber(QStringView part)
{
    return std::all_of(part.begin(), part.end(), [](QChar unit) { return unit >= u'0' && unit <= u'9'; });
}

// Digits compared as the number they write: without leading zeros the
// longer is the larger, and of two equally long the first differing digit decides.
int compareNumbers(QStringView a, QStringView b)
{
    while (a.size() > 1 && a.front() == u'0')
        a = a.mid(1);
    while (b.size() > 1 && b.front() == u'0')
        b = b.mid(1);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

int comparePart(QStringView a, QStringView b)
{
    if (a.isEmpty())
        a = u"0";
    if (b.isEmpty())
        b = u"0";
    if (isNumber(a) && isNumber(b))
        return compareNumbers(a, b);
    return a.compare(b);
}

} // namespace

int ServiceVersion::compare(const QString& a, const QString& b)
{
    const QStringList left = a.trimmed().split(QLatin1Char('.'));
    const QStringList right = b.trimmed().split(QLatin1Char('.'));
    const qsizetype parts = std::max(left.size(), right.size());
    for (qsizetype i = 0; i < parts; ++i) {
        const int order = comparePart(left.value(i), right.value(i));
        if (order != 0)
            return order < 0 ? -1 : 1;
    }
    return 0;
}
