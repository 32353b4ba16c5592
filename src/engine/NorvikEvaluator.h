#pragma once
// Computes the two value forms of the `set` command: a `value` (a variable
// reference or a literal) and an `expression` (arithmetic over numbers, "$"
// variables and function calls). Made afresh for each `set`; keeps nothing
// (the `set` command keeps its expression converted, see
// EvaluateCompiledExpression).

#include "engine/EvaluateCompiledExpression.h"
#include "engine/EvaluateVariableItem.h"
#include "engine/NorvikVariableValue.h"
#include "engine/XmlNode.h"

#include <QString>

#include <vector>

class MobileServiceItem;
class NorvikCommandRunner;

class NorvikEvaluator {
public:
    explicit NorvikEvaluator(MobileServiceItem* module) : m_module(module) {}

    // "$name": the runner's value object itself (null when its scope has no
    // such variable); any other text: a new string value holding it.
    NorvikVariableValuePtr doEvaluate(NorvikCommandRunner& runner, const QString& text);
    // A new string value holding the expression's result as the platform's
    // default text of a double (3 for 3.0, 1e+20). Raises
    // NorvikEvaluationException for an expression that cannot be evaluated.
    NorvikVariableValuePtr doEvaluateExpression(NorvikCommandRunner& runner, const QString& expression);
    // The same for an expression converted already; gives what its text gives.
    NorvikVariableValuePtr doEvaluateExpression(NorvikCommandRunner& runner, const EvaluateCompiledExpression& expression);
    // A snapshot of the runner's variables as texts. The evaluation reads the
    // variables an expression names from the scope instead, which gives the
    // same texts (see EvaluatePostfixResult); nothing calls it.
    std::vector<EvaluateVariableItem> prepareVariablesForEvaluate(NorvikCommandRunner& runner) const;

    // A call such as max(1,2): its arguments are bound to the function's
    // declared parameters and the command `call` runs it; the value is the
    // text of the runner's variable "$" + name afterwards.
    QString doEvaluateFunction(const QString& token);
    // The element that lists a function's declared parameters; this system has
    // no function provider, so there is none.
    XmlNodePtr getFunctionXmlInputParams(const QString& functionName) const;
    // The text before the first "("; raises NorvikEvaluationException without one.
    static QString extractFunctionName(const QString& token);
    void prepareFunctionArguments(XmlNode& outputParams, const QString& token, const XmlNode* inputParams);
    // Raises NorvikEvaluationException when there is no such parameter.
    static QString getArgumentName(const XmlNode* inputParams, int position);
    // Evaluates the argument, then names it after the parameter at its position.
    void addFunctionArgument(XmlNode& outputParams, const QString& argument, const XmlNode* inputParams, int position);

    MobileServiceItem* module() const { return m_module; }
    NorvikCommandRunner* commandRunner() const { return m_commandRunner; }

private:
    // Function arguments are expressions of their own; nesting deeper than
    // this fails instead of exhausting the stack.
    static constexpr int kMaxNesting = 64;

    MobileServiceItem* m_module = nullptr;
    NorvikCommandRunner* m_commandRunner = nullptr;
    int m_nesting = 0;
};
