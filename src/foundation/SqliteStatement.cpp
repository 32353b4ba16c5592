/*
 * Wraps one prepared statement. A failed prepare leaves stmt null; binds then do nothing, step()
 * gives Error and column reads give null or 0. Text and blob bindings go through bindKept, which
 * lets SQLite read the bytes in place and keeps them in m_bound until they are rebound or cleared.
 * Calls go in this order: bind, step until Done, then reset and clearBindings before binding
 * again.
 */
#include "foundation/SqliteStatement.h"

#include <sqlite3.h>

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql)
{
    if (!db || sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        // On failure SQLite may already have set stmt; finalising releases it, and
        // sqlite3_finalize accepts null.
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(stmt);
}

void SqliteStatement::bindText(int position, const QString& text)
{
    if (!stmt)
        return;
    // A null QString binds SQL NULL, while an empty non-null one binds empty text.
    if (text.isNull()) {
        sqlite3_bind_null(stmt, position);
        return;
    }
    bindKept(position, text.toUtf8(), true);
}

void SqliteStatement::bindKept(int position, QByteArray bytes, bool asText)
{
    // SQLite numbers parameters from 1, so lower positions are dropped before anything is stored.
    if (position < 1)
        return;
    // SQLITE_STATIC tells SQLite to read the bytes in place rather than copy them, so they must
    // outlive the binding; m_bound keeps them, indexed by position.
    const int result = asText
        ? sqlite3_bind_text(stmt, position, bytes.constData(), int(bytes.size()), SQLITE_STATIC)
        : sqlite3_bind_blob(stmt, position, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
    // When the bind fails nothing is kept, and the position keeps what it held before.
    if (result != SQLITE_OK)
        return;
    // SQLite has let go of what the position held before.
    if (m_bound.size() <= size_t(position))
        m_bound.resize(size_t(position) + 1);
    // Example: a first bind at position 3 grows m_bound to 4 slots, and slot 0 stays unused.
    // Assigning to a slot releases the bytes it held before.
    m_bound[size_t(position)] = std::move(bytes);
}

void SqliteStatement::bindInt(int position, int value)
{
    // Integer binds keep nothing. Bytes kept earlier at the same position stay in m_bound until
    // clearBindings.
    if (stmt)
        sqlite3_bind_int(stmt, position, value);
}

void SqliteStatement::bindInt64(int position, qint64 value)
{
    if (stmt)
        sqlite3_bind_int64(stmt, position, value);
}

void SqliteStatement::bindBlob(int position, const QByteArray& bytes)
{
    if (!stmt)
        return;
    // A null QByteArray binds NULL, empty bytes bind a zero-length blob, and any other bytes are
    // kept through bindKept.
    if (bytes.isNull())
        sqlite3_bind_null(stmt, position);
    else if (bytes.isEmpty())
        sqlite3_bind_zeroblob(stmt, position, 0);  // empty bytes, not NULL
    else
        bindKept(position, bytes, false);
}

SqliteStatement::Step SqliteStatement::step()
{
    if (!stmt)
        return Step::Error;
    switch (sqlite3_step(stmt)) {
    case SQLITE_ROW: return Step::Row;
    case SQLITE_DONE: return Step::Done;
    default: return Step::Error;
    }
}

void SqliteStatement::reset()
{
    // Resetting keeps the bindings, so the statement can run again with the same values.
    if (stmt)
        sqlite3_reset(stmt);
}

void SqliteStatement::clearBindings()
{
    if (stmt)
        sqlite3_clear_bindings(stmt);
    // m_bound is cleared even without stmt, and only after SQLite has let go of the pointers.
    m_bound.clear();
}

QString SqliteStatement::columnText(int column) const
{
    if (!stmt || sqlite3_column_type(stmt, column) == SQLITE_NULL)
        return QString();
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    const int length = sqlite3_column_bytes(stmt, column);
    // A NULL column gives a null QString, and a non-NULL empty text gives an empty, non-null one.
    return text ? QString::fromUtf8(text, length) : QStringLiteral("");
}

int SqliteStatement::columnInt(int column) const
{
    return stmt ? sqlite3_column_int(stmt, column) : 0;
}

qint64 SqliteStatement::columnInt64(int column) const
{
    return stmt ? sqlite3_column_int64(stmt, column) : 0;
}

QByteArray SqliteStatement::columnBlob(int column) const
{
    if (!stmt || sqlite3_column_type(stmt, column) == SQLITE_NULL)
        return QByteArray();
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, column));
    const int length = sqlite3_column_bytes(stmt, column);
    // A zero-length blob can come back as a null pointer. It is returned as empty but non-null, so
    // it stays distinct from NULL.
    if (!bytes || length == 0)
        return QByteArray("");
    return QByteArray(bytes, length);
}

bool SqliteStatement::columnIsNull(int column) const
{
    // A missing statement counts as NULL.
    return !stmt || sqlite3_column_type(stmt, column) == SQLITE_NULL;
}
