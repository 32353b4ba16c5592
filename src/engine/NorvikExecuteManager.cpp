// The loops read their bounds and lists once, before the first pass, and
// build one branch runner that every pass reuses (so a body's own `vars`
// keep their values from pass to pass). Every pass counts against the run's
// budget, so that even a loop with an empty body comes to an end.

#include "engine/NorvikExecuteManager.h"

#include "engine/NorvikCommandBudget.h"
#include "engine/NorvikCommandRunner.h"
#include "engine/NorvikConditionManager.h"
#include "engine/NorvikException.h"
#include "engine/NorvikVariableValue.h"

#include <QStringList>

namespace {

int requireInt(const QString& text, const char* what)
{
    const auto n = NorvikVariableValue::parseDecimalInt(text);
    if (!n)
        throw NorvikNumberFormatException(QStringLiteral("%1 is not an integer: %2").arg(QLatin1String(what), text));
    return *n;
}

QString loopVariableName(const XmlNode& command)
{
    const QString name = command.getAttribute(nullptr, QStringLiteral("variable"));
    if (name.isNull())
        throw NorvikNullReferenceException(QStringLiteral("%1 without a variable").arg(command.nodeName()));
    return name;
}

NorvikVariableValuePtr requireLoopVariable(NorvikCommandRunner& runner, const QString& name)
{
    auto variable = runner.getParamValue(name);
    if (!variable)
        throw NorvikNullReferenceException(QStringLiteral("no loop variable ") + name);
    return variable;
}

}

void NorvikExecuteManager::runIf(NorvikCommandRunner& runner, const XmlNode& command)
{
    NorvikConditionManager conditions;
    XmlNodePtr branch;
    if (conditions.checkXMLCondition(runner, command.getChildNodeByTag(QStringLiteral("condition")).get())) {
        branch = command.getChildNodeByTag(QStringLiteral("doCommand"));
    } else {
        const auto otherwise = command.getChildNodeByTag(QStringLiteral("else"));
        if (!otherwise)
            return;
        branch = otherwise->getChildNodeByTag(QStringLiteral("doCommand"));
    }
    runner.createBranch(branch)->run();
}

void NorvikExecuteManager::runWhile(const XmlNode& command)
{
    auto body = m_commandRunner.createBranch(command.getChildNodeByTag(QStringLiteral("doCommand")));
    const auto condition = command.getChildNodeByTag(QStringLiteral("condition"));
    NorvikConditionManager conditions;
    while (conditions.checkXMLCondition(m_commandRunner, condition.get())) {
        NorvikCommandBudget::spend();
        body->run();
        if (body->lastRunFailed())
            return;
    }
}

void NorvikExecuteManager::runFor(const XmlNode& command)
{
    const QString name = loopVariableName(command);
    const int from = requireInt(command.getAttribute(&m_commandRunner, QStringLiteral("from")), "from");
    const int to = requireInt(command.getAttribute(&m_commandRunner, QStringLiteral("to")), "to");
    auto body = m_commandRunner.createBranch(command.getChildNodeByTag(QStringLiteral("doCommand")));
    if (from >= to)
        return;
    const auto variable = requireLoopVariable(m_commandRunner, name);
    for (int i = from; i < to; ++i) {
        NorvikCommandBudget::spend();
        variable->setIntValue(i);
        body->run();
        if (m_commandRunner.workIsOver())
            return;
    }
}

void NorvikExecuteManager::runForEach(const XmlNode& command)
{
    const QString name = loopVariableName(command);
    const auto params = command.getChildNodeByTag(QStringLiteral("params"));
    if (!params)
        throw NorvikDefinitionException(QStringLiteral("foreach without params"));
    QStringList texts;
    for (const auto& child : params->children()) {
        if (child->isElement())
            texts.append(child->getAttribute(&m_commandRunner, QStringLiteral("value")));
    }
    auto body = m_commandRunner.createBranch(command.getChildNodeByTag(QStringLiteral("doCommand")));
    if (texts.isEmpty())
        return;
    const auto variable = requireLoopVariable(m_commandRunner, name);
    for (const QString& text : texts) {
        NorvikCommandBudget::spend();
        variable->setStringValue(text);
        body->run();
        if (m_commandRunner.workIsOver())
            return;
    }
}
