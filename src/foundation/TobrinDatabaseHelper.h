#pragma once
// The store's name-to-bytes table "tobrinTable", in which the data sources
// keep their saved tables. One instance for the process.

#include <QByteArray>
#include <QString>

class TobrinDatabaseHelper {
public:
    static const char* const kCreateStatement;

    static TobrinDatabaseHelper& getInstance();

    // Creates tobrinTable when it cannot be read; nothing calls it.
    void createMainTable();
    // Stores the bytes under the name in one transaction, replacing the value
    // of every earlier row of that name. False when anything failed; the
    // earlier row stays.
    bool saveTobrinTable(const QString& name, const QByteArray& value);
    // The bytes stored under the name; a null QByteArray when none.
    QByteArray loadTobrinTable(const QString& name);
    // Each answers false when the store could not be opened or the delete did
    // not run.
    bool deleteTobrinTable(int id);
    // Deletes the rows stored under the name.
    bool dropAsName(const QString& name);

    QString storePath() const;

private:
    TobrinDatabaseHelper() = default;
};
