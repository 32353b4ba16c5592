#include "pages/PageDataSource.h"

#include "engine/NorvikException.h"
#include "engine/NorvikPageHolder.h"
#include "engine/NorvikVariableValue.h"

NorvikDataSourcePtr PageDataSource::named(const NorvikPageHolder* holder)
{
    if (!holder || !holder->xmlPage())
        throw NorvikNullReferenceException(QStringLiteral("the page has no holder"));
    const QString reference = holder->xmlPage()->getAttribute(nullptr, QStringLiteral("datasource"));
    const NorvikScopePtr& scope = holder->getLocalVariableProvidor();
    const NorvikVariableValuePtr variable = reference.isNull() || !scope ? nullptr : scope->getValueByXMLName(reference);
    if (!variable || !variable->getDataSourceValue())
        throw NorvikNullReferenceException(QStringLiteral("the page's datasource %1 names no data source").arg(reference));
    return variable->getDataSourceValue();
}

int PageDataSource::parseId(const QString& text, const QString& what)
{
    const auto value = NorvikVariableValue::parseDecimalInt(text);
    if (!value)
        throw NorvikNumberFormatException(QStringLiteral("%1 is not a decimal integer: %2").arg(what, text));
    return *value;
}
