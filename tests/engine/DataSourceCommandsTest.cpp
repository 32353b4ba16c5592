// The seven data-source commands as a workflow writes them, carried out by
// the manager over a real store: selections by sample, inserts, deletes and
// updates through selections, counts, rows and their field values.
#include "DataSourceStoreFolder.h"

#include "engine/MobileDataSourceProvider.h"
#include "engine/NorvikCommandRunner.h"
#include "engine/NorvikException.h"
#include "engine/NorvikXMLUtils.h"
#include "foundation/TobrinDatabaseHelper.h"
#include "gen/DataSourceDefinitionGenerator.h"

#include <gtest/gtest.h>

namespace {

// Builds the shared shop table. The flag picks both the name and whether it is stored, so the
// fixture gets a stored "Products" and an unstored "Cart" with the same fields and rows. Default
// rows take ids in order: tea=1, green tea=2, coffee=3, teapot=4. Every expected id list below
// depends on these ids.
DataSourceDefinition shopDefinition(bool permanent)
{
    DataSourceDefinition definition;
    definition.name = permanent ? "Products" : "Cart";
    definition.permanent = permanent;
    definition.fields = {{"title", "System.String"}, {"price", "System.Int32"}, {"stock", "System.Boolean"}};
    definition.rows = {{QString("tea"), 40, true}, {QString("green tea"), 55, true}, {QString("coffee"), 90, false},
                       {QString("teapot"), 300, true}};
    return definition;
}

class DataSourceCommandsTest : public ::testing::Test {
protected:
    DataSourceCommandsTest()
    {
        // Both tables are read under service id "12", so a stored table is named "12_" plus its
        // name, the form storedIds reads back.
        manager = MobileDataSourceProvider::createInstance(
            writeDataSourceDefinitions({shopDefinition(true), shopDefinition(false)}), "12");
        // Every variable a command writes into is declared here first, with an empty value of the
        // right kind. The failing cases aimed at "$nope" show that an undeclared target throws.
        scope = NorvikLocalVariableProvidor::init();
        // "$sel2" is left empty on purpose. The update test uses it to show that a variable
        // without a data source changes nothing.
        for (const char* name : {"$sel", "$sel2", "$other"})
            scope->setVariable(name, NorvikVariableValue::init(NorvikVariableValue::_DATASOURCE));
        scope->setVariable("$row", NorvikVariableValue::init(NorvikVariableValue::_DATASOURCE_ROW));
        for (const char* name : {"$n", "$title", "$price", "$id"})
            scope->setVariable(name, NorvikVariableValue::init(NorvikVariableValue::_INT));
        // Attribute values that start with '$' are resolved through this scope. "$name" names the
        // Products table and "$pattern" supplies a like-pattern.
        scope->setVariable("$name", NorvikVariableValue::fromString("Products"));
        scope->setVariable("$pattern", NorvikVariableValue::fromString("%tea%"));
        // The manager's methods take this runner to resolve '$' attributes against the scope
        // above, so it is built once around a bare doCommand element.
        runner = NorvikCommandRunner::init(XmlNode::element("doCommand"), scope, nullptr, nullptr);
    }

    static XmlNodePtr command(const QString& xml)
    {
        XmlNodePtr element = NorvikXMLUtils::parseXMLFromString(xml);
        // EXPECT rather than ASSERT, because this helper returns a value. The XML is printed so a
        // bad case in a table can be found.
        EXPECT_TRUE(element) << xml.toStdString();
        return element;
    }
    // The manager's part of dataSourceSelect, its result put into the target
    // here; the runner's own part (a target the scope lacks) is tested in a
    // running service (DataSourceWorkflowTest).
    void select(const QString& xml)
    {
        const XmlNodePtr element = command(xml);
        // The manager only builds and returns the selection. Copying it into the toDataSourceName
        // variable happens on the next line through getParamValue, so later helpers can read it
        // with held().
        const NorvikVariableValuePtr result = manager->selectRowsFromXML(*runner, *element);
        runner->getParamValue(element->getAttribute(nullptr, "toDataSourceName"))->setValue(*result);
    }
    NorvikDataSourcePtr held(const char* name) { return scope->getVariable(name)->getDataSourceValue(); }
    QString text(const char* name) { return scope->getVariable(name)->getStringValue(); }
    // Row ids are compared in the data source's own row order. They stay stable while field values
    // change, so they are the form every expectation uses.
    QList<int> idsOf(const NorvikDataSourcePtr& dataSource)
    {
        QList<int> ids;
        for (const NorvikDataSourceRowPtr& row : dataSource->getAllRows())
            ids.append(row->getRowId());
        return ids;
    }
    NorvikDataSourcePtr table(const char* name) { return manager->dataSource(name); }
    // The ids of the table as the store holds it.
    QList<int> storedIds(const char* name)
    {
        // A fresh table with the same fields, in the same order, loads the raw bytes saved under
        // "12_"+name. The result shows only what reached the store, not the manager's table in
        // memory.
        const NorvikDataSourcePtr copy = NorvikDataSource::init(name, true, 0, "12", {});
        for (int field = 0; field < table(name)->getFieldCount(); ++field)
            copy->addField(*table(name)->getField(field));
        EXPECT_TRUE(copy->loadFromStream(TobrinDatabaseHelper::getInstance().loadTobrinTable(QString("12_") + name)));
        return idsOf(copy);
    }

    // Declared first, so the manager, scope and runner are destroyed before it.
    DataSourceStoreFolder folder;
    std::shared_ptr<MobileDataSourceProvider> manager;
    NorvikScopePtr scope;
    NorvikCommandRunnerPtr runner;
};

} // namespace

TEST_F(DataSourceCommandsTest, SelectBuildsASelectionFromTheSample)
{
    // Each case lists the ids the selection must hold. 'tea%' is a prefix match, so green tea
    // drops out ({1,4}). An empty value on price matches nothing. An f without a value, with an
    // unknown field or without a name is skipped, which leaves every row. sampleId narrows the
    // result to row 3, and a title filter can then empty it, since coffee is not 'tea'. '%e%'
    // matches all four titles.
    const struct {
        const char* xml;
        QList<int> ids;
    } cases[] = {
        {"<dataSourceSelect fromDataSourceName='Products' toDataSourceName='$sel'/>", {1, 2, 3, 4}},
        {"<dataSourceSelect fromDataSourceName='Products' toDataSourceName='$sel'>"
         "<f name='title' value='tea%'/></dataSourceSelect>", {1, 4}},
        {"<dataSourceSelect fromDataSourceName='Products' toDataSourceName='$sel'>"
         "<f name='title' value='$pattern'/><f name='stock' value='true'/></dataSourceSelect>", {1, 2, 4}},
        {"<dataSourceSelect fromDataSourceName='Products' toDataSourceName='$sel'>"
         "<f name='price' value=''/></dataSourceSelect>", {}},
        {"<dataSourceSelect fromDataSourceName='Products' toDataSourceName='$sel'>"
         "<f name='price'/><f name='nofield' value='x'/><f value='x'/></dataSourceSelect>", {1, 2, 3, 4}},
        {"<dataSourceSelect fromDataSourceName='Products' sampleId='3' toDataSourceName='$sel'/>", {3}},
        {"<dataSourceSelect fromDataSourceName='Products' sampleId='3' toDataSourceName='$sel'>"
         "<f name='title' value='tea'/></dataSourceSelect>", {}},
        {"<dataSourceSelect fromDataSourceName='$name' toDataSourceName='$sel'>"
         "<f name='title' value='%e%'/></dataSourceSelect>", {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        select(c.xml);
        EXPECT_EQ(idsOf(held("$sel")), c.ids) << c.xml;
        // Whatever the filter, the selection's base is the table object the manager holds. Insert,
        // delete and update reach the table through that base.
        EXPECT_EQ(held("$sel")->getBaseDataSource(), table("Products")) << c.xml;
    }

    // A variable that holds a data source (and no text) is selected from as it is.
    select("<dataSourceSelect fromDataSourceName='Products' toDataSourceName='$sel'>"
           "<f name='stock' value='true'/></dataSourceSelect>");
    // The source here is the selection in $sel ({1,2,4}), and '%pot' keeps only teapot. The base
    // is still Products, not $sel, so a selection of a selection points straight at the table.
    select("<dataSourceSelect fromDataSourceName='$sel' toDataSourceName='$sel2'>"
           "<f name='title' value='%pot'/></dataSourceSelect>");
    EXPECT_EQ(idsOf(held("$sel2")), QList<int>({4}));
    EXPECT_EQ(held("$sel2")->getBaseDataSource(), table("Products"));

    // Each must throw: an unknown table name, an undeclared variable, no source attribute at all,
    // and a sampleId that is not a whole number.
    for (const char* failing : {
             "<dataSourceSelect fromDataSourceName='Nowhere' toDataSourceName='$sel'/>",
             "<dataSourceSelect fromDataSourceName='$missing' toDataSourceName='$sel'/>",
             "<dataSourceSelect toDataSourceName='$sel'/>",
             "<dataSourceSelect fromDataSourceName='Products' sampleId='3x' toDataSourceName='$sel'/>",
         }) {
        const XmlNodePtr element = command(failing);
        EXPECT_THROW(manager->selectRowsFromXML(*runner, *element), std::exception) << failing;
    }
}

TEST_F(DataSourceCommandsTest, InsertAddsRowsWithTheNextIdsAndSavesOnce)
{
    const XmlNodePtr insert = command(
        "<dataSourceInsert dataSourceName='Products'>"
        "<row><f name='title' value='$name'/><f name='price' value='7'/></row>"
        "<row><f name='title' value='mug'/></row></dataSourceInsert>");
    // The two rows take ids 5 and 6 after the four default rows. Row 5's title '$name' resolves to
    // the text "Products". Row 6 gives no price, so its price reads as the empty text.
    manager->insertRowFromXML(*runner, *insert);
    const NorvikDataSourcePtr products = table("Products");
    EXPECT_EQ(idsOf(products), QList<int>({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(products->getRecordByRowId(5)->getFieldValue("title"), "Products");
    EXPECT_EQ(products->getRecordByRowId(5)->getFieldValue("price"), "7");
    EXPECT_EQ(products->getRecordByRowId(6)->getFieldValue("price"), "");
    // With no isAutoSave attribute the table is left auto-saving, and the store already holds ids
    // 5 and 6.
    EXPECT_TRUE(products->isAutoSave());
    EXPECT_EQ(storedIds("Products"), QList<int>({1, 2, 3, 4, 5, 6}));

    const XmlNodePtr unsaved = command("<dataSourceInsert dataSourceName='Products' isAutoSave='false'>"
                                       "<row><f name='title' value='spoon'/></row></dataSourceInsert>");
    // With isAutoSave='false', row 7 exists only in memory, and the store still ends at 6.
    manager->insertRowFromXML(*runner, *unsaved);
    EXPECT_EQ(idsOf(products).last(), 7);
    EXPECT_EQ(storedIds("Products"), QList<int>({1, 2, 3, 4, 5, 6}));

    // Without children nothing happens, not even the lookup.
    manager->insertRowFromXML(*runner, *command("<dataSourceInsert dataSourceName='Nowhere'/>"));
    // Once there is a row child the name is looked up, and an unknown table throws
    // NorvikException.
    const XmlNodePtr nowhere = command("<dataSourceInsert dataSourceName='Nowhere'><row/></dataSourceInsert>");
    EXPECT_THROW(manager->insertRowFromXML(*runner, *nowhere), NorvikException);
}

TEST_F(DataSourceCommandsTest, InsertThroughASelectionReachesOnlyAPermanentTable)
{
    select("<dataSourceSelect fromDataSourceName='Products' sampleId='1' toDataSourceName='$sel'/>");
    // Through a selection of the permanent Products, the new row goes into the table as id 5. The
    // selection itself does not gain it.
    manager->insertRowFromXML(*runner, *command("<dataSourceInsert dataSourceName='$sel'>"
                                                 "<row><f name='title' value='new'/></row></dataSourceInsert>"));
    EXPECT_EQ(idsOf(held("$sel")), QList<int>({1}));
    EXPECT_EQ(idsOf(table("Products")).last(), 5);

    select("<dataSourceSelect fromDataSourceName='Cart' sampleId='2' toDataSourceName='$other'/>");
    // Through a selection of the unstored Cart, the row goes into the selection only, as id 3 with
    // title 'new'. Cart keeps its four rows.
    manager->insertRowFromXML(*runner, *command("<dataSourceInsert dataSourceName='$other'>"
                                                 "<row><f name='title' value='new'/></row></dataSourceInsert>"));
    EXPECT_EQ(idsOf(held("$other")), QList<int>({2, 3}));
    EXPECT_EQ(idsOf(table("Cart")), QList<int>({1, 2, 3, 4}));
    EXPECT_EQ(held("$other")->getRecordByRowId(3)->getFieldValue("title"), "new");
}

TEST_F(DataSourceCommandsTest, DeleteRemovesExactlyTheSelectedRowsOfTheTable)
{
    select("<dataSourceSelect fromDataSourceName='Cart' toDataSourceName='$sel'>"
           "<f name='title' value='%tea'/></dataSourceSelect>");
    ASSERT_EQ(idsOf(held("$sel")), QList<int>({1, 2}));
    // A row the selection gained by an insert of its own takes id 3, which in
    // the table is coffee: that row was never selected and stays.
    manager->insertRowFromXML(*runner, *command("<dataSourceInsert dataSourceName='$sel'>"
                                                 "<row><f name='title' value='extra'/></row></dataSourceInsert>"));
    ASSERT_EQ(idsOf(held("$sel")), QList<int>({1, 2, 3}));

    // Only rows 1 and 2 leave Cart. The selection's row 3 is its own row, so the table's coffee,
    // which also has id 3, stays.
    manager->deleteRowsFromXML(*runner, *command("<dataSourceDelete selectedRowsDataSourceName='$sel'/>"));
    EXPECT_EQ(idsOf(table("Cart")), QList<int>({3, 4}));
    EXPECT_EQ(table("Cart")->getRecordByRowId(3)->getFieldValue("title"), "coffee");
    EXPECT_EQ(held("$sel")->getRowsCount(), 3) << "the selection keeps its own rows";
    EXPECT_TRUE(table("Cart")->isAutoSave());

    // Through a permanent table's selection the store follows.
    select("<dataSourceSelect fromDataSourceName='Products' toDataSourceName='$sel2'>"
           "<f name='stock' value='false'/></dataSourceSelect>");
    manager->deleteRowsFromXML(*runner, *command("<dataSourceDelete selectedRowsDataSourceName='$sel2'/>"));
    EXPECT_EQ(storedIds("Products"), QList<int>({1, 2, 4}));

    // A variable that holds the table itself empties it.
    scope->getVariable("$other")->setDataSourceValue(table("Products"));
    manager->deleteRowsFromXML(*runner, *command("<dataSourceDelete selectedRowsDataSourceName='$other'/>"));
    EXPECT_EQ(table("Products")->getRowsCount(), 0);
    // Products is permanent, so the emptied table is written out as well, and the store holds no
    // ids.
    EXPECT_EQ(storedIds("Products"), QList<int>());

    // A variable holding a row, and an undeclared variable, both throw. Update below instead
    // ignores a variable without a data source.
    EXPECT_THROW(manager->deleteRowsFromXML(*runner, *command("<dataSourceDelete selectedRowsDataSourceName='$row'/>")),
                 NorvikException);
    EXPECT_THROW(manager->deleteRowsFromXML(*runner, *command("<dataSourceDelete selectedRowsDataSourceName='$nope'/>")),
                 NorvikException);
}

TEST_F(DataSourceCommandsTest, UpdateWritesEveryGivenValueThroughTheSelection)
{
    select("<dataSourceSelect fromDataSourceName='Products' toDataSourceName='$sel'>"
           "<f name='title' value='tea%'/></dataSourceSelect>");
    // 'tea%' selects rows 1 and 4, and price and stock are written on both. The f without a value
    // and the unknown field are skipped. That is why row 1 keeps its title and row 2, outside the
    // selection, keeps 55.
    manager->updateRowsFromXML(*runner, *command("<dataSourceUpdate selectedRowsDataSourceName='$sel'>"
                                                  "<f name='price' value='99'/><f name='stock' value='false'/>"
                                                  "<f name='title'/><f name='nofield' value='x'/></dataSourceUpdate>"));
    const NorvikDataSourcePtr products = table("Products");
    for (int id : {1, 4}) {
        EXPECT_EQ(products->getRecordByRowId(id)->getFieldValue("price"), "99") << id;
        EXPECT_EQ(products->getRecordByRowId(id)->getFieldValue("stock"), "false") << id;
    }
    EXPECT_EQ(products->getRecordByRowId(1)->getFieldValue("title"), "tea");
    EXPECT_EQ(products->getRecordByRowId(2)->getFieldValue("price"), "55");
    EXPECT_TRUE(products->isAutoSave());

    // The store holds the new values.
    const auto reopened = MobileDataSourceProvider::createInstance(
        writeDataSourceDefinitions({shopDefinition(true)}), "12");
    const NorvikDataSourcePtr saved = reopened->selectDataSourceByName(nullptr, "Products");
    EXPECT_EQ(saved->getRecordByRowId(4)->getFieldValue("price"), "99");
    EXPECT_EQ(saved->getRecordByRowId(4)->getFieldValue("stock"), "false");

    // A variable without a data source, or none at all, changes nothing and does not fail.
    EXPECT_NO_THROW(manager->updateRowsFromXML(*runner, *command("<dataSourceUpdate selectedRowsDataSourceName='$sel2'>"
                                                                  "<f name='price' value='1'/></dataSourceUpdate>")));
    // With no selectedRowsDataSourceName at all, the command is likewise a no-op.
    EXPECT_NO_THROW(manager->updateRowsFromXML(*runner, *command("<dataSourceUpdate/>")));
}

TEST_F(DataSourceCommandsTest, CountRowsAndFieldValues)
{
    select("<dataSourceSelect fromDataSourceName='Products' toDataSourceName='$sel'>"
           "<f name='stock' value='true'/></dataSourceSelect>");
    // stock true selects tea, green tea and teapot, so the count written into $n reads back as the
    // text "3".
    manager->getRecordsCountFromXML(*runner, *command("<dataSourceCount dataSource='$sel' toVariable='$n'/>"));
    EXPECT_EQ(text("$n"), "3");

    // rowIndex counts from zero over the selection's rows {1,2,4}, so index 2 is teapot, id 4.
    manager->selectRowFromXML(*runner, *command("<dataSourceSelectRow dataSource='$sel' rowIndex='2' toVariable='$row'/>"));
    const NorvikDataSourceRowPtr row = scope->getVariable("$row")->getDataSourceRowValue();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->getRowId(), 4);

    // Each f copies one named field of the row into its own variable. The int-typed targets read
    // back as text.
    manager->getFieldValueFromXML(*runner, *command("<dataSourceRowGetFieldValue rowVariable='$row'>"
                                                     "<f name='title' toVariable='$title'/>"
                                                     "<f name='price' toVariable='$price'/>"
                                                     "<f name='id' toVariable='$id'/></dataSourceRowGetFieldValue>"));
    EXPECT_EQ(text("$title"), "teapot");
    EXPECT_EQ(text("$price"), "300");
    EXPECT_EQ(text("$id"), "") << "by name, id is no field";

    // Index 3 is one past the last of three rows. It empties $row instead of throwing.
    manager->selectRowFromXML(*runner, *command("<dataSourceSelectRow dataSource='$sel' rowIndex='3' toVariable='$row'/>"));
    EXPECT_EQ(scope->getVariable("$row")->getDataSourceRowValue(), nullptr);

    // The fifth case depends on $row having just been emptied by the out-of-range select. The last
    // case passes a variable that holds an int, not a row.
    const char* failing[] = {
        "<dataSourceCount dataSource='$sel' toVariable='$nope'/>",
        "<dataSourceCount dataSource='$row' toVariable='$n'/>",
        "<dataSourceSelectRow dataSource='$sel' rowIndex='one' toVariable='$row'/>",
        "<dataSourceSelectRow dataSource='$sel' rowIndex='0' toVariable='$nope'/>",
        "<dataSourceRowGetFieldValue rowVariable='$row'><f name='title' toVariable='$title'/></dataSourceRowGetFieldValue>",
        "<dataSourceRowGetFieldValue rowVariable='$n'/>",
    };
    // One table mixes three commands, so each element is sent to the manager method that matches
    // its name.
    for (const char* xml : failing) {
        const XmlNodePtr element = command(xml);
        EXPECT_THROW(
            {
                if (element->nodeName() == "dataSourceCount")
                    manager->getRecordsCountFromXML(*runner, *element);
                else if (element->nodeName() == "dataSourceSelectRow")
                    manager->selectRowFromXML(*runner, *element);
                else
                    manager->getFieldValueFromXML(*runner, *element);
            },
            std::exception)
            << xml;
    }
}
