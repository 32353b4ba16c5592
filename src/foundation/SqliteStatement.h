#pragma once
// A prepared statement of the store, finalized when it goes out of scope.
// Parameters are bound by position (1-based) and always copied by SQLite, so
// the caller's buffers may go away at once. Texts travel as UTF-8.

#include <QByteArray>
#include <QString>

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
    sqlite3_stmt* stmt = nullptr;
};
