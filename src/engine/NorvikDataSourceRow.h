#pragma once
// One row of a data source: its id in its table and one text per field, in
// field order. Rows are shared objects: a selection holds the very rows of
// the table it was drawn from, so a value written through either is seen by
// both. A row keeps the field list of the data source that built it, which a
// selection shares with its table.

#include "engine/NorvikDataSourceNameValue.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class NorvikDataSource;
class NorvikDataSourceField;
class NorvikDataSourceRow;
using NorvikDataSourceRowPtr = std::shared_ptr<NorvikDataSourceRow>;
using NorvikDataSourceFieldList = std::vector<NorvikDataSourceField>;

class NorvikDataSourceRow {
public:
    // The field index that stands for the row id.
    static constexpr int ROWID_INDEX = -1;

    // One value per slot, position by position (the slot names are not
    // looked at: the slots must be in field order). The row id is 0 until set.
    NorvikDataSourceRow(const std::shared_ptr<NorvikDataSource>& dataSource, const NorvikDataSourceSlots& nameValues);
    static NorvikDataSourceRowPtr init(const std::shared_ptr<NorvikDataSource>& dataSource,
                                       const NorvikDataSourceSlots& nameValues);

    // -1: the row id as decimal text; a field's index: its value (the empty
    // text when absent); any other index: the empty text.
    QString getFieldValue(int index) const;
    // By field name only: the empty text when no field has the name ("id"
    // included, unless a field is called so).
    QString getFieldValue(const QString& name) const;
    QString getFieldValue(const char* name) const { return getFieldValue(QString::fromUtf8(name)); }
    // Raises std::out_of_range for an index that is not a value's.
    void setFieldValue(int index, const QString& text);

    int getRowId() const { return m_rowId; }
    void setRowId(int id) { m_rowId = id; }
    // The data source that built the row; null once it is gone.
    std::shared_ptr<NorvikDataSource> getDataSource() const { return m_dataSource.lock(); }
    int valueCount() const { return int(m_values.size()); }

private:
    int m_rowId = 0;
    QStringList m_values;
    std::weak_ptr<NorvikDataSource> m_dataSource;
    std::shared_ptr<const NorvikDataSourceFieldList> m_fields;
};
