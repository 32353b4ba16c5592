#include "portal/SystemCommandArguments.h"

#include "engine/NorvikCommandRunner.h"
#include "engine/NorvikException.h"

namespace {

bool isReference(const QString& text)
{
    return text.startsWith(QLatin1Char('$'));
}

} // namespace

SystemCommandArguments::SystemCommandArguments(const NorvikScopePtr& params, NorvikCommandRunner& runner)
    : m_params(params)
    , m_runner(runner)
{
}

bool SystemCommandArguments::has(const QString& name) const
{
    return bound(name) != nullptr;
}

NorvikVariableValuePtr SystemCommandArguments::bound(const QString& name) const
{
    return m_params ? m_params->getVariable(name) : nullptr;
}

NorvikVariableValuePtr SystemCommandArguments::required(const QString& name) const
{
    auto value = bound(name);
    if (!value)
        throw NorvikNullReferenceException(QStringLiteral("system command argument \"%1\" was not passed").arg(name));
    return value;
}

QString SystemCommandArguments::in(const QString& name) const
{
    const auto value = bound(name);
    return value ? value->getStringValue() : QString();
}

QString SystemCommandArguments::inIndirect(const QString& name) const
{
    const QString text = in(name);
    if (!isReference(text))
        return text;
    const auto variable = m_runner.getParamValue(text);
    return variable ? variable->getStringValue() : QString();
}

int SystemCommandArguments::inInt(const QString& name) const
{
    return required(name)->getIntValue();
}

NorvikVariableValuePtr SystemCommandArguments::outTarget(const QString& name) const
{
    const QString reference = required(name)->getVariableName();
    if (!isReference(reference))
        return nullptr;
    return m_runner.getParamValue(reference);
}

void SystemCommandArguments::out(const QString& name, const QString& text) const
{
    if (auto target = outTarget(name))
        target->setStringValue(text);
}

NorvikVariableValuePtr SystemCommandArguments::namedTarget(const QString& name) const
{
    const QString reference = required(name)->getStringValue();
    auto target = isReference(reference) ? m_runner.getParamValue(reference) : nullptr;
    if (!target)
        throw NorvikNullReferenceException(QStringLiteral("system command argument \"%1\" names no variable: %2").arg(name, reference));
    return target;
}
