// A workflow loop against Lua 5.4: a `for` of 100,000 passes whose body does a
// `set` with an expression and a data-source insert, run by the engine from a
// workflow text, against Lua running the same loop over a table (values kept
// as text, as the engine keeps them). Each side runs the loop ten times and
// each run's result is checked: the sum, the number of rows and the last row.
// Prints the time of each and the ratio.

#include "engine/NorvikDataSourceManager.h"
#include "engine/NorvikModuleRuntime.h"
#include "engine/NorvikWorkflowEngine.h"
#include "foundation/DatabaseHelper.h"
#include "foundation/MobileServiceItem.h"
#include "gen/DataSourceDefinitionGenerator.h"

#include "support/OffscreenApplication.h"
#include "support/PeerRatioReporter.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <cstdio>
#include <string>

namespace {

constexpr int kPasses = 100000;
constexpr int kRuns = 10;
// What $x holds after the loop: the sum of 2i for i below kPasses.
const qint64 kSum = qint64(kPasses - 1) * kPasses;

const QString kWorkflow = QStringLiteral(
    "<workflow><globalVars><v name='$i' type='int'/><v name='$x' type='int'/></globalVars><workflowActions>"
    "<action stateId='0'><doCommand><set variable='$x' value='0'/>"
    "<for variable='$i' from='0' to='%1'><doCommand>"
    "<set variable='$x' expression='$x+$i*2'/>"
    "<dataSourceInsert dataSourceName='Items' isAutoSave='false'><row><f name='n' value='$i'/><f name='x' value='$x'/></row>"
    "</dataSourceInsert></doCommand></for></doCommand></action>"
    "</workflowActions></workflow>").arg(kPasses);

QByteArray itemsDefinition()
{
    DataSourceDefinition items;
    items.name = QStringLiteral("Items");
    items.permanent = false;
    items.fields = { { QStringLiteral("n"), QStringLiteral("System.Int32") }, { QStringLiteral("x"), QStringLiteral("System.Int32") } };
    return writeDataSourceDefinitions({ items });
}

void BM_NorvikWorkflowLoop(benchmark::State& state)
{
    QTemporaryDir folder;
    DatabaseHelper::setStorePath(folder.filePath(QStringLiteral("portalDB.sqlite")));
    auto item = MobileServiceItem::create();
    item->setServerID(9001);
    item->setContentType(MobileServiceItem::SERVICE_INTERNET);
    item->setDataSContent(itemsDefinition());
    for (auto _ : state) {
        state.PauseTiming();
        NorvikModuleRuntime::createObjects(item.get(), kWorkflow, QStringLiteral("<pages/>"), QStringLiteral(""));
        state.ResumeTiming();
        NorvikModuleRuntime::workflowEngine(item.get())->runState(0, nullptr);
        state.PauseTiming();
        const auto x = NorvikModuleRuntime::workflowEngine(item.get())->getLocalVariableProvidor()->getVariable(QStringLiteral("$x"));
        const auto items = NorvikModuleRuntime::dataSourceManager(item.get())->dataSource(QStringLiteral("Items"));
        const auto last = items ? items->getRecordByRowId(kPasses) : nullptr;
        const bool reached = x && x->getStringValue() == QString::number(kSum) && items && items->getRowsCount() == kPasses
            && last && last->getFieldValue(0) == QString::number(kPasses - 1) && last->getFieldValue(1) == QString::number(kSum);
        state.ResumeTiming();
        if (!reached) {
            state.SkipWithError("the workflow did not reach its expected values");
            break;
        }
    }
    NorvikModuleRuntime::removeModule(item.get());
}

const char* kLuaLoop = R"(
local t = {}
local x = 0
for i = 0, %d - 1 do
  x = x + i * 2
  t[#t + 1] = { n = tostring(i), x = tostring(x) }
end
return x, #t, t[#t].n, t[#t].x
)";

void BM_LuaLoop(benchmark::State& state)
{
    lua_State* lua = luaL_newstate();
    luaL_openlibs(lua);
    char source[512];
    std::snprintf(source, sizeof source, kLuaLoop, kPasses);
    if (luaL_loadstring(lua, source) != LUA_OK) {
        state.SkipWithError("the Lua loop does not compile");
        lua_close(lua);
        return;
    }
    const std::string lastN = std::to_string(kPasses - 1);
    const std::string sum = std::to_string(kSum);
    for (auto _ : state) {
        lua_pushvalue(lua, -1);
        if (lua_pcall(lua, 0, 4, 0) != LUA_OK) {
            state.SkipWithError("the Lua loop failed");
            break;
        }
        const bool reached = lua_tointeger(lua, -4) == kSum && lua_tointeger(lua, -3) == kPasses
            && lua_tostring(lua, -2) == lastN && lua_tostring(lua, -1) == sum;
        lua_pop(lua, 4);
        if (!reached) {
            state.SkipWithError("the Lua loop did not reach its expected values");
            break;
        }
    }
    lua_close(lua);
}

BENCHMARK(BM_NorvikWorkflowLoop)->Unit(benchmark::kMillisecond)->Iterations(kRuns);
BENCHMARK(BM_LuaLoop)->Unit(benchmark::kMillisecond)->Iterations(kRuns);

}

int main(int argc, char** argv)
{
    OffscreenApplication app(argc, argv);
    PeerRatioReporter reporter;
    return reporter.run(argc, argv, [&] {
        reporter.printRatio("workflow loop (" + std::to_string(kPasses) + " passes)", { "BM_NorvikWorkflowLoop", "engine" },
            { "BM_LuaLoop", "Lua 5.4" });
    });
}
