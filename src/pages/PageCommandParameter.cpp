#include "pages/PageCommandParameter.h"

#include "engine/NorvikDataSource.h"
#include "engine/NorvikException.h"

NorvikVariableValuePtr PageCommandParameter::target(NorvikCommandRunner& runner, const NorvikScopePtr& scope,
    const QString& name)
{
    const NorvikVariableValuePtr parameter = scope ? scope->getVariable(name) : nullptr;
    if (!parameter)
        return nullptr;
    // The parameter was bound from a reference in the caller's list; write the
    // caller's variable of that name.
    const QString& reference = parameter->getVariableName();
    if (reference.isNull())
        return parameter;
    return runner.getParamValue(reference);
}

void PageCommandParameter::writeInt(NorvikCommandRunner& runner, const NorvikScopePtr& scope, const QString& name,
    int value)
{
    if (const auto variable = target(runner, scope, name))
        variable->setIntValue(value);
}

void PageCommandParameter::writeText(NorvikCommandRunner& runner, const NorvikScopePtr& scope, const QString& name,
    const QString& value)
{
    if (const auto variable = target(runner, scope, name))
        variable->setStringValue(value);
}

std::shared_ptr<NorvikDataSource> PageCommandParameter::dataSource(const NorvikScopePtr& scope, const QString& name)
{
    const NorvikVariableValuePtr parameter = scope ? scope->getVariable(name) : nullptr;
    if (!parameter || !parameter->getDataSourceValue())
        throw NorvikNullReferenceException(QStringLiteral("page command: the parameter %1 holds no data source").arg(name));
    return parameter->getDataSourceValue();
}
