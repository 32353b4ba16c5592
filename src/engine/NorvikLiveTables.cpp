// The live loaded tables, held weakly and looked through in full: a process
// runs a few services at a time, each with a few tables, and a table is
// looked up once, at its first use in a copy.

#include "engine/NorvikLiveTables.h"

#include "engine/NorvikDataSource.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<std::weak_ptr<NorvikDataSource>>& liveTables()
{
    static std::vector<std::weak_ptr<NorvikDataSource>> tables;
    return tables;
}

void forgetReleased()
{
    std::erase_if(liveTables(), [](const std::weak_ptr<NorvikDataSource>& table) { return table.expired(); });
}

// The saved form holds the values in field order with no names: rows of one
// table fit another only when its fields are the same, one for one.
bool sameFields(const NorvikDataSource& one, const NorvikDataSource& other)
{
    return std::equal(one.fields()->begin(), one.fields()->end(), other.fields()->begin(), other.fields()->end(),
        [](const NorvikDataSourceField& a, const NorvikDataSourceField& b) {
            return a.name() == b.name() && a.getType() == b.getType();
        });
}

} // namespace

std::shared_ptr<NorvikDataSource> NorvikLiveTables::twinOf(const NorvikDataSource& table)
{
    const QString storedName = table.getDsName();
    for (const std::weak_ptr<NorvikDataSource>& held : liveTables()) {
        const std::shared_ptr<NorvikDataSource> live = held.lock();
        if (live && live.get() != &table && live->getDsName() == storedName && sameFields(*live, table))
            return live;
    }
    return nullptr;
}

void NorvikLiveTables::add(const std::shared_ptr<NorvikDataSource>& table)
{
    forgetReleased();
    liveTables().push_back(table);
}
