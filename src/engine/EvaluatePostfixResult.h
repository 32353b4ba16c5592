#pragma once
// Evaluates a postfix list on a stack. Operands are texts; each operator reads
// its two operands as numbers and pushes its result as text with exactly one
// decimal ("%01.1f"), so every intermediate result is rounded to a tenth
// (10/3*3 is 9.9). That rounding is part of the behaviour stored services see.

#include "engine/EvaluateCalcItem.h"
#include "engine/EvaluateCompiledExpression.h"
#include "engine/EvaluateVariableItem.h"

#include <QList>
#include <QString>

#include <vector>

class NorvikEvaluator;
class NorvikLocalVariableProvidor;

class EvaluatePostfixResult {
public:
    // Variables are read from a snapshot of the runner's variables.
    EvaluatePostfixResult(NorvikEvaluator& evaluator, const std::vector<EvaluateVariableItem>& variables)
        : m_variables(&variables), m_norvikEvaluator(evaluator) {}
    // Variables are read from the scope as the expression names them. That
    // gives the texts a snapshot taken before the evaluation would hold:
    // nothing an expression runs writes a variable (a function call fails
    // before it binds an argument, and the binding is all it could write).
    EvaluatePostfixResult(NorvikEvaluator& evaluator, const NorvikLocalVariableProvidor* scope)
        : m_scope(scope), m_norvikEvaluator(evaluator) {}

    // Raises NorvikEvaluationException when an operator or the end finds too
    // few items, or a function token cannot be called.
    double solvePostfix(const QList<EvaluateCalcItem>& postfix);
    double solve(const EvaluateCompiledExpression& expression);
    // The text of the first snapshot entry of exactly that name (a scope
    // holds each name once); null when none.
    QString getVariableValue(const QString& name) const;
    QString getFunctionValue(const QString& token);
    // x multiplied in ceil(n) times; 1 when n is 0, negative or not a number.
    static double pow(double x, double n);

    // A text read as a number: leading white space skipped, then the longest
    // leading decimal number (sign, digits, point, exponent); "inf" and "nan"
    // as the operators write them; anything else, and no text, reads as 0.
    static double readNumber(const QString& text);
    // The "%01.1f" text of an intermediate result.
    static QString formatIntermediate(double value);

private:
    static double apply(QChar op, double a, double b);
    // What an intermediate result reads as once written as text.
    static double throughText(double value);
    QString heldText(const QString& name) const;

    const std::vector<EvaluateVariableItem>* m_variables = nullptr;
    const NorvikLocalVariableProvidor* m_scope = nullptr;
    NorvikEvaluator& m_norvikEvaluator;
    double m_result = 0;
    double m_a = 0;
    double m_b = 0;
};
