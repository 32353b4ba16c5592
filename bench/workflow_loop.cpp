// A workflow loop against Lua 5.4: a `for` of 100,000 passes whose body does a
// `set` with an expression and a data-source insert, run by the engine from a
// workflow text, against Lua running the same loop over a table (values kept
// as text, as the engine keeps them). Prints the time of each and the ratio.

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
    }
    const auto x = NorvikModuleRuntime::workflowEngine(item.get())->getLocalVariableProvidor()->getVariable(QStringLiteral("$x"));
    if (!x || x->getStringValue() != QString::number(qint64(kPasses - 1) * kPasses))
        state.SkipWithError("the workflow did not reach its expected value");
    NorvikModuleRuntime::removeModule(item.get());
}

const char* kLuaLoop = R"(
local t = {}
local x = 0
for i = 0, %d - 1 do
  x = x + i * 2
  t[#t + 1] = { n = tostring(i), x = tostring(x) }
end
return x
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
    for (auto _ : state) {
        lua_pushvalue(lua, -1);
        if (lua_pcall(lua, 0, 1, 0) != LUA_OK) {
            state.SkipWithError("the Lua loop failed");
            break;
        }
        benchmark::DoNotOptimize(lua_tointeger(lua, -1));
        lua_pop(lua, 1);
    }
    lua_close(lua);
}

BENCHMARK(BM_NorvikWorkflowLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaLoop)->Unit(benchmark::kMillisecond);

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
