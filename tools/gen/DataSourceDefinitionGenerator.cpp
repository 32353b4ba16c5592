#include "DataSourceDefinitionGenerator.h"

#include "BinaryWriter.h"
#include "JsonSource.h"

#include <QDir>
#include <QJsonArray>
#include <QRegularExpression>

#include <stdexcept>

namespace {

enum class ValueKind { Text, Integer, Boolean, Nothing };

ValueKind kindOf(const QString& typeName)
{
    if (typeName == QLatin1String("System.String"))
        return ValueKind::Text;
    if (typeName == QLatin1String("System.Int32")
        || typeName.compare(QLatin1String("System.Int64"), Qt::CaseInsensitive) == 0)
        return ValueKind::Integer;
    if (typeName == QLatin1String("System.Boolean"))
        return ValueKind::Boolean;
    return ValueKind::Nothing;
}

// A text as the engine holds it: the engine reads every attribute of a
// workflow with the PERSIAN YEH as the ARABIC YEH, and a select compares texts
// exactly, so a row's text ships the same way or a workflow's own literal
// (a kind, a title) never finds it. The kaf stays: the engine keeps it as
// written. The app font draws both yeh alike.
QString asTheEngineReads(QString text)
{
    return text.replace(QChar(0x06CC), QChar(0x064A));
}

[[noreturn]] void fail(const QString& what)
{
    throw std::runtime_error(what.toStdString());
}

QVariant rowValue(const QJsonValue& value, const DataSourceDefinitionField& field, const QString& where)
{
    switch (kindOf(field.typeName)) {
    case ValueKind::Text:
        if (!value.isString())
            fail(where + ": field " + field.name + " takes a string");
        return asTheEngineReads(value.toString());
    case ValueKind::Integer:
        if (!value.isDouble() || value.toDouble() != double(value.toInt()))
            fail(where + ": field " + field.name + " takes a 32-bit integer");
        return value.toInt();
    case ValueKind::Boolean:
        if (!value.isBool())
            fail(where + ": field " + field.name + " takes true or false");
        return value.toBool();
    case ValueKind::Nothing:
        return {};
    }
    return {};
}

DataSourceDefinition definitionFromJson(const QJsonObject& object, int position)
{
    DataSourceDefinition definition;
    definition.name = object.value("name").toString();
    const QString where = QStringLiteral("data source %1 (%2)").arg(position).arg(definition.name);
    if (!object.value("name").isString())
        fail(where + ": no name");
    definition.permanent = object.value("permanent").toBool(true);
    for (const QJsonValue& field : object.value("fields").toArray()) {
        const QJsonObject fieldObject = field.toObject();
        if (!fieldObject.value("name").isString() || !fieldObject.value("type").isString())
            fail(where + ": every field needs a name and a type");
        definition.fields.append({fieldObject.value("name").toString(), fieldObject.value("type").toString()});
    }
    const QJsonArray rows = object.value("rows").toArray();
    for (int r = 0; r < rows.size(); ++r) {
        const QJsonArray values = rows.at(r).toArray();
        const QString rowWhere = where + QStringLiteral(" row %1").arg(r + 1);
        if (values.size() != definition.fields.size())
            fail(rowWhere + ": one value per field expected");
        QVariantList row;
        for (int f = 0; f < values.size(); ++f)
            row.append(rowValue(values.at(f), definition.fields.at(f), rowWhere));
        definition.rows.append(row);
    }
    return definition;
}

} // namespace

QByteArray writeDefaultRowsBlock(const DataSourceDefinition& definition)
{
    BinaryWriter block;
    block.writeInt(qint32(definition.rows.size()));
    for (const QVariantList& row : definition.rows) {
        for (int f = 0; f < definition.fields.size() && f < row.size(); ++f) {
            switch (kindOf(definition.fields.at(f).typeName)) {
            case ValueKind::Text:
                block.writeIOString(row.at(f).toString());
                break;
            case ValueKind::Integer:
                block.writeInt(row.at(f).toInt());
                break;
            case ValueKind::Boolean:
                block.writeBool(row.at(f).toBool());
                break;
            case ValueKind::Nothing:
                break;
            }
        }
    }
    return block.bytes();
}

QByteArray writeDataSourceDefinitions(const QList<DataSourceDefinition>& definitions)
{
    BinaryWriter writer;
    writer.writeInt(qint32(definitions.size()));
    for (const DataSourceDefinition& definition : definitions) {
        const QByteArray rowsBlock = writeDefaultRowsBlock(definition);
        writer.writeIOString(definition.name);
        writer.writeBool(!definition.permanent);
        writer.writeInt(qint32(rowsBlock.size()));
        writer.writeInt(0); // not used by the reader
        writer.writeInt(qint32(definition.fields.size()));
        for (const DataSourceDefinitionField& field : definition.fields) {
            writer.writeIOString(field.typeName);
            writer.writeIOString(field.name);
        }
        writer.writeBytes(rowsBlock);
    }
    return writer.bytes();
}

QList<DataSourceDefinition> dataSourceDefinitionsFromJson(const QJsonObject& source)
{
    if (!source.value("dataSources").isArray())
        fail(QStringLiteral("no \"dataSources\" list"));
    QList<DataSourceDefinition> definitions;
    const QJsonArray list = source.value("dataSources").toArray();
    for (int position = 0; position < list.size(); ++position)
        definitions.append(definitionFromJson(list.at(position).toObject(), position + 1));
    return definitions;
}

void generateDataSourceDefinitions(const QString& dataDir, const QString& outDir)
{
    const QDir sources(dataDir + QStringLiteral("/datasources"));
    if (!sources.exists())
        return;
    static const QRegularExpression fileName(QStringLiteral("^d(\\d+)\\.json$"));
    for (const QString& entry : sources.entryList({QStringLiteral("d*.json")}, QDir::Files, QDir::Name)) {
        const QRegularExpressionMatch match = fileName.match(entry);
        if (!match.hasMatch())
            continue;
        const QString path = sources.filePath(entry);
        try {
            const QByteArray bytes =
                writeDataSourceDefinitions(dataSourceDefinitionsFromJson(readJsonSource(path).object()));
            writeFileBytes(outDir + QStringLiteral("/d") + match.captured(1) + QStringLiteral(".x"), bytes);
        } catch (const std::runtime_error& error) {
            fail(path + ": " + QString::fromUtf8(error.what()));
        }
    }
}
