// The tables waiting to be written, and the count of command lists running.

#include "engine/NorvikDataSourceSaver.h"

#include "engine/NorvikDataSource.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

namespace {

int s_runningLists = 0;

std::vector<std::shared_ptr<NorvikDataSource>>& waiting()
{
    static std::vector<std::shared_ptr<NorvikDataSource>> tables;
    return tables;
}

// A quit that ends the main loop while a table waits still writes it.
void saveWaitingAtQuit()
{
    static bool connected = false;
    if (connected || !QCoreApplication::instance())
        return;
    connected = true;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &NorvikDataSourceSaver::saveWaiting);
}

}

NorvikDataSourceSaver::ListRun::ListRun()
{
    ++s_runningLists;
}

NorvikDataSourceSaver::ListRun::~ListRun()
{
    if (--s_runningLists == 0)
        saveWaiting();
}

bool NorvikDataSourceSaver::isWaiting()
{
    return s_runningLists > 0;
}

void NorvikDataSourceSaver::wait(const std::shared_ptr<NorvikDataSource>& dataSource)
{
    auto& tables = waiting();
    if (std::find(tables.begin(), tables.end(), dataSource) == tables.end())
        tables.push_back(dataSource);
    saveWaitingAtQuit();
}

void NorvikDataSourceSaver::saveWaiting()
{
    // Taken first: a write never adds to what waits, but the list must not
    // change under the loop.
    const std::vector<std::shared_ptr<NorvikDataSource>> tables = std::move(waiting());
    waiting().clear();
    for (const auto& table : tables)
        table->saveStoredTable(table->getDsName());
}
