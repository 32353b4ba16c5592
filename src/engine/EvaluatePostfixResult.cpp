#include "engine/EvaluatePostfixResult.h"

#include "engine/NorvikEvaluationException.h"
#include "engine/NorvikEvaluator.h"

#include <QByteArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Past this many multiplications the power takes the rest in one step: only
// absurd exponents get there, and the exact product would take too long.
constexpr double kExactPowerSteps = 1'000'000;

bool isSpace(QChar character)
{
    return character == QLatin1Char(' ') || character == QLatin1Char('\t') || character == QLatin1Char('\n')
        || character == QLatin1Char('\v') || character == QLatin1Char('\f') || character == QLatin1Char('\r');
}

bool isDigit(QChar character)
{
    return character >= QLatin1Char('0') && character <= QLatin1Char('9');
}

qsizetype skipDigits(const QString& text, qsizetype at)
{
    while (at < text.size() && isDigit(text.at(at)))
        ++at;
    return at;
}

// The length of the leading decimal number at `start` (sign, digits, point,
// digits, exponent); 0 when there is none.
qsizetype numberLength(const QString& text, qsizetype start)
{
    qsizetype at = start;
    if (at < text.size() && (text.at(at) == QLatin1Char('+') || text.at(at) == QLatin1Char('-')))
        ++at;
    const qsizetype integerStart = at;
    at = skipDigits(text, at);
    qsizetype digits = at - integerStart;
    if (at < text.size() && text.at(at) == QLatin1Char('.')) {
        const qsizetype fractionStart = at + 1;
        const qsizetype fractionEnd = skipDigits(text, fractionStart);
        digits += fractionEnd - fractionStart;
        at = fractionEnd;
    }
    if (digits == 0)
        return 0;
    if (at < text.size() && (text.at(at) == QLatin1Char('e') || text.at(at) == QLatin1Char('E'))) {
        qsizetype exponent = at + 1;
        if (exponent < text.size() && (text.at(exponent) == QLatin1Char('+') || text.at(exponent) == QLatin1Char('-')))
            ++exponent;
        const qsizetype exponentEnd = skipDigits(text, exponent);
        if (exponentEnd > exponent)
            at = exponentEnd;
    }
    return at - start;
}

// A number past the range of a double, as strtod gives it: an infinity when
// its first significant digit stands above the units, else zero.
double readOutOfRange(const QByteArray& number)
{
    const bool negative = number.startsWith('-');
    const qsizetype exponentAt = std::max(number.indexOf('e'), number.indexOf('E'));
    const QByteArray mantissa = exponentAt < 0 ? number : number.left(exponentAt);
    const qsizetype point = mantissa.contains('.') ? mantissa.indexOf('.') : mantissa.size();
    qsizetype firstDigit = 0;
    while (firstDigit < mantissa.size() && (mantissa.at(firstDigit) < '1' || mantissa.at(firstDigit) > '9'))
        ++firstDigit;
    long long magnitude = firstDigit < point ? point - firstDigit : point - firstDigit + 1;
    if (exponentAt >= 0) {
        QByteArray exponent = number.mid(exponentAt + 1);
        if (exponent.startsWith('+'))
            exponent.remove(0, 1);
        int value = 0;
        const auto [end, error] = std::from_chars(exponent.constData(), exponent.constData() + exponent.size(), value);
        if (error == std::errc::result_out_of_range)
            value = exponent.startsWith('-') ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
        magnitude += value;
    }
    const double result = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -result : result;
}

} // namespace

double EvaluatePostfixResult::readNumber(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && isSpace(text.at(start)))
        ++start;
    // The texts that an infinite or undefined intermediate result is written as.
    const bool negative = start < text.size() && text.at(start) == QLatin1Char('-');
    const QStringView word = QStringView(text).mid(negative ? start + 1 : start);
    if (word.startsWith(QLatin1String("inf")))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (word.startsWith(QLatin1String("nan")))
        return std::numeric_limits<double>::quiet_NaN();
    const qsizetype length = numberLength(text, start);
    if (length == 0)
        return 0;
    // from_chars reads the C locale's form whatever the process locale is; it
    // takes no "+", and the length above has already bounded the number.
    QByteArray number = text.mid(start, length).toLatin1();
    if (number.startsWith('+'))
        number.remove(0, 1);
    double value = 0;
    const auto [end, error] = std::from_chars(number.constData(), number.constData() + number.size(), value);
    if (error == std::errc::result_out_of_range)
        return readOutOfRange(number);
    return value;
}

QString EvaluatePostfixResult::formatIntermediate(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    // to_chars rounds as C's printf does, on the binary value (0.25 is a tie
    // and gives 0.2), and writes a point whatever the process locale is.
    char buffer[std::numeric_limits<double>::max_exponent10 + 8];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    if (error != std::errc())
        return QStringLiteral("nan");
    return QString::fromLatin1(buffer, end - buffer);
}

double EvaluatePostfixResult::pow(double x, double n)
{
    double result = 1;
    if (!(n > 0))
        return result;
    const double count = std::ceil(n);
    for (double k = 1;; k += 1) {
        result *= x;
        if (!(k < n))
            break;
        const bool settled = result == 0 || !std::isfinite(result) || std::fabs(x) == 1;
        if (settled || k >= kExactPowerSteps) {
            // Further factors change at most the sign (or, past the exact
            // steps, are taken at once).
            const double remaining = count - k;
            if (!settled)
                return result * std::pow(x, remaining);
            if (x < 0 && std::fmod(remaining, 2) == 1)
                result = -result;
            break;
        }
    }
    return result;
}

double EvaluatePostfixResult::apply(QChar op, double a, double b)
{
    switch (op.unicode()) {
    case '^':
        return pow(a, b);
    case '*':
        return a * b;
    case '/':
        return a / b;
    case '+':
        return a + b;
    default:
        return a - b;
    }
}

QString EvaluatePostfixResult::getVariableValue(const QString& name) const
{
    for (const EvaluateVariableItem& variable : m_variables) {
        if (variable.name() == name)
            return variable.value();
    }
    return QString();
}

QString EvaluatePostfixResult::getFunctionValue(const QString& token)
{
    return m_norvikEvaluator.doEvaluateFunction(token);
}

double EvaluatePostfixResult::solvePostfix(QList<EvaluateCalcItem> postfix)
{
    postfix.append(EvaluateCalcItem(EvaluateCalcItem::TYPE_PARANTEZCLOSE, QStringLiteral(")")));
    QList<QString> stack;
    for (const EvaluateCalcItem& item : std::as_const(postfix)) {
        switch (item.type()) {
        case EvaluateCalcItem::TYPE_OPERAND:
            stack.append(item.value());
            break;
        case EvaluateCalcItem::TYPE_VARIABLE:
            stack.append(getVariableValue(item.value()));
            break;
        case EvaluateCalcItem::TYPE_FUNCTION:
            stack.append(getFunctionValue(item.value()));
            break;
        case EvaluateCalcItem::TYPE_OPERATOR: {
            const QChar op = item.value().at(0);
            if (!QStringLiteral("^*/+-").contains(op))
                break;
            if (stack.size() < 2)
                throw NorvikEvaluationException(QStringLiteral("operator ") + op + QStringLiteral(" lacks an operand"));
            m_b = readNumber(stack.takeLast());
            m_a = readNumber(stack.takeLast());
            stack.append(formatIntermediate(apply(op, m_a, m_b)));
            break;
        }
        case EvaluateCalcItem::TYPE_PARANTEZCLOSE:
            if (stack.isEmpty())
                throw NorvikEvaluationException(QStringLiteral("the expression has no value"));
            // Anything left below the top is ignored.
            m_result = readNumber(stack.takeLast());
            return m_result;
        default:
            break;
        }
    }
    return m_result;
}
