#include "engine/NorvikEvaluator.h"

#include "engine/EvaluateInfixToPostfix.h"
#include "engine/EvaluatePostfixResult.h"
#include "engine/NorvikCommandRunner.h"
#include "engine/NorvikEvaluationException.h"

#include <exception>

NorvikVariableValuePtr NorvikEvaluator::doEvaluate(NorvikCommandRunner& runner, const QString& text)
{
    if (!text.isEmpty() && text.startsWith(QLatin1Char('$')))
        return runner.getParamValue(text);
    return NorvikVariableValue::fromString(text);
}

NorvikVariableValuePtr NorvikEvaluator::doEvaluateExpression(NorvikCommandRunner& runner, const QString& expression)
{
    return doEvaluateExpression(runner, EvaluateCompiledExpression(expression));
}

NorvikVariableValuePtr NorvikEvaluator::doEvaluateExpression(NorvikCommandRunner& runner,
    const EvaluateCompiledExpression& expression)
{
    if (m_nesting >= kMaxNesting)
        throw NorvikEvaluationException(QStringLiteral("expression nested too deeply"));
    struct NestingGuard {
        int& nesting;
        explicit NestingGuard(int& n) : nesting(++n) {}
        ~NestingGuard() { --nesting; }
    } guard(m_nesting);
    m_commandRunner = &runner;
    EvaluatePostfixResult evaluation(*this, runner.getLocalVariableProvidor().get());
    const double value = evaluation.solve(expression);
    NorvikVariableValuePtr result = NorvikVariableValue::init(NorvikVariableValue::_STRING);
    result->setDoubleValue(value);
    return result;
}

std::vector<EvaluateVariableItem> NorvikEvaluator::prepareVariablesForEvaluate(NorvikCommandRunner& runner) const
{
    std::vector<EvaluateVariableItem> variables;
    const NorvikScopePtr& scope = runner.getLocalVariableProvidor();
    if (!scope)
        return variables;
    for (const QString& name : scope->getParamNames()) {
        const NorvikVariableValuePtr value = scope->getValueByXMLName(name);
        variables.emplace_back(name, value ? value->getStringValue() : QString());
    }
    return variables;
}

QString NorvikEvaluator::extractFunctionName(const QString& token)
{
    const qsizetype open = token.indexOf(QLatin1Char('('));
    if (open < 0)
        throw NorvikEvaluationException(QStringLiteral("not a number, variable or call: ") + token);
    return token.left(open);
}

XmlNodePtr NorvikEvaluator::getFunctionXmlInputParams(const QString&) const
{
    // No service of this system has a function provider.
    return nullptr;
}

QString NorvikEvaluator::getArgumentName(const XmlNode* inputParams, int position)
{
    if (!inputParams)
        throw NorvikEvaluationException(QStringLiteral("the function declares no parameters"));
    int elementPosition = 0;
    for (const XmlNodePtr& child : inputParams->children()) {
        if (!child || !child->isElement())
            continue;
        if (elementPosition++ == position)
            return child->getAttribute(nullptr, QStringLiteral("name"));
    }
    throw NorvikEvaluationException(QStringLiteral("the function declares fewer parameters than it is given"));
}

void NorvikEvaluator::addFunctionArgument(XmlNode& outputParams, const QString& argument, const XmlNode* inputParams,
                                          int position)
{
    const QString value = doEvaluateExpression(*m_commandRunner, argument)->getStringValue();
    XmlNodePtr parameter = XmlNode::element(QStringLiteral("param"));
    parameter->setAttribute(QStringLiteral("name"), getArgumentName(inputParams, position));
    parameter->setAttribute(QStringLiteral("value"), value);
    outputParams.addChild(parameter);
}

void NorvikEvaluator::prepareFunctionArguments(XmlNode& outputParams, const QString& token, const XmlNode* inputParams)
{
    QString collected;
    int depth = 0;
    int position = 0;
    for (const QChar character : QStringView(token).mid(token.indexOf(QLatin1Char('(')) + 1)) {
        if (character == QLatin1Char('('))
            ++depth;
        else if (character == QLatin1Char(')'))
            --depth;
        if (character == QLatin1Char(',') && depth == 0) {
            addFunctionArgument(outputParams, collected, inputParams, position++);
            collected.clear();
            continue;
        }
        collected.append(character);
    }
    // What is left ends in the call's own ")"; a lone ")" is no argument.
    if (collected.size() >= 2)
        addFunctionArgument(outputParams, collected.chopped(1), inputParams, position);
}

QString NorvikEvaluator::doEvaluateFunction(const QString& token)
{
    if (!m_commandRunner)
        throw NorvikEvaluationException(QStringLiteral("a function evaluated outside an expression"));
    NorvikCommandRunner& runner = *m_commandRunner;
    const QString name = extractFunctionName(token);
    XmlNodePtr call = XmlNode::element(QStringLiteral("call"));
    call->setAttribute(QStringLiteral("function"), name);
    XmlNodePtr outputParams = XmlNode::element(QStringLiteral("outputParams"));
    call->addChild(outputParams);

    const XmlNodePtr inputParams = getFunctionXmlInputParams(name);
    prepareFunctionArguments(*outputParams, token, inputParams.get());
    try {
        runner.executeCommand(QStringLiteral("call"), call);
    } catch (const std::exception&) {
        // A call that fails leaves the function's value as it was.
    }
    const NorvikScopePtr& scope = runner.getLocalVariableProvidor();
    const NorvikVariableValuePtr result = scope ? scope->getValueByXMLName(QLatin1Char('$') + name) : nullptr;
    return result ? result->getStringValue() : QString();
}
