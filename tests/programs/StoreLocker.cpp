// brindle_store_locker STORE MODE HOLD_MS [SQL]: another process that writes
// to the store, as a second copy of the app or any SQLite client would. It
// opens the store, takes its write lock (MODE "immediate" or "exclusive":
// BEGIN IMMEDIATE or BEGIN EXCLUSIVE), says "locked" on stdout, and holds the
// lock for HOLD_MS milliseconds, or, with HOLD_MS -1, until its stdin closes;
// then it lets the lock go without writing, or, given SQL, runs it and
// commits, says "released" and ends.
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

int main(int argc, char** argv)
{
    if ((argc != 4 && argc != 5) || (std::strcmp(argv[2], "immediate") != 0 && std::strcmp(argv[2], "exclusive") != 0)) {
        std::fprintf(stderr, "usage: brindle_store_locker STORE immediate|exclusive HOLD_MS [SQL]\n");
        return 2;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    const char* begin = std::strcmp(argv[2], "immediate") == 0 ? "BEGIN IMMEDIATE" : "BEGIN EXCLUSIVE";
    if (sqlite3_exec(db, begin, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s failed: %s\n", begin, sqlite3_errmsg(db));
        return 1;
    }
    std::printf("locked\n");
    std::fflush(stdout);
    const long holdMs = std::atol(argv[3]);
    if (holdMs >= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
    } else {
        while (std::getchar() != EOF) {
        }
    }
    if (argc == 5) {
        if (sqlite3_exec(db, argv[4], nullptr, nullptr, nullptr) != SQLITE_OK
            || sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "writing failed: %s\n", sqlite3_errmsg(db));
            sqlite3_close(db);
            return 1;
        }
    } else {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    std::printf("released\n");
    std::fflush(stdout);
    return 0;
}
