/*
 * Reads a service's binary data-source definitions through IOReader into tables held by name, and
 * carries out the workflow's data-source commands on them. The definition is read twice: init
 * builds each table and its fields and skips the default rows, and initDefaultRows later reads it
 * again from the start to fill one table's rows. selectDataSourceByName resolves a name or a "$"
 * variable and loads a table on its first use, or takes another copy's live table in its place.
 * The command methods read their attributes through the runner and change the base table with
 * autosave off until the end. Every change to m_dataSources must also clear the
 * m_lastName/m_lastTable cache.
 */
#include "engine/NorvikDataSourceManager.h"

#include "engine/NorvikCommandRunner.h"
#include "engine/NorvikException.h"
#include "engine/NorvikGeneric.h"
#include "engine/NorvikLiveTables.h"
#include "foundation/IOReader.h"
#include "foundation/ZeltoUtils.h"

#include <QFile>

#include <algorithm>
#include <exception>

namespace {

// Attribute names read from the child elements that give a field's name and its text.
const QString kName = QStringLiteral("name");
const QString kValue = QStringLiteral("value");

// The smallest definition: an empty name, the flag, L, the unused int32 and
// a field count.
constexpr qint64 kMinimumDefinitionBytes = 4 + 1 + 4 + 4 + 4;
// The smallest field record: two empty texts.
constexpr qint64 kMinimumFieldBytes = 8;

// Raised for a count or length that the remaining bytes cannot hold; init and initDefaultRows
// catch it like any other std::exception.
class DefinitionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A count read from definition bytes is trusted only when that many records
// of at least `recordBytes` each can still follow.
void requireCount(const IOReader& reader, qint32 count, qint64 recordBytes, const char* what)
{
    // Example: a count of 3 records of 8 bytes with 20 bytes left needs 24, so it throws. A count
    // of zero or less passes, and the loops that follow then run no times. Widening to qint64
    // keeps the product from overflowing.
    if (count > 0 && qint64(count) * recordBytes > qint64(reader.remainingBytes()))
        throw DefinitionError(std::string(what) + " count runs past the end of the definition");
}

// The fewest bytes one default row of this data source takes; never less
// than one, so that a count of rows is bounded by the bytes left.
qint64 minimumDefaultRowBytes(const NorvikDataSource& dataSource)
{
    qint64 bytes = 0;
    for (int index = 0; index < dataSource.getFieldCount(); ++index) {
        // Each type adds the fewest bytes that convertFieldsToArray reads for it: an empty text
        // takes 4 bytes (two of them make the 8-byte field record), an int 4, and a boolean 1.
        switch (dataSource.getField(index)->getType()) {
        case NorvikDataSourceField::TYPE_STRING:
        case NorvikDataSourceField::TYPE_INT:
            bytes += 4;
            break;
        case NorvikDataSourceField::TYPE_BOOLEAN:
            bytes += 1;
            break;
        // convertFieldsToArray reads nothing for a field of unknown type, so such a field adds
        // nothing.
        default:
            break;
        }
    }
    // A table whose fields are all of unknown type would give 0 and let any count pass. With the
    // floor of 1, 10 bytes left allow at most 10 rows.
    return std::max<qint64>(bytes, 1);
}

// The fixed part in front of each definition's fields. rowsLength is the byte length of that
// definition's default-rows block, which follows the fields.
struct DefinitionHeader {
    QString name;
    bool notPermanent = false;
    qint32 rowsLength = 0;
};

DefinitionHeader readHeader(IOReader& reader)
{
    // Fields are read in their stored order: the name, the not-permanent flag, the rows-block
    // length, and then an int32 that is read only to move past it.
    DefinitionHeader header;
    header.name = reader.readStringOrThrow();
    header.notPermanent = reader.readBoolean();
    header.rowsLength = reader.readInt();
    reader.readInt(); // not used
    return header;
}

void readFields(IOReader& reader, NorvikDataSource& dataSource)
{
    // Each field record is a type name followed by a field name. An unknown type name becomes
    // TYPE_UNKNOWN and the field is still added, so field indexes keep the stored order that the
    // rows rely on.
    const qint32 fieldCount = reader.readInt();
    requireCount(reader, fieldCount, kMinimumFieldBytes, "field");
    for (qint32 n = 0; n < fieldCount; ++n) {
        const QString typeName = reader.readStringOrThrow();
        const QString fieldName = reader.readStringOrThrow();
        dataSource.addField(NorvikDataSourceField(fieldName, NorvikDataSourceField::getWinTypeByString(typeName),
                                                  QStringLiteral("")));
    }
}

void skipRowsBlock(IOReader& reader, qint32 rowsLength)
{
    // A negative length, or one past the remaining bytes, throws before the cast. Without this
    // check, -1 would become a skip of about four billion bytes.
    if (rowsLength < 0 || qint64(rowsLength) > qint64(reader.remainingBytes()))
        throw DefinitionError("default-rows block runs past the end of the definition");
    reader.skip(uint32_t(rowsLength));
}

// A decimal 32-bit integer, read as the variables read one.
int parseInteger(const QString& text, const char* what)
{
    // parseDecimalInt gives an empty optional for text that is not a decimal int, and that becomes
    // a NorvikNumberFormatException naming the attribute.
    const std::optional<int> n = NorvikVariableValue::parseDecimalInt(text);
    if (!n)
        throw NorvikNumberFormatException(QStringLiteral("%1 is not an integer: %2").arg(QLatin1String(what), text));
    return *n;
}

// The whole file; empty when there is none or it cannot be read.
QByteArray readWholeFile(const QString& path)
{
    // A null path, which fixPath gives when there is no shipped file, returns empty bytes without
    // opening anything. A file that cannot be opened also gives empty bytes.
    if (path.isNull())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QList<XmlNodePtr> elementChildren(const XmlNode& element)
{
    QList<XmlNodePtr> elements;
    // Null children and non-element nodes such as text are dropped, so the loops over rows, fields
    // and name/value children see only elements.
    for (const XmlNodePtr& child : element.children()) {
        if (child && child->isElement())
            elements.append(child);
    }
    return elements;
}

// The value object named by a raw "$" attribute; raises when the scope lacks it.
NorvikVariableValuePtr requireVariable(const NorvikCommandRunner& runner, const XmlNode& command,
                                       const QString& attribute)
{
    // The attribute is read with a null runner, so its raw "$" name reaches getParamValue
    // unresolved.
    const NorvikVariableValuePtr value = runner.getParamValue(command.getAttribute(nullptr, attribute));
    if (!value)
        throw NorvikNullReferenceException(QStringLiteral("no variable for ") + attribute);
    return value;
}

NorvikDataSourcePtr requireDataSourceOf(const NorvikVariableValuePtr& value, const QString& attribute)
{
    NorvikDataSourcePtr dataSource = value->getDataSourceValue();
    if (!dataSource)
        throw NorvikNullReferenceException(QStringLiteral("no data source in ") + attribute);
    return dataSource;
}

} // namespace

void NorvikDataSourceManager::load(const QByteArray& bytes, const QString& namePrefix)
{
    // The path is cleared, so definitionBytes later returns these kept bytes. Null bytes skip
    // init, and the tables already held stay as they were.
    m_dataSContent = bytes;
    m_databaseFilePath = QStringLiteral("");
    if (!bytes.isNull())
        init(bytes, namePrefix);
}

void NorvikDataSourceManager::load(const QString& path, const QString& namePrefix)
{
    // The path is kept instead of the bytes, so initDefaultRows reads the file again when a table
    // needs its default rows.
    m_databaseFilePath = path;
    m_dataSContent = QByteArray();
    initDataSources(path, namePrefix);
}

void NorvikDataSourceManager::initDataSources(const QString& path, const QString& namePrefix)
{
    const QString file = ZeltoUtils::fixPath(path);
    init(readWholeFile(file), namePrefix);
    // The message is set after init has run, because init resets m_definitionError at its start.
    // init still runs for a null path and clears the tables.
    if (file.isNull())
        m_definitionError = QStringLiteral("no shipped definition file for ") + path;
}

QString NorvikDataSourceManager::getPath() const
{
    return ZeltoUtils::fixPath(m_databaseFilePath);
}

QByteArray NorvikDataSourceManager::definitionBytes() const
{
    // An empty path means the definition came through load(bytes), so the kept bytes are the
    // definition.
    if (m_databaseFilePath.isEmpty())
        return m_dataSContent;
    return readWholeFile(getPath());
}

void NorvikDataSourceManager::init(const QByteArray& bytes, const QString& namePrefix)
{
    // Everything from an earlier read is dropped first, including the name cache, which would
    // otherwise still return a table that is no longer in the map.
    m_dataSources.clear();
    m_lastName = QString();
    m_lastTable = nullptr;
    m_definitionError = QString();
    IOReader reader(bytes);
    try {
        const qint32 count = reader.readInt();
        // Each definition takes at least 17 bytes, so a count of 1000 needs 17000 bytes still
        // unread.
        requireCount(reader, count, kMinimumDefinitionBytes, "definition");
        for (qint32 n = 0; n < count; ++n)
            readDefinition(reader, namePrefix);
    } catch (const std::exception& error) {
        // The service runs with the tables read before the break.
        m_definitionError = QString::fromUtf8(error.what());
    }
}

void NorvikDataSourceManager::readDefinition(IOReader& reader, const QString& namePrefix)
{
    const DefinitionHeader header = readHeader(reader);
    // The table is permanent unless the flag says otherwise. The manager is handed over as a weak
    // pointer, so the table does not keep the manager alive.
    NorvikDataSourcePtr dataSource = NorvikDataSource::init(header.name, !header.notPermanent, header.rowsLength,
                                                            namePrefix, weak_from_this());
    readFields(reader, *dataSource);
    // The default rows are skipped here. initDefaultRows reads them later, and only for the table
    // that needs them.
    skipRowsBlock(reader, header.rowsLength);
    // Only a definition read to its end is kept: a table with half its fields
    // would save rows of the wrong shape over the table saved before.
    m_dataSources.insert(header.name, dataSource);
    // A cached lookup may still point at a table that this insert replaced under the same name.
    m_lastName = QString();
    m_lastTable = nullptr;
}

NorvikDataSourcePtr NorvikDataSourceManager::selectDataSourceByName(const NorvikGeneric* runner, const QString& name)
{
    try {
        if (name.isEmpty())
            return nullptr;
        QString tableName = name;
        // A "$" name is resolved through the runner. A variable with empty text holds a data
        // source itself, such as a selection, and that is returned without the loading below;
        // otherwise the variable's text names the table.
        if (name.startsWith(QLatin1Char('$'))) {
            if (!runner)
                return nullptr;
            const NorvikVariableValuePtr value = runner->getParamValue(name);
            if (!value)
                return nullptr;
            if (value->getStringValue().isEmpty())
                return value->getDataSourceValue();
            tableName = value->getStringValue();
        }
        const NorvikDataSourcePtr dataSource = tableByName(tableName);
        // A name that is not found, or a table already loaded, is returned as it is, so loading
        // happens only on the first use.
        if (!dataSource || dataSource->isLoaded())
            return dataSource;
        return loadTable(tableName, dataSource);
    } catch (const std::exception&) {
        return nullptr;
    }
}

NorvikDataSourcePtr NorvikDataSourceManager::loadTable(const QString& name, const NorvikDataSourcePtr& dataSource)
{
    if (dataSource->isPermanent()) {
        // Another copy of the service holds this stored table loaded: its
        // rows are the newest, and both copies' changes must reach one table.
        if (NorvikDataSourcePtr live = NorvikLiveTables::twinOf(*dataSource)) {
            // The twin replaces this manager's own table under the name, so later lookups go
            // straight to it, and the own table is never loaded.
            m_dataSources.insert(name, live);
            m_lastName = QString();
            m_lastTable = nullptr;
            return live;
        }
    }
    // The table is loaded here only when no twin was found. A permanent table is then registered,
    // so copies that start later can take it.
    dataSource->loadData();
    if (dataSource->isPermanent())
        NorvikLiveTables::add(dataSource);
    return dataSource;
}

NorvikDataSourcePtr NorvikDataSourceManager::tableByName(const QString& name) const
{
    // The name counts as the same only when it shares the cached text's buffer and length, as a
    // repeated attribute string does. Equal text held in another buffer just takes the hash
    // lookup, which still gives the right table. A null m_lastName forces a lookup, which is how
    // each change to the map invalidates the cache; a name that is not found caches null.
    if (m_lastName.isNull() || m_lastName.constData() != name.constData() || m_lastName.size() != name.size()) {
        m_lastTable = m_dataSources.value(name);
        m_lastName = name;
    }
    return m_lastTable;
}

void NorvikDataSourceManager::initDefaultRows(const NorvikGeneric*, const NorvikDataSourcePtr& dataSource)
{
    // The whole definition is read again from its start, because each block can only be reached by
    // reading or skipping every definition before it.
    const QByteArray bytes = definitionBytes();
    IOReader reader(bytes);
    try {
        const qint32 count = reader.readInt();
        requireCount(reader, count, kMinimumDefinitionBytes, "definition");
        for (qint32 n = 0; n < count; ++n) {
            const DefinitionHeader header = readHeader(reader);
            // The field records only move the reader on.
            NorvikDataSourcePtr scratch = NorvikDataSource::init(header.name, false, 0, QString(), {});
            readFields(reader, *scratch);
            // The match is on the definition's name. Every other definition's rows block is
            // skipped by its stated length.
            if (header.name != dataSource->getName())
                skipRowsBlock(reader, header.rowsLength);
            else
                readDefaultRows(reader, dataSource);
        }
    } catch (const std::exception&) {
        // The rows read so far stay; nothing is saved.
        return;
    }
    // The bytes are handed to the table and the table is saved at once, and this happens only when
    // the whole definition read through to its end.
    dataSource->setDataForSave(bytes);
    dataSource->saveDataSourceNow();
}

void NorvikDataSourceManager::readDefaultRows(IOReader& reader, const NorvikDataSourcePtr& dataSource)
{
    const qint32 rowCount = reader.readInt();
    // Example: fields of string, int and boolean need at least 9 bytes a row, so a count of 5
    // needs 45 bytes still unread.
    requireCount(reader, rowCount, minimumDefaultRowBytes(*dataSource), "row");
    // The rows take the ids 1 to the count, in order; counted from 0, the
    // loop never steps past the largest int.
    for (qint32 k = 0; k < rowCount; ++k)
        dataSource->insertRowById(k + 1, NorvikDataSourceRow::init(dataSource, convertFieldsToArray(reader, *dataSource)));
}

NorvikDataSourceSlots NorvikDataSourceManager::convertFieldsToArray(IOReader& reader,
                                                                    const NorvikDataSource& dataSource) const
{
    // The slots follow field order, and each one is read by its field's type, so a row's bytes
    // must be laid out in the same order as the table's fields.
    NorvikDataSourceSlots nameValues = dataSource.createEmptyNameValueStructure();
    for (int index = 0; index < nameValues.size(); ++index) {
        switch (dataSource.getField(index)->getType()) {
        case NorvikDataSourceField::TYPE_STRING:
            nameValues[index].value = reader.readStringOrThrow();
            break;
        case NorvikDataSourceField::TYPE_INT:
            // An int is kept as decimal text: 42 is stored as "42".
            nameValues[index].value = QString::number(reader.readInt());
            break;
        case NorvikDataSourceField::TYPE_BOOLEAN:
            // A boolean is kept as the text "true" or "false".
            nameValues[index].value = reader.readBoolean() ? QStringLiteral("true") : QStringLiteral("false");
            break;
        default:
            // A field of a type the system does not know stores nothing.
            nameValues[index].value = QStringLiteral("");
            break;
        }
    }
    return nameValues;
}

NorvikDataSourceSlots NorvikDataSourceManager::convertFieldsToArray(const NorvikGeneric* runner,
                                                                    const NorvikDataSource& dataSource,
                                                                    const XmlNode& element) const
{
    NorvikDataSourceSlots nameValues = dataSource.createEmptyNameValueStructure();
    for (const XmlNodePtr& child : elementChildren(element)) {
        const QString name = child->getAttribute(runner, kName);
        // A child with no name attribute is skipped. prepareRowForStore places each named value,
        // and fields that no child names keep what createEmptyNameValueStructure gave them.
        if (name.isNull())
            continue;
        NorvikDataSource::prepareRowForStore(nameValues, name, child->getAttribute(runner, kValue));
    }
    return nameValues;
}

NorvikDataSourceSlots NorvikDataSourceManager::prepareSampleRowForUpdate(const NorvikGeneric* runner,
                                                                         const XmlNode& element,
                                                                         const NorvikDataSource& dataSource) const
{
    // The same as the element form of convertFieldsToArray, with the arguments in another order.
    return convertFieldsToArray(runner, dataSource, element);
}

NorvikVariableValuePtr NorvikDataSourceManager::selectRowsFromXML(NorvikCommandRunner& runner, const XmlNode& command)
{
    // The attribute is read raw, so a "$" variable reaches selectDataSourceByName and is resolved
    // there.
    const QString from = command.getAttribute(nullptr, QStringLiteral("fromDataSourceName"));
    const NorvikDataSourcePtr dataSource = selectDataSourceByName(&runner, from);
    if (!dataSource)
        throw NorvikNullReferenceException(QStringLiteral("no data source ") + from);
    const QString sampleIdText = command.getAttribute(&runner, QStringLiteral("sampleId"));
    // A missing sampleId becomes -1. A sampleId that is present but not a decimal int throws.
    const int sampleId = sampleIdText.isNull() ? -1 : parseInteger(sampleIdText, "sampleId");
    const NorvikDataSourceSlots sample = convertFieldsToArray(&runner, *dataSource, command);

    // The selection is returned wrapped in a new data-source variable.
    NorvikVariableValuePtr result = NorvikVariableValue::init(NorvikVariableValue::_DATASOURCE);
    result->setDataSourceValue(dataSource->selectRowsBySampleRow(sampleId, sample));
    return result;
}

void NorvikDataSourceManager::insertRowFromXML(NorvikCommandRunner& runner, const XmlNode& command)
{
    const QList<XmlNodePtr> newRows = elementChildren(command);
    // An insert with no row elements returns before the data source is looked up, so an unknown
    // name raises nothing in that case.
    if (newRows.isEmpty())
        return;
    const QString name = command.getAttribute(nullptr, QStringLiteral("dataSourceName"));
    const NorvikDataSourcePtr dataSource = selectDataSourceByName(&runner, name);
    if (!dataSource)
        throw NorvikNullReferenceException(QStringLiteral("no data source ") + name);
    // Rows inserted through a selection of a permanent table go to the table;
    // a data source that is not saved keeps them itself.
    const NorvikDataSourcePtr target = dataSource->isPermanent() ? dataSource->getBaseDataSource() : dataSource;

    // Autosave stays off while the rows go in, so the rows are saved at most once, and only by the
    // step below. Autosave is turned back on even when isAutoSave is "false".
    target->setAutoSave(false);
    for (const XmlNodePtr& child : newRows)
        target->insertRow(NorvikDataSourceRow::init(target, convertFieldsToArray(&runner, *target, *child)));
    // Any value other than exactly "false", including a missing attribute, saves the table.
    if (command.getAttribute(&runner, QStringLiteral("isAutoSave")) != QLatin1String("false"))
        target->saveDataSource();
    target->setAutoSave(true);
}

void NorvikDataSourceManager::deleteRowsFromXML(NorvikCommandRunner& runner, const XmlNode& command)
{
    const QString attribute = QStringLiteral("selectedRowsDataSourceName");
    // The variable must exist and must hold a data source; the rows are deleted from the table
    // that selection was made from.
    const NorvikDataSourcePtr selected = requireDataSourceOf(requireVariable(runner, command, attribute), attribute);
    const NorvikDataSourcePtr base = selected->getBaseDataSource();

    base->setAutoSave(false);
    for (const NorvikDataSourceRowPtr& row : selected->getAllRows()) {
        // Only the table's own row is deleted: a row that a selection gained by
        // an insert of its own may carry the id of a table row it never held.
        if (base->getRecordByRowId(row->getRowId()) == row)
            base->deleteRowById(row->getRowId());
    }
    // The table is saved even when no row matched.
    base->setAutoSave(true);
    base->saveDataSource();
}

void NorvikDataSourceManager::updateRowsFromXML(NorvikCommandRunner& runner, const XmlNode& command)
{
    // The update never fails: a failure ends it, keeping what was written.
    try {
        // A missing variable, or one that holds no data source, ends the update quietly, as any
        // later failure does.
        const NorvikVariableValuePtr variable =
            runner.getParamValue(command.getAttribute(nullptr, QStringLiteral("selectedRowsDataSourceName")));
        if (!variable || !variable->getDataSourceValue())
            return;
        const NorvikDataSourcePtr selected = variable->getDataSourceValue();
        const NorvikDataSourcePtr base = selected->getBaseDataSource();
        const QList<NorvikDataSourceRowPtr> rows = selected->getAllRows();
        // The values are laid out against the base table's fields, so slot indexes match the
        // fields of the rows being written.
        const NorvikDataSourceSlots values = prepareSampleRowForUpdate(&runner, command, *base);

        base->setAutoSave(false);
        for (const NorvikDataSourceRowPtr& row : rows) {
            bool written = false;
            // Only slots that carry a value are written, so a command that names one field changes
            // only that field. A row with nothing written is not passed to update.
            for (int index = 0; index < values.size(); ++index) {
                if (!values.at(index).hasValue())
                    continue;
                row->setFieldValue(index, values.at(index).value);
                written = true;
            }
            if (written)
                base->update(row);
        }
        // The table is saved before autosave is turned back on. A failure before this point skips
        // both steps.
        base->saveDataSource();
        base->setAutoSave(true);
    } catch (const std::exception&) {
    }
}

void NorvikDataSourceManager::getRecordsCountFromXML(NorvikCommandRunner& runner, const XmlNode& command)
{
    const QString attribute = QStringLiteral("dataSource");
    const NorvikDataSourcePtr dataSource = requireDataSourceOf(requireVariable(runner, command, attribute), attribute);
    // The data source is checked before toVariable, and the row count is stored into toVariable as
    // an int.
    requireVariable(runner, command, QStringLiteral("toVariable"))->setIntValue(dataSource->getRowsCount());
}

void NorvikDataSourceManager::selectRowFromXML(NorvikCommandRunner& runner, const XmlNode& command)
{
    const QString attribute = QStringLiteral("dataSource");
    const NorvikDataSourcePtr dataSource = requireDataSourceOf(requireVariable(runner, command, attribute), attribute);
    // The index must be decimal text; it is passed on as given, with no range check here.
    const int rowIndex = parseInteger(command.getAttribute(&runner, QStringLiteral("rowIndex")), "rowIndex");
    const NorvikVariableValuePtr target = requireVariable(runner, command, QStringLiteral("toVariable"));
    target->setDataSourceRowValue(dataSource->getRowByIndex(rowIndex));
}

void NorvikDataSourceManager::getFieldValueFromXML(NorvikCommandRunner& runner, const XmlNode& command)
{
    const NorvikVariableValuePtr variable = requireVariable(runner, command, QStringLiteral("rowVariable"));
    const NorvikDataSourceRowPtr row = variable->getDataSourceRowValue();
    if (!row)
        throw NorvikNullReferenceException(QStringLiteral("no row in rowVariable"));
    // Each child names a field and gives its own toVariable. A child with no target raises after
    // the earlier children have already been written.
    for (const XmlNodePtr& child : elementChildren(command)) {
        const QString name = child->getAttribute(&runner, kName);
        requireVariable(runner, *child, QStringLiteral("toVariable"))->setStringValue(row->getFieldValue(name));
    }
}

void NorvikDataSourceManager::dropTables()
{
    // Every table the manager holds is dropped, including live twins that were taken from another
    // copy.
    for (const NorvikDataSourcePtr& dataSource : std::as_const(m_dataSources))
        dataSource->drop();
}

void NorvikDataSourceManager::prepare_old(const XmlNode& root)
{
    // A later element with the same name replaces the earlier one.
    for (const XmlNodePtr& child : elementChildren(root))
        m_xmlDataSources.insert(child->getAttribute(nullptr, kName), child);
}

void NorvikDataSourceManager::initDataSources_old(const QString& namePrefix)
{
    for (auto entry = m_xmlDataSources.cbegin(); entry != m_xmlDataSources.cend(); ++entry) {
        const XmlNode& element = *entry.value();
        // Only the exact text "true" makes a table not permanent.
        const bool isVirtual = element.getAttribute(nullptr, QStringLiteral("isVirtual")) == QLatin1String("true");
        NorvikDataSourcePtr dataSource = NorvikDataSource::init(entry.key(), !isVirtual, 0, namePrefix, weak_from_this());
        if (const XmlNodePtr fields = element.getChildNodeByTag(QStringLiteral("fields"))) {
            for (const XmlNodePtr& field : elementChildren(*fields)) {
                dataSource->addField(NorvikDataSourceField(
                    field->getAttribute(nullptr, kName),
                    NorvikDataSourceField::getTypeByString(field->getAttribute(nullptr, QStringLiteral("type"))),
                    field->getAttribute(nullptr, QStringLiteral("defaultValue"))));
            }
        }
        m_dataSources.insert(entry.key(), dataSource);
    }
    // The name cache is cleared once, after all the inserts.
    m_lastName = QString();
    m_lastTable = nullptr;
}

void NorvikDataSourceManager::initDefaultRows_old(const NorvikGeneric* runner, const NorvikDataSourcePtr& dataSource)
{
    const XmlNodePtr element = getXMLDataSource(dataSource->getName());
    const XmlNodePtr rows = element ? element->getChildNodeByTag(QStringLiteral("rows")) : nullptr;
    if (!rows)
        return;
    for (const XmlNodePtr& row : elementChildren(*rows)) {
        // Ids come from each row's id attribute, not from the running count 1, 2, … that the
        // binary form uses, and a row without a decimal id throws.
        const int id = parseInteger(row->getAttribute(nullptr, QStringLiteral("id")), "row id");
        dataSource->insertRowById(id, NorvikDataSourceRow::init(dataSource, convertFieldsToArray(runner, *dataSource, *row)));
    }
    // The table is saved at once, after all of its rows are in.
    dataSource->saveDataSourceNow();
}
