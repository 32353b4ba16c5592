// Writes data-source definitions: the third definition of a service (the
// shipped "d<id>.x" file of a built-in one, the stored data bytes of a
// downloaded one). A definition holds per data source its name, the
// not-permanent flag, the length of its default-rows block, an unused int32,
// its typed fields, then the default rows themselves.
//
// Readable source (data/datasources/d<id>.json):
//   {"dataSources": [{"name": "Notes", "permanent": true,
//       "fields": [{"name": "title", "type": "System.String"}, ...],
//       "rows": [["first", 1, true], ...]}]}
// Row values are in field order: JSON strings for System.String, integers for
// System.Int32/System.Int64, true/false for System.Boolean; a field of any
// other type stores nothing (give null). Texts are written in Persian letters
// and ship with the PERSIAN YEH as the ARABIC YEH, the form in which the engine
// reads a workflow's attributes, so that the two compare equal.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>

struct DataSourceDefinitionField {
    QString name;
    QString typeName;
};

struct DataSourceDefinition {
    QString name;
    bool permanent = true;
    QList<DataSourceDefinitionField> fields;
    // One list of values per row, in field order (QString, int or bool).
    QList<QVariantList> rows;
};

// The definition bytes of the data sources, in order.
QByteArray writeDataSourceDefinitions(const QList<DataSourceDefinition>& definitions);
// The default-rows block of one data source (row count, then the rows).
QByteArray writeDefaultRowsBlock(const DataSourceDefinition& definition);
// Throws std::runtime_error naming what is wrong with the source.
QList<DataSourceDefinition> dataSourceDefinitionsFromJson(const QJsonObject& source);
// Every data/datasources/d<id>.json becomes <out>/d<id>.x; nothing when the folder is missing.
void generateDataSourceDefinitions(const QString& dataDir, const QString& outDir);
