/*
 * Text helpers that work unit by unit on UTF-16 text. Most entry points first pass their inputs
 * through requireText, so a null text raises NullReferenceException before any work is done. The
 * digit and letter conversions share mapUnits and its parallel tables. The money formatting picks
 * its group separator from the current layout direction (LM::isLtr) unless the caller passes one.
 */
#include "foundation/StringUtils.h"

#include "foundation/LM.h"
#include "foundation/NullReferenceException.h"

namespace {

const char16_t kWesternDigits[] = u"0123456789";
const char16_t kPersianDigits[] = u"۰۱۲۳۴۵۶۷۸۹";
const char16_t kArabicDigits[] = u"٠١٢٣٤٥٦٧٨٩";
const char16_t kArabicLetters[] = u"يك";
const char16_t kPersianLetters[] = u"یک";

void requireText(const QString& text, const char* operation)
{
    // The message names the operation, for example "StringUtils.Split: no text". Only a null
    // QString fails here; an empty one passes.
    if (text.isNull())
        throw NullReferenceException(QStringLiteral("StringUtils.%1: no text").arg(QLatin1String(operation)));
}

// Each unit of the source table replaced by the unit at the same position of the target table.
QString mapUnits(const QString& text, const char16_t* from, const char16_t* to, int count)
{
    // The copy keeps the length: a unit found in the first count entries of from is swapped for
    // the entry at the same index of to, and any other unit stays as it is.
    QString result = text;
    for (QChar& unit : result) {
        for (int i = 0; i < count; ++i) {
            if (unit.unicode() == from[i]) {
                unit = QChar(to[i]);
                break;
            }
        }
    }
    return result;
}

} // namespace

QStringList StringUtils::Split(const QString& text, const QString& delimiters)
{
    // Splitting "a,,b;" at ",;" gives ["a", "b"]. The run is handed out only when it is not empty,
    // so leading, trailing and repeated delimiters add no empty parts.
    requireText(text, "Split");
    requireText(delimiters, "Split");
    QStringList parts;
    QString run;
    for (QChar unit : text) {
        if (!delimiters.contains(unit)) {
            run.append(unit);
            continue;
        }
        if (!run.isEmpty()) {
            parts.append(run);
            run.clear();
        }
    }
    if (!run.isEmpty())
        parts.append(run);
    return parts;
}

QString StringUtils::removeChar(const QString& text, QChar unit)
{
    requireText(text, "removeChar");
    QString result = text;
    result.remove(unit);
    return result;
}

void StringUtils::replaceString(QString& buffer, const QString& oldText, const QString& newText)
{
    // All three are checked before the empty test below, so a null oldText still throws, while an
    // empty non-null one returns with the buffer unchanged.
    requireText(buffer, "replaceString");
    requireText(oldText, "replaceString");
    requireText(newText, "replaceString");
    // An empty old text occurs nowhere.
    if (oldText.isEmpty())
        return;
    buffer.replace(oldText, newText, Qt::CaseSensitive);
}

QString StringUtils::append(const QString& a, const QString& b)
{
    requireText(a, "append");
    requireText(b, "append");
    return a + b;
}

QString StringUtils::append(std::initializer_list<QString> texts)
{
    // Starts as an empty non-null text, so an empty list or a null first text gives "" and not a
    // null QString.
    QString joined = QStringLiteral("");
    for (const QString& text : texts) {
        if (text.isNull())
            break;
        joined += text;
    }
    return joined;
}

QString StringUtils::westernToPersianNumbers(const QString& text)
{
    requireText(text, "westernToPersianNumbers");
    return mapUnits(text, kWesternDigits, kPersianDigits, 10);
}

QString StringUtils::persianToWesternNumbers(const QString& text)
{
    requireText(text, "persianToWesternNumbers");
    // Two passes, Persian digits first and then Arabic-Indic digits, so a text that mixes both
    // sets comes out all Western.
    return mapUnits(mapUnits(text, kPersianDigits, kWesternDigits, 10), kArabicDigits, kWesternDigits, 10);
}

QString StringUtils::arabicToPersianCharachters(const QString& text)
{
    requireText(text, "arabicToPersianCharachters");
    return mapUnits(text, kArabicLetters, kPersianLetters, 2);
}

QString StringUtils::stripHtml(const QString& text)
{
    // isEmpty is also true for a null text, so null gives "" here and raises no exception.
    if (text.isEmpty())
        return QStringLiteral("");
    QString result = text;
    bool inside = false;
    for (QChar& unit : result) {
        if (unit == QLatin1Char('>')) {
            unit = QLatin1Char(' ');
            inside = false;
        } else if (unit == QLatin1Char('<') || unit == QLatin1Char('#')) {
            unit = QLatin1Char(' ');
            inside = true;
        } else if (inside) {
            unit = QLatin1Char(' ');
        }
    }
    return result;
}

bool StringUtils::areEqual(const QString& a, const QString& b)
{
    // A null text equals only another null one, so a null text and "" are not equal.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a.size() == b.size() && a == b;
}

bool StringUtils::isNumber(const QString& text)
{
    requireText(text, "isNumber");
    if (text.isEmpty())
        return false;
    // Only the separator of the current direction counts, so "1,000" is a number in a
    // left-to-right layout. A sign, a decimal point or a Persian digit makes the text not a
    // number.
    const QChar separator = getSpliter().at(0);
    for (QChar unit : text) {
        const bool digit = unit >= QLatin1Char('0') && unit <= QLatin1Char('9');
        if (!digit && unit != separator)
            return false;
    }
    return true;
}

QString StringUtils::getSpliter()
{
    return getSpliter(LM::isLtr());
}

QString StringUtils::getSpliter(bool ltr)
{
    return ltr ? QStringLiteral(",") : QStringLiteral("،");
}

QString StringUtils::createMoneyFormat(const QString& text)
{
    return createMoneyFormat(text, LM::isLtr());
}

QString StringUtils::createMoneyFormat(const QString& text, bool ltr)
{
    requireText(text, "createMoneyFormat");
    // Fewer than four units need no separator. Otherwise the last three units are split off and
    // the head is grouped recursively: "1234567" gives "1,234" and then "1,234,567".
    if (text.size() < 4)
        return text;
    const QString head = text.left(text.size() - 3);
    const QString tail = text.right(3);
    return createMoneyFormat(head) + getSpliter(ltr) + tail;
}

QString StringUtils::getMoneyFormat(int64_t amount)
{
    // The absolute value of the smallest amount does not fit; its digits do.
    QString digits = QString::number(amount);
    // Only the digits are grouped, and the sign goes after them: -1500 gives "1,500 -".
    if (digits.startsWith(QLatin1Char('-')))
        digits.remove(0, 1);
    QString formatted = createMoneyFormat(digits);
    if (amount < 0)
        formatted += QStringLiteral(" -");
    return formatted;
}
