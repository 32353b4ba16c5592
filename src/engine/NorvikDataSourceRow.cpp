#include "engine/NorvikDataSourceRow.h"

#include "engine/NorvikDataSource.h"

#include <stdexcept>

NorvikDataSourceRow::NorvikDataSourceRow(const std::shared_ptr<NorvikDataSource>& dataSource,
                                         const NorvikDataSourceSlots& nameValues)
    : m_dataSource(dataSource)
    , m_fields(dataSource ? dataSource->fields() : std::make_shared<NorvikDataSourceFieldList>())
{
    m_values.reserve(nameValues.size());
    for (const NorvikDataSourceNameValue& nameValue : nameValues)
        m_values.append(nameValue.value);
}

NorvikDataSourceRowPtr NorvikDataSourceRow::init(const std::shared_ptr<NorvikDataSource>& dataSource,
                                                 const NorvikDataSourceSlots& nameValues)
{
    return std::make_shared<NorvikDataSourceRow>(dataSource, nameValues);
}

QString NorvikDataSourceRow::getFieldValue(int index) const
{
    if (index == ROWID_INDEX)
        return QString::number(m_rowId);
    if (index < 0 || index >= int(m_fields->size()) || index >= m_values.size())
        return QStringLiteral("");
    const QString& value = m_values.at(index);
    return value.isNull() ? QStringLiteral("") : value;
}

QString NorvikDataSourceRow::getFieldValue(const QString& name) const
{
    // The row asks the field list of the data source that built it, which is
    // what that data source's getRowFieldValue looks at. No name finds no field.
    if (name.isNull())
        return QStringLiteral("");
    for (size_t index = 0; index < m_fields->size(); ++index) {
        if ((*m_fields)[index].name() == name)
            return getFieldValue(int(index));
    }
    return QStringLiteral("");
}

void NorvikDataSourceRow::setFieldValue(int index, const QString& text)
{
    if (index < 0 || index >= m_values.size())
        throw std::out_of_range("row value index out of range");
    m_values[index] = text;
}
