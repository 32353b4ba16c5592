#pragma once
// A prepared statement of the store, finalized when it goes out of scope.
// Parameters are bound by position (1-based). SQLite does not copy them: the
// statement holds its own reference to each bound text's UTF-8 and each bound
// blob (a QByteArray shares its bytes) until the position is bound again,
// the bindings are cleared or the statement goes, so the caller's buffers may
// go away or change at once and a saved table is never copied to be stored.
// (A QByteArray::fromRawData does not own its bytes: it is no such buffer.)

#include <QByteArray>
#include <QString>

#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // False when the statement could not be prepared.
    bool isValid() const { return stmt != nullptr; }

    // A null QString binds SQL NULL.
    void bindText(int position, const QString& text);
    void bindInt(int position, int value);
    void bindInt64(int position, qint64 value);
    // A null QByteArray binds SQL NULL.
    void bindBlob(int position, const QByteArray& bytes);

    enum class Step { Row, Done, Error };
    Step step();
    void reset();
    void clearBindings();

    // Column readers of the current row; a NULL text gives a null QString,
    // a NULL blob a null QByteArray.
    QString columnText(int column) const;
    int columnInt(int column) const;
    qint64 columnInt64(int column) const;
    QByteArray columnBlob(int column) const;
    bool columnIsNull(int column) const;

private:
    // Binds the bytes without a copy, keeping them for as long as SQLite may read them.
    void bindKept(int position, QByteArray bytes, bool asText);

    sqlite3_stmt* stmt = nullptr;
    std::vector<QByteArray> m_bound;
};
