// Data sources in memory: type names, row ids, enumeration, the sample match
// and selections that share their table's rows.
#include "engine/NorvikDataSource.h"

#include <gtest/gtest.h>

namespace {

// A table with the fields name (string) and count (int), not saved anywhere.
NorvikDataSourcePtr makeTable()
{
    NorvikDataSourcePtr table = NorvikDataSource::init("Items", false, 0, "5", {});
    table->addField({"name", NorvikDataSourceField::TYPE_STRING, ""});
    table->addField({"count", NorvikDataSourceField::TYPE_INT, ""});
    return table;
}

NorvikDataSourceRowPtr addRow(const NorvikDataSourcePtr& table, const QString& name, const QString& count)
{
    NorvikDataSourceSlots values = table->createEmptyNameValueStructure();
    NorvikDataSource::prepareRowForStore(values, "name", name);
    NorvikDataSource::prepareRowForStore(values, "count", count);
    NorvikDataSourceRowPtr row = NorvikDataSourceRow::init(table, values);
    table->insertRow(row);
    return row;
}

QList<int> idsOf(const NorvikDataSourcePtr& dataSource)
{
    QList<int> ids;
    for (const NorvikDataSourceRowPtr& row : dataSource->getAllRows())
        ids.append(row->getRowId());
    return ids;
}

// A sample that tests only the name field.
NorvikDataSourceSlots nameSample(const NorvikDataSourcePtr& table, const QString& pattern)
{
    NorvikDataSourceSlots sample = table->createEmptyNameValueStructure();
    NorvikDataSource::prepareRowForStore(sample, "name", pattern);
    return sample;
}

} // namespace

TEST(DataSourceFieldTest, TypeNamesAreReadByTheirTables)
{
    const struct {
        const char* name;
        int shortType;
        int winType;
    } cases[] = {
        {"string", 0, -1},          {"int", 1, -1},           {"boolean", 2, -1},
        {"String", -1, -1},         {"System.String", -1, 0}, {"System.Int32", -1, 1},
        {"system.int32", -1, -1},   {"System.Int64", -1, 1},  {"system.int64", -1, 1},
        {"System.Boolean", -1, 2},  {"System.Double", -1, -1}, {"", -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NorvikDataSourceField::getTypeByString(c.name), c.shortType) << c.name;
        EXPECT_EQ(NorvikDataSourceField::getWinTypeByString(c.name), c.winType) << c.name;
    }
}

TEST(DataSourceTest, RowIdsAreGivenOnceInAscendingOrder)
{
    NorvikDataSourcePtr table = makeTable();
    addRow(table, "a", "1");
    addRow(table, "b", "2");
    addRow(table, "c", "3");
    EXPECT_EQ(idsOf(table), QList<int>({1, 2, 3}));
    EXPECT_EQ(table->peekNextId(), 4);

    EXPECT_TRUE(table->deleteRowById(2));
    EXPECT_EQ(addRow(table, "d", "4")->getRowId(), 4);
    EXPECT_EQ(idsOf(table), QList<int>({1, 3, 4}));

    table->insertRowById(10, NorvikDataSourceRow::init(table, table->createEmptyNameValueStructure()));
    EXPECT_EQ(table->peekNextId(), 11);
    const NorvikDataSourceRowPtr replacement = NorvikDataSourceRow::init(table, nameSample(table, "again"));
    table->insertRowById(3, replacement);
    EXPECT_EQ(table->peekNextId(), 11);
    EXPECT_EQ(table->getRecordByRowId(3), replacement);
    EXPECT_EQ(table->getRowsCount(), 4);
}

TEST(DataSourceTest, RowsAreFoundByPositionInIdOrder)
{
    NorvikDataSourcePtr table = makeTable();
    const NorvikDataSourceRowPtr row3 = NorvikDataSourceRow::init(table, table->createEmptyNameValueStructure());
    const NorvikDataSourceRowPtr row7 = NorvikDataSourceRow::init(table, table->createEmptyNameValueStructure());
    table->insertRowById(7, row7);
    table->insertRowById(3, row3);
    EXPECT_EQ(table->getRowByIndex(0), row3);
    EXPECT_EQ(table->getRowByIndex(1), row7);
    EXPECT_EQ(table->getRowByIndex(2), nullptr);
    EXPECT_EQ(table->getRowByIndex(-1), nullptr);

    NorvikDataSource::Enumerator rows = table->getEnumerator();
    ASSERT_TRUE(rows.hasMoreElements());
    EXPECT_EQ(rows.nextElement(), row3);
    EXPECT_EQ(rows.nextElement(), row7);
    EXPECT_FALSE(rows.hasMoreElements());
}

TEST(DataSourceTest, FieldsAreReadByIndexOrByName)
{
    NorvikDataSourcePtr table = makeTable();
    NorvikDataSourceSlots values = table->createEmptyNameValueStructure();
    NorvikDataSource::prepareRowForStore(values, "name", "tea");
    NorvikDataSource::prepareRowForStore(values, "nosuchfield", "ignored");
    const NorvikDataSourceRowPtr row = NorvikDataSourceRow::init(table, values);
    table->insertRowById(7, row);

    EXPECT_EQ(table->getFieldIndex("id"), -1);
    EXPECT_EQ(table->getFieldIndex("missing"), -1);
    EXPECT_EQ(table->getFieldIndex("count"), 1);
    EXPECT_EQ(row->getFieldValue(-1), "7");
    EXPECT_EQ(row->getFieldValue(0), "tea");
    EXPECT_EQ(row->getFieldValue(1), "");          // absent value
    EXPECT_FALSE(row->getFieldValue(1).isNull());
    EXPECT_EQ(row->getFieldValue(2), "");          // outside the fields
    // By name only fields are found: "id" is no field here.
    EXPECT_EQ(row->getFieldValue("id"), "");
    EXPECT_EQ(row->getFieldValue("name"), "tea");
    EXPECT_EQ(table->getRowFieldValue(*row, "name"), "tea");
    EXPECT_THROW(row->setFieldValue(2, "x"), std::out_of_range);

    NorvikDataSourcePtr withId = NorvikDataSource::init("T", false, 0, "1", {});
    withId->addField({"id", NorvikDataSourceField::TYPE_STRING, ""});
    NorvikDataSourceSlots idValues = withId->createEmptyNameValueStructure();
    NorvikDataSource::prepareRowForStore(idValues, "id", "own");
    const NorvikDataSourceRowPtr idRow = NorvikDataSourceRow::init(withId, idValues);
    withId->insertRow(idRow);
    EXPECT_EQ(idRow->getFieldValue("id"), "own");
    EXPECT_EQ(withId->getFieldIndex("id"), -1);

    // No name at all is no field's name, even beside a field named by the
    // empty text, and it raises nothing.
    NorvikDataSourcePtr unnamed = NorvikDataSource::init("U", false, 0, "1", {});
    unnamed->addField({"", NorvikDataSourceField::TYPE_STRING, ""});
    unnamed->addField({"name", NorvikDataSourceField::TYPE_STRING, ""});
    NorvikDataSourceSlots unnamedValues = unnamed->createEmptyNameValueStructure();
    NorvikDataSource::prepareRowForStore(unnamedValues, "", "blank");
    const NorvikDataSourceRowPtr unnamedRow = NorvikDataSourceRow::init(unnamed, unnamedValues);
    unnamed->insertRow(unnamedRow);
    EXPECT_EQ(unnamed->getFieldIndex(QString()), -1);
    EXPECT_EQ(unnamed->getFieldIndex(""), 0);
    EXPECT_EQ(unnamedRow->getFieldValue(QString()), "");
    EXPECT_EQ(unnamedRow->getFieldValue(""), "blank");
    EXPECT_EQ(table->getFieldIndex(QString()), -1);
}

TEST(DataSourceTest, SampleValuesMatchWithWildcardsAtTheEnds)
{
    const struct {
        const char* value;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"ab", "%ab%", true},   {"xaby", "%ab%", true}, {"a b", "%ab%", false}, {"abc", "ab%", true},
        {"cab", "ab%", false},  {"cab", "%ab", true},   {"abc", "%ab", false},  {"ab", "ab", true},
        {"abc", "ab", false},   {"AB", "ab", false},    {"x", "%%", false},     {"", "%%", false},
        {"x", "%", true},       {"", "%", true},        {"", "", true},         {"x", "", false},
        {"a%b", "a%b", true},   {"axb", "a%b", false},  {"%", "%%%", true},     {"ab%", "ab%%", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NorvikDataSource::isLike(c.value, c.pattern), c.matches) << c.value << " like " << c.pattern;
}

TEST(DataSourceTest, SelectionHoldsTheMatchingRowsOfItsTable)
{
    NorvikDataSourcePtr table = makeTable();
    addRow(table, "apple", "1");
    addRow(table, "", "2");
    addRow(table, "pineapple", "3");
    addRow(table, "pear", "4");
    addRow(table, "apricot", "5");

    EXPECT_EQ(idsOf(table->selectRowsBySampleRow(-1, table->createEmptyNameValueStructure())),
              QList<int>({1, 2, 3, 4, 5}));
    EXPECT_EQ(idsOf(table->selectRowsBySampleRow(-1, {})), QList<int>({1, 2, 3, 4, 5}));
    EXPECT_EQ(idsOf(table->selectRowsBySampleRow(0, nameSample(table, "%apple"))), QList<int>({1, 3}));
    EXPECT_EQ(idsOf(table->selectRowsBySampleRow(-1, nameSample(table, ""))), QList<int>({2}));
    EXPECT_EQ(idsOf(table->selectRowsBySampleRow(-1, nameSample(table, "%"))), QList<int>({1, 2, 3, 4, 5}));
    EXPECT_EQ(idsOf(table->selectRowsBySampleRow(5, nameSample(table, "ap%"))), QList<int>({5}));
    EXPECT_EQ(idsOf(table->selectRowsBySampleRow(5, nameSample(table, "pear"))), QList<int>());
    EXPECT_EQ(idsOf(table->selectRowsBySampleRow(9, {})), QList<int>());

    const NorvikDataSourcePtr selection = table->selectRowsBySampleRow(-1, nameSample(table, "ap%"));
    EXPECT_EQ(selection->getName(), "Items");
    EXPECT_EQ(selection->fields(), table->fields());
    EXPECT_EQ(selection->getBaseDataSource(), table);
    EXPECT_EQ(selection->peekNextId(), 6);
    EXPECT_EQ(selection->getRecordByRowId(1), table->getRecordByRowId(1));

    const NorvikDataSourcePtr narrower = selection->selectRowsBySampleRow(-1, nameSample(table, "%cot"));
    EXPECT_EQ(idsOf(narrower), QList<int>({5}));
    EXPECT_EQ(narrower->getBaseDataSource(), table);
    EXPECT_EQ(table->getBaseDataSource(), table);
}

TEST(DataSourceTest, SelectionSharesRowsButNotMembership)
{
    NorvikDataSourcePtr table = makeTable();
    addRow(table, "one", "1");
    addRow(table, "two", "2");
    const NorvikDataSourcePtr selection = table->selectRowsBySampleRow(-1, {});

    selection->getRecordByRowId(2)->setFieldValue(0, "changed");
    EXPECT_EQ(table->getRecordByRowId(2)->getFieldValue(0), "changed");

    // Removing from the table leaves the selection's row; inserting into the
    // selection does not reach the table.
    table->deleteRowById(1);
    EXPECT_EQ(selection->getRowsCount(), 2);
    addRow(selection, "only in selection", "9");
    EXPECT_EQ(selection->getRowsCount(), 3);
    EXPECT_EQ(table->getRowsCount(), 1);
}
