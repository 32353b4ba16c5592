#pragma once
// An expression converted to postfix once, to be evaluated many times: a
// `set` in a loop keeps it with its element instead of converting its text
// on every pass. Operand texts are read as numbers here, as the evaluation
// would read them; a variable name is kept with whether any scope could hold
// it (scopes hold names with ARABIC YEH only, and a name is matched exactly).

#include "engine/EvaluateCalcItem.h"

#include <QChar>
#include <QList>
#include <QString>

#include <vector>

class EvaluateCompiledExpression {
public:
    struct Step {
        int type = EvaluateCalcItem::TYPE_OPERATOR;
        // The operator of an operator step.
        QChar op;
        // The number of an operand step.
        double number = 0;
        // The token of a variable or function step.
        QString text;
        // A variable step whose name no scope holds.
        bool neverHeld = false;
    };

    // Raises NorvikEvaluationException where EvaluateInfixToPostfix::toPostfix does.
    explicit EvaluateCompiledExpression(const QString& expression);
    // A postfix list converted already.
    explicit EvaluateCompiledExpression(const QList<EvaluateCalcItem>& postfix);

    const std::vector<Step>& steps() const { return m_steps; }

private:
    std::vector<Step> m_steps;
};
