#include "engine/EvaluateInfixToPostfix.h"

#include "engine/NorvikEvaluationException.h"

namespace {

const QChar kQuote = QLatin1Char('"');
const QChar kSpace = QLatin1Char(' ');
const QChar kOpen = QLatin1Char('(');
const QChar kClose = QLatin1Char(')');
const QChar kPower = QLatin1Char('^');
const QChar kModulo = QLatin1Char('%');

bool isParenthesis(QChar character)
{
    return character == kOpen || character == kClose;
}

} // namespace

QString EvaluateInfixToPostfix::prepareText(const QString& text)
{
    // Spaces outside double quotes go; everything else (the quotes too) stays.
    QString kept;
    kept.reserve(text.size() + 1);
    bool quoted = false;
    for (const QChar character : text) {
        if (character == kQuote)
            quoted = !quoted;
        if (quoted || character != kSpace)
            kept.append(character);
    }
    // The end marker: its ")" flushes the operator stack.
    kept.append(kClose);
    return kept;
}

bool EvaluateInfixToPostfix::isOperand(QChar character)
{
    return (character >= QLatin1Char('0') && character <= QLatin1Char('9')) || character == QLatin1Char('.');
}

bool EvaluateInfixToPostfix::isOperator(QChar character) const
{
    return character == ch1 || character == ch2 || character == ch3 || character == ch4 || character == kPower
        || character == kModulo;
}

QString EvaluateInfixToPostfix::getOperand()
{
    int end = i;
    while (end < qLength && isOperand(Q.at(end)))
        ++end;
    if (end == i)
        return QStringLiteral("");
    const QString token = Q.mid(i, end - i);
    i = end - 1;
    return token;
}

QString EvaluateInfixToPostfix::getVariable()
{
    if (Q.at(i) != QLatin1Char('$'))
        return QStringLiteral("");
    int end = i;
    // The end marker is never part of a variable.
    while (end < qLength - 1 && !isOperator(Q.at(end))) {
        // A parenthesis inside makes this no variable; the function rule reads it.
        if (isParenthesis(Q.at(end)))
            return QStringLiteral("");
        ++end;
    }
    const QString token = Q.mid(i, end - i);
    i = end - 1;
    return token;
}

QString EvaluateInfixToPostfix::getFunction()
{
    int end = i;
    int depth = 0;
    while (true) {
        if (end >= qLength) {
            if (depth < 1)
                break;
            throw NorvikEvaluationException(QStringLiteral("a call's parentheses are still open at the end of ") + Q);
        }
        const QChar character = Q.at(end);
        if (depth < 1 && isOperator(character))
            break;
        ++end;
        if (character == kOpen) {
            ++depth;
        } else if (character == kClose) {
            --depth;
            if (depth == 0)
                break;
        }
    }
    if (end == i)
        return QStringLiteral("");
    const QString token = Q.mid(i, end - i);
    i = end - 1;
    return token;
}

std::optional<EvaluateCalcItem> EvaluateInfixToPostfix::getItem()
{
    QString token = getOperand();
    if (!token.isEmpty())
        return EvaluateCalcItem(EvaluateCalcItem::TYPE_OPERAND, token);
    const QChar character = Q.at(i);
    if (isOperator(character))
        return EvaluateCalcItem(EvaluateCalcItem::TYPE_OPERATOR, QString(character));
    if (character == kOpen)
        return EvaluateCalcItem(EvaluateCalcItem::TYPE_PARANTEZOPEN, QString(character));
    if (character == kClose)
        return EvaluateCalcItem(EvaluateCalcItem::TYPE_PARANTEZCLOSE, QString(character));
    token = getVariable();
    if (!token.isEmpty())
        return EvaluateCalcItem(EvaluateCalcItem::TYPE_VARIABLE, token);
    token = getFunction();
    if (!token.isEmpty())
        return EvaluateCalcItem(EvaluateCalcItem::TYPE_FUNCTION, token);
    return std::nullopt;
}

void EvaluateInfixToPostfix::popToOpeningParenthesis(QList<EvaluateCalcItem>& stack, QList<EvaluateCalcItem>& output)
{
    if (stack.isEmpty())
        throw NorvikEvaluationException(QStringLiteral("more closing than opening parentheses"));
    // Pops down to (and including) the first item whose text is that of the
    // bottom item, normally the opening parenthesis pushed at the start.
    const QString bottom = stack.first().value();
    while (!stack.isEmpty()) {
        const EvaluateCalcItem top = stack.takeLast();
        if (!top.isParenthesis())
            output.append(top);
        if (top.value() == bottom)
            break;
    }
}

QList<EvaluateCalcItem> EvaluateInfixToPostfix::toPostfix(const QString& text)
{
    Q = prepareText(text);
    qLength = int(Q.size());
    QList<EvaluateCalcItem> output;
    QList<EvaluateCalcItem> stack{EvaluateCalcItem(EvaluateCalcItem::TYPE_PARANTEZOPEN, QString(kOpen))};
    for (i = 0; i < qLength; ++i) {
        const std::optional<EvaluateCalcItem> item = getItem();
        if (!item)
            continue;
        const QString& value = item->value();
        switch (item->type()) {
        case EvaluateCalcItem::TYPE_OPERAND:
        case EvaluateCalcItem::TYPE_VARIABLE:
        case EvaluateCalcItem::TYPE_FUNCTION:
            output.append(*item);
            break;
        case EvaluateCalcItem::TYPE_PARANTEZOPEN:
            stack.append(*item);
            break;
        case EvaluateCalcItem::TYPE_PARANTEZCLOSE:
            popToOpeningParenthesis(stack, output);
            break;
        case EvaluateCalcItem::TYPE_OPERATOR: {
            const QChar op = value.at(0);
            // One pop at most, never a loop: the results of mixed expressions
            // that services rely on depend on it.
            if (op == ch1 || op == ch2) {
                if (!stack.isEmpty() && (stack.last().value() == QString(ch1) || stack.last().value() == QString(ch2)))
                    output.append(stack.takeLast());
                stack.append(*item);
            } else if (op == ch3 || op == ch4) {
                const QString top = stack.isEmpty() ? QString() : stack.last().value();
                if (top == QString(ch1) || top == QString(ch2) || top == QString(ch3) || top == QString(ch4))
                    output.append(stack.takeLast());
                stack.append(*item);
            } else if (op == kPower) {
                stack.append(*item);
            }
            // "%" is dropped.
            break;
        }
        default:
            break;
        }
    }
    return output;
}
