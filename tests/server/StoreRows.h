// The rows of a table of the sample server's store, read through a connection
// of the test's own.
#pragma once

#include "foundation/SqliteConnection.h"

#include <QByteArray>
#include <QString>

inline int storeRows(const QString& path, const char* table)
{
    SqliteConnection reader(path);
    SqliteStatement count(reader.handle(), (QByteArrayLiteral("SELECT count(*) FROM ") + table).constData());
    return count.step() == SqliteStatement::Step::Row ? count.columnInt(0) : -1;
}
