#pragma once
// When changed data sources reach the store. A permanent data source was
// written whole after every change, so a loop of a thousand inserts was a
// thousand writes of a growing table. While a command list runs, a changed
// table now waits and is written once, when the outermost list ends: a
// process killed in the middle of a list loses at most the changes of that
// list. What waits is also written before any table is read from the store,
// when a service ends and when the app quits.

#include <memory>

class NorvikDataSource;

class NorvikDataSourceSaver {
public:
    // Held by every command list while it runs; the last one to end writes
    // what waits.
    class ListRun {
    public:
        ListRun();
        ~ListRun();
        ListRun(const ListRun&) = delete;
        ListRun& operator=(const ListRun&) = delete;
    };

    // Whether a command list is running, so that a save waits for its end.
    static bool isWaiting();
    // Keeps the data source until what waits is written.
    static void wait(const std::shared_ptr<NorvikDataSource>& dataSource);
    // Writes every waiting table now.
    static void saveWaiting();
};
