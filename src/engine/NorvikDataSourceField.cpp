/*
 * Turns definition type names into the field type constants by their position in fixed lists, so
 * each list's order must stay string, int, boolean to match the values 0, 1 and 2.
 */
#include "engine/NorvikDataSourceField.h"

int NorvikDataSourceField::getTypeByString(const QString& name)
{
    // A name that is not in the list gets -1 from indexOf, which is TYPE_UNKNOWN.
    return int(tableFieldsTypes().indexOf(name));
}

int NorvikDataSourceField::getWinTypeByString(const QString& name)
{
    // Int64 is tested first and without regard to case; the others are exact.
    if (name.compare(QStringLiteral("System.Int64"), Qt::CaseInsensitive) == 0)
        return TYPE_INT;
    return int(tableWinFieldsTypes().indexOf(name));
}

QStringList NorvikDataSourceField::tableFieldsTypes()
{
    return {QStringLiteral("string"), QStringLiteral("int"), QStringLiteral("boolean")};
}

QStringList NorvikDataSourceField::tableWinFieldsTypes()
{
    return {QStringLiteral("System.String"), QStringLiteral("System.Int32"), QStringLiteral("System.Boolean")};
}
