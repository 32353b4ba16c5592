#include "engine/EvaluatePostfixResult.h"

#include "engine/NorvikEvaluationException.h"
#include "engine/NorvikEvaluator.h"
#include "engine/NorvikLocalVariableProvidor.h"

#include <QByteArray>
#include <QVarLengthArray>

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
    // takes no "+", and the length above has already bounded the number,
    // which holds only ASCII characters.
    QVarLengthArray<char, 64> number;
    for (const QChar unit : QStringView(text).mid(start, length))
        number.append(char(unit.unicode()));
    const qsizetype skip = number.front() == '+' ? 1 : 0;
    double value = 0;
    const auto [end, error] = std::from_chars(number.constData() + skip, number.constData() + number.size(), value);
    if (error == std::errc::result_out_of_range)
        return readOutOfRange(QByteArray(number.constData() + skip, number.size() - skip));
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
    if (m_variables) {
        for (const EvaluateVariableItem& variable : *m_variables) {
            if (variable.name() == name)
                return variable.value();
        }
        return QString();
    }
    if (!m_scope || name.contains(QChar(0x06CC)))
        return QString();
    return heldText(name);
}

// A name without PERSIAN YEH, looked up exactly as a snapshot entry would be
// found: a "$" name is its variable's text; a name without "$" stands for
// itself when the scope holds it.
QString EvaluatePostfixResult::heldText(const QString& name) const
{
    if (!name.startsWith(QLatin1Char('$')))
        return m_scope->variables().contains(name) ? name : QString();
    const NorvikVariableValuePtr value = m_scope->getVariable(name);
    return value ? value->getStringValue() : QString();
}

QString EvaluatePostfixResult::getFunctionValue(const QString& token)
{
    return m_norvikEvaluator.doEvaluateFunction(token);
}

double EvaluatePostfixResult::throughText(double value)
{
    if (std::isnan(value))
        return std::numeric_limits<double>::quiet_NaN();
    if (std::isinf(value))
        return value;
    char buffer[std::numeric_limits<double>::max_exponent10 + 8];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    if (error != std::errc())
        return std::numeric_limits<double>::quiet_NaN();
    double read = 0;
    std::from_chars(buffer, end, read);
    return read;
}

double EvaluatePostfixResult::solvePostfix(const QList<EvaluateCalcItem>& postfix)
{
    return solve(EvaluateCompiledExpression(postfix));
}

// Every item is read as a number when it is pushed rather than when it is
// popped: reading has no effect, and each is read exactly once either way.
double EvaluatePostfixResult::solve(const EvaluateCompiledExpression& expression)
{
    QVarLengthArray<double, 32> stack;
    const auto finish = [&] {
        if (stack.isEmpty())
            throw NorvikEvaluationException(QStringLiteral("the expression has no value"));
        // Anything left below the top is ignored.
        m_result = stack.last();
        return m_result;
    };
    for (const EvaluateCompiledExpression::Step& step : expression.steps()) {
        switch (step.type) {
        case EvaluateCalcItem::TYPE_OPERAND:
            stack.append(step.number);
            break;
        case EvaluateCalcItem::TYPE_VARIABLE:
            stack.append(readNumber(step.neverHeld ? QString() : m_scope ? heldText(step.text) : getVariableValue(step.text)));
            break;
        case EvaluateCalcItem::TYPE_FUNCTION:
            stack.append(readNumber(getFunctionValue(step.text)));
            break;
        case EvaluateCalcItem::TYPE_OPERATOR: {
            if (!QStringLiteral("^*/+-").contains(step.op))
                break;
            if (stack.size() < 2)
                throw NorvikEvaluationException(QStringLiteral("operator ") + step.op + QStringLiteral(" lacks an operand"));
            m_b = stack.last();
            stack.removeLast();
            m_a = stack.last();
            stack.removeLast();
            stack.append(throughText(apply(step.op, m_a, m_b)));
            break;
        }
        case EvaluateCalcItem::TYPE_PARANTEZCLOSE:
            return finish();
        default:
            break;
        }
    }
    // The end marker.
    return finish();
}
