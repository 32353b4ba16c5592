// Attribute resolution against an object's scope.

#include "engine/NorvikGeneric.h"

#include "engine/NorvikException.h"
#include "engine/NorvikModuleRuntime.h"

void NorvikGeneric::set_module(MobileServiceItem* serviceItem)
{
    m_run = NorvikModuleRuntime::runOf(serviceItem);
}

void NorvikGeneric::copyAllPropertiesTo(NorvikGeneric& other) const
{
    other.m_run = m_run;
    other.m_scope = m_scope;
}

NorvikVariableValuePtr NorvikGeneric::lookUp(const QString& reference) const
{
    if (!m_scope)
        throw NorvikNullReferenceException(QStringLiteral("no scope to resolve ") + reference);
    return m_scope->getValueByXMLName(reference);
}

QString NorvikGeneric::prepareXMLAttributeValue(const QString& text) const
{
    if (!text.startsWith(QLatin1Char('$')))
        return text;
    const auto value = lookUp(text);
    return value ? value->getStringValue() : QString();
}

QString NorvikGeneric::prepareXMLAttributeAsImageValue(const QString& text) const
{
    if (!text.startsWith(QLatin1Char('$')))
        return text;
    const auto value = lookUp(text);
    if (!value)
        return {};
    if (value->getType() == NorvikVariableValue::_IMAGE)
        return text;
    return value->getStringValue();
}

NorvikVariableValuePtr NorvikGeneric::getParamValue(const QString& text) const
{
    return lookUp(text);
}
