// Converting an expression once: the postfix list of EvaluateInfixToPostfix,
// with its operands read as numbers ahead of every evaluation.

#include "engine/EvaluateCompiledExpression.h"

#include "engine/EvaluateInfixToPostfix.h"
#include "engine/EvaluatePostfixResult.h"

EvaluateCompiledExpression::EvaluateCompiledExpression(const QString& expression)
    : EvaluateCompiledExpression(EvaluateInfixToPostfix().toPostfix(expression))
{
}

EvaluateCompiledExpression::EvaluateCompiledExpression(const QList<EvaluateCalcItem>& postfix)
{
    m_steps.reserve(size_t(postfix.size()));
    for (const EvaluateCalcItem& item : postfix) {
        Step step;
        step.type = item.type();
        switch (item.type()) {
        case EvaluateCalcItem::TYPE_OPERAND:
            step.number = EvaluatePostfixResult::readNumber(item.value());
            break;
        case EvaluateCalcItem::TYPE_OPERATOR:
            step.op = item.value().isEmpty() ? QChar() : item.value().at(0);
            break;
        case EvaluateCalcItem::TYPE_VARIABLE:
            step.text = item.value();
            step.neverHeld = item.value().contains(QChar(0x06CC));
            break;
        default:
            step.text = item.value();
            break;
        }
        m_steps.push_back(std::move(step));
    }
}
