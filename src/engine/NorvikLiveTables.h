#pragma once
// The permanent tables that running copies of services hold loaded, known by
// their stored name ("<serviceId>_<name>").
//
// One service may run as two copies at once, each with its own records and
// objects: a service opened from a group's list whose row opens the same
// service by gotoModule, or the module cache's two keys of one service. Their
// tables share their stored names. A table is read once and written whole,
// so two tables of one stored name each wrote over what the other had saved,
// and the notes of the copy that saved first were lost without a word. So a
// copy that reads a table while another copy holds a loaded table of the same
// stored name takes that table itself (NorvikDataSourceManager): one live
// table per stored name in the process, which every copy's inserts, updates
// and deletes reach, and each of whose saves holds them all.
//
// Only a table with the same fields, by name and type in the same order, is
// shared: a copy of another version of the service, whose definition has
// other fields, keeps a table of its own as before, for rows of the other
// shape would lose their values in it.
//
// The tables are held weakly: a table that nothing holds any more (no copy,
// no selection, not the saver while it waits to be written) drops out, and the
// next copy reads the store again.

#include <memory>

class NorvikDataSource;

class NorvikLiveTables {
public:
    // The loaded table of the table's stored name and fields that is live in
    // the process; null when there is none.
    static std::shared_ptr<NorvikDataSource> twinOf(const NorvikDataSource& table);
    // A permanent table just loaded: copies that read its stored name from
    // now on take it.
    static void add(const std::shared_ptr<NorvikDataSource>& table);
};
