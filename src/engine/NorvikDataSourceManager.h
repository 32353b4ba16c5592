#pragma once
// The data-source manager of one running service. It reads the service's
// data-source definition (the data bytes of a downloaded service, or the
// shipped "d<id>.x" file of a built-in one), creates one table per definition
// with its fields, fills each table on its first use from its saved copy in
// the store or else from the definition's default rows, and carries out the
// seven data-source commands of the workflow.
//
// Each running copy of a service has its own manager. A permanent table that
// another copy holds loaded, under the same stored name and with the same
// fields, is not read again at its first use: this manager takes that very
// table in the place of its own (NorvikLiveTables), so that the notes of
// both copies meet in one table and every save writes them all.
//
// Definition bytes come from outside: every count in them is checked against
// the bytes that remain before it is trusted, and a definition that breaks off
// keeps the tables read before the break (definitionError() tells why).

#include "engine/NorvikDataSource.h"
#include "engine/NorvikDataSourceNameValue.h"
#include "engine/NorvikVariableValue.h"
#include "engine/XmlNode.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>

class IOReader;
class NorvikCommandRunner;
class NorvikGeneric;

class NorvikDataSourceManager : public std::enable_shared_from_this<NorvikDataSourceManager> {
public:
    NorvikDataSourceManager() = default;
    virtual ~NorvikDataSourceManager() = default;
    NorvikDataSourceManager(const NorvikDataSourceManager&) = delete;
    NorvikDataSourceManager& operator=(const NorvikDataSourceManager&) = delete;

    // Definitions given as bytes (a downloaded service); null bytes: none.
    void load(const QByteArray& bytes, const QString& namePrefix);
    // Definitions read from the shipped file that the path names.
    void load(const QString& path, const QString& namePrefix);
    void initDataSources(const QString& path, const QString& namePrefix);
    // Reads the definitions: one table per definition, its fields, no rows.
    void init(const QByteArray& bytes, const QString& namePrefix);
    // The shipped file of the path (see ZeltoUtils::fixPath); null when none.
    QString getPath() const;

    // A name, or a "$" variable holding either a name or a data source.
    // Null when nothing is found; never raises. A table found by name is
    // loaded on its first use, or replaced then by the live table of its
    // stored name that another copy of the service holds.
    NorvikDataSourcePtr selectDataSourceByName(const NorvikGeneric* runner, const QString& name);
    // Fills a table from its default-rows block and saves it.
    void initDefaultRows(const NorvikGeneric* runner, const NorvikDataSourcePtr& dataSource);
    // Slots from the `name`/`value` children of an element, read through the runner.
    NorvikDataSourceSlots convertFieldsToArray(const NorvikGeneric* runner, const NorvikDataSource& dataSource,
                                               const XmlNode& element) const;
    NorvikDataSourceSlots prepareSampleRowForUpdate(const NorvikGeneric* runner, const XmlNode& element,
                                                    const NorvikDataSource& dataSource) const;

    // The work of the data-source commands. Each raises when its data source,
    // row, target variable or number is missing or wrong (dataSourceUpdate
    // never raises).
    NorvikVariableValuePtr selectRowsFromXML(NorvikCommandRunner& runner, const XmlNode& command);
    void insertRowFromXML(NorvikCommandRunner& runner, const XmlNode& command);
    void deleteRowsFromXML(NorvikCommandRunner& runner, const XmlNode& command);
    void updateRowsFromXML(NorvikCommandRunner& runner, const XmlNode& command);
    void getRecordsCountFromXML(NorvikCommandRunner& runner, const XmlNode& command);
    void selectRowFromXML(NorvikCommandRunner& runner, const XmlNode& command);
    void getFieldValueFromXML(NorvikCommandRunner& runner, const XmlNode& command);

    // The table of that exact name, without loading it (another copy's once
    // it has been taken in its place); null when none.
    NorvikDataSourcePtr dataSource(const QString& name) const { return m_dataSources.value(name); }
    const QHash<QString, NorvikDataSourcePtr>& dataSources() const { return m_dataSources; }
    // Why reading the definitions stopped early; null when they read cleanly.
    const QString& definitionError() const { return m_definitionError; }
    const QString& databaseFilePath() const { return m_databaseFilePath; }
    const QByteArray& dataSContent() const { return m_dataSContent; }

    // No effect.
    void print() const {}
    void dropTables();

    // The older XML form of the definitions; nothing in the system uses it.
    void prepare_old(const XmlNode& root);
    void initDataSources_old(const QString& namePrefix);
    void initDefaultRows_old(const NorvikGeneric* runner, const NorvikDataSourcePtr& dataSource);
    XmlNodePtr getXMLDataSource(const QString& name) const { return m_xmlDataSources.value(name); }

private:
    QByteArray definitionBytes() const;
    NorvikDataSourcePtr tableByName(const QString& name) const;
    // Loads the table of that name on its first use, or takes in its place
    // the live table of its stored name that another copy holds.
    NorvikDataSourcePtr loadTable(const QString& name, const NorvikDataSourcePtr& dataSource);
    void readDefinition(IOReader& reader, const QString& namePrefix);
    void readDefaultRows(IOReader& reader, const NorvikDataSourcePtr& dataSource);
    NorvikDataSourceSlots convertFieldsToArray(IOReader& reader, const NorvikDataSource& dataSource) const;

    QHash<QString, XmlNodePtr> m_xmlDataSources;
    QHash<QString, NorvikDataSourcePtr> m_dataSources;
    // The last table found by name, by the text object asked with: a command
    // in a loop names its table with the same attribute text on every pass,
    // and a hash of the name cost more than the rest of finding it.
    mutable QString m_lastName;
    mutable NorvikDataSourcePtr m_lastTable;
    QString m_databaseFilePath;
    QByteArray m_dataSContent;
    QString m_definitionError;
};
