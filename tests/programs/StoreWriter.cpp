// brindle_store_writer STORE FIRST: the child of the store's crash-safety
// test. It saves tables into the store through the store's own operations,
// endlessly, numbering them from FIRST, and reports each save on stdout only
// once the store has said it is done ("saved N"). The test kills it with
// SIGKILL at random moments and then checks that every reported save is in
// the store.
//
// Save N writes the table "t<N>" (a new name each time) and then replaces the
// table "current", both holding StoreWriter::payload(N).
#include "StoreWriterPayload.h"

#include "foundation/DatabaseHelper.h"
#include "foundation/TobrinDatabaseHelper.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: brindle_store_writer STORE FIRST\n");
        return 2;
    }
    DatabaseHelper::setStorePath(QString::fromLocal8Bit(argv[1]));
    TobrinDatabaseHelper& store = TobrinDatabaseHelper::getInstance();
    for (long n = std::atol(argv[2]);; ++n) {
        const QByteArray value = StoreWriterPayload::of(int(n));
        if (!store.saveTobrinTable(StoreWriterPayload::tableName(int(n)), value)
            || !store.saveTobrinTable(StoreWriterPayload::kCurrentTable, value)) {
            std::fprintf(stderr, "save %ld failed\n", n);
            return 1;
        }
        std::printf("saved %ld\n", n);
        std::fflush(stdout);
    }
}
