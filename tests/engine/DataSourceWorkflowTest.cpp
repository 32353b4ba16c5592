// The data-source commands inside a running service: the runner hands them to
// the service's own manager, and their failures end the list with the
// processing message.
#include "DataSourceStoreFolder.h"
#include "EngineFixture.h"

#include "foundation/TobrinDatabaseHelper.h"
#include "gen/DataSourceDefinitionGenerator.h"

namespace {

QByteArray notesDefinition()
{
    DataSourceDefinition notes;
    notes.name = "Notes";
    notes.fields = {{"title", "System.String"}, {"count", "System.Int32"}};
    notes.rows = {{QString("milk"), 2}, {QString("bread"), 1}};
    return writeDataSourceDefinitions({notes});
}

class DataSourceWorkflowTest : public EngineTest {
protected:
    DataSourceStoreFolder store;
};

} // namespace

TEST_F(DataSourceWorkflowTest, CommandsRunAgainstTheServicesOwnTables)
{
    load("<w><workflowActions/></w>", "<pages/>", notesDefinition());
    const NorvikScopePtr scope = scopeOf("$sel:datasource $row:datasourceRow $n:int $i:int $title:string $total:int");
    const auto runner = runList(
        "<dataSourceInsert dataSourceName='Notes'><r><f name='title' value='tea'/><f name='count' value='5'/></r>"
        "</dataSourceInsert>"
        "<dataSourceSelect fromDataSourceName='Notes' toDataSourceName='$sel'/>"
        "<dataSourceCount dataSource='$sel' toVariable='$n'/>"
        "<set variable='$total' value='0'/>"
        "<for variable='$i' from='0' to='$n'><doCommand><vars><var name='$c' type='string'/></vars>"
        "  <dataSourceSelectRow dataSource='$sel' rowIndex='$i' toVariable='$row'/>"
        "  <dataSourceRowGetFieldValue rowVariable='$row'><f name='count' toVariable='$c'/></dataSourceRowGetFieldValue>"
        "  <set variable='$total' expression='$total+$c'/>"
        "</doCommand></for>"
        "<dataSourceRowGetFieldValue rowVariable='$row'><f name='title' toVariable='$title'/></dataSourceRowGetFieldValue>",
        scope);
    EXPECT_FALSE(runner->lastRunFailed());
    EXPECT_EQ(failureMessages(), 0);
    EXPECT_EQ(textOf(scope, "$n"), "3");
    EXPECT_EQ(textOf(scope, "$total"), "8");
    EXPECT_EQ(textOf(scope, "$title"), "tea");
    EXPECT_FALSE(TobrinDatabaseHelper::getInstance().loadTobrinTable("77_Notes").isNull());
}

TEST_F(DataSourceWorkflowTest, AFailingCommandEndsItsList)
{
    load("<w><workflowActions/></w>", "<pages/>", notesDefinition());
    const char* const failing[] = {
        "<dataSourceSelect fromDataSourceName='Nowhere' toDataSourceName='$sel'/>",
        // A selection made, and no variable in scope to receive it.
        "<dataSourceSelect fromDataSourceName='Notes' toDataSourceName='$missing'/>",
        "<dataSourceSelect fromDataSourceName='Notes'/>",
    };
    for (const char* command : failing) {
        SCOPED_TRACE(command);
        const NorvikScopePtr scope = scopeOf("$sel:datasource $n:int $after:string");
        const auto runner = runList(QString::fromUtf8(command) + "<set variable='$after' value='ran'/>", scope);
        EXPECT_TRUE(runner->lastRunFailed());
        EXPECT_EQ(failureMessages(), 1);
        EXPECT_EQ(textOf(scope, "$after"), "");
        closeMessages();
    }
}
