#include "engine/NorvikDataSource.h"

#include "engine/NorvikCommandBudget.h"
#include "engine/NorvikDataSourceManager.h"
#include "engine/NorvikDataSourceSaver.h"
#include "foundation/DataScanException.h"
#include "foundation/IO.h"
#include "foundation/IOIndexReader.h"
#include "foundation/SqliteConnection.h"
#include "foundation/StoreConnection.h"
#include "foundation/TobrinDatabaseHelper.h"

#include <QtGlobal>

#include <algorithm>
#include <climits>
#include <exception>

namespace {

// One saved row takes at least its id and one count per field.
qint64 minimumSavedRowBytes(int fieldCount)
{
    return 4 + 4 * qint64(fieldCount);
}

// Writes a table's bytes under its stored name. Within a run, a store that
// another process holds is waited on no longer than the run has left of its
// store wait: once a run has waited it out in vain, its later writes no
// longer wait but go through or fail at once. The time waited is not the
// run's.
bool writeToStore(const QString& storedName, const QByteArray& bytes)
{
    const NorvikCommandBudget::StoreWait wait;
    const int busyWaitMs = wait.timeoutMs(SqliteConnection::kBusyWaitMs);
    if (busyWaitMs == SqliteConnection::kBusyWaitMs)
        return TobrinDatabaseHelper::getInstance().saveTobrinTable(storedName, bytes);
    StoreConnection::get().setBusyWaitMs(busyWaitMs);
    const bool written = TobrinDatabaseHelper::getInstance().saveTobrinTable(storedName, bytes);
    // Looked up again: the write may have opened the store afresh, and the
    // connection there before is then gone.
    StoreConnection::get().setBusyWaitMs(SqliteConnection::kBusyWaitMs);
    return written;
}

} // namespace

NorvikDataSourceRowPtr NorvikDataSource::Enumerator::nextElement()
{
    if (m_next == m_end)
        return nullptr;
    return (m_next++)->second;
}

NorvikDataSourcePtr NorvikDataSource::init(const QString& name, bool isPermanent, qint64 dataRowLen,
                                           const QString& namePrefix, std::weak_ptr<NorvikDataSourceManager> manager)
{
    NorvikDataSourcePtr table(new NorvikDataSource);
    table->m_name = name;
    table->m_isPermanent = isPermanent;
    table->m_dataRowLen = dataRowLen;
    table->m_namePrefix = namePrefix;
    table->m_manager = std::move(manager);
    return table;
}

NorvikDataSourcePtr NorvikDataSource::init(const NorvikDataSourcePtr& source,
                                                    std::weak_ptr<NorvikDataSourceManager> manager)
{
    NorvikDataSourcePtr selection(new NorvikDataSource);
    selection->m_name = source->m_name;
    selection->m_namePrefix = source->m_namePrefix;
    selection->m_isPermanent = source->m_isPermanent;
    selection->m_fields = source->m_fields;
    selection->m_baseDataSource = source->getBaseDataSource();
    selection->m_manager = std::move(manager);
    return selection;
}

void NorvikDataSource::addField(const NorvikDataSourceField& field)
{
    m_fields->push_back(field);
}

const NorvikDataSourceField* NorvikDataSource::getField(int index) const
{
    if (index < 0 || index >= getFieldCount())
        return nullptr;
    return &(*m_fields)[size_t(index)];
}

int NorvikDataSource::getFieldIndex(const QString& name) const
{
    if (name == QLatin1String("id"))
        return NorvikDataSourceRow::ROWID_INDEX;
    // No name is no field's name, not even a field named by the empty text
    // (which QString would take as equal); it raises nothing.
    if (name.isNull())
        return -1;
    for (int index = 0; index < getFieldCount(); ++index) {
        if ((*m_fields)[size_t(index)].name() == name)
            return index;
    }
    return -1;
}

QString NorvikDataSource::getRowFieldValue(const NorvikDataSourceRow& row, const QString& name) const
{
    if (name.isNull())
        return QStringLiteral("");
    for (int index = 0; index < getFieldCount(); ++index) {
        if ((*m_fields)[size_t(index)].name() == name)
            return row.getFieldValue(index);
    }
    return QStringLiteral("");
}

NorvikDataSourceSlots NorvikDataSource::createEmptyNameValueStructure() const
{
    NorvikDataSourceSlots nameValues;
    nameValues.reserve(getFieldCount());
    for (const NorvikDataSourceField& field : *m_fields)
        nameValues.append({field.name(), QString()});
    return nameValues;
}

void NorvikDataSource::prepareRowForStore(NorvikDataSourceSlots& nameValues, const QString& name, const QString& value)
{
    for (NorvikDataSourceNameValue& nameValue : nameValues) {
        if (nameValue.fieldName == name) {
            nameValue.value = value;
            return;
        }
    }
}

NorvikDataSourceRowPtr NorvikDataSource::getRecordByRowId(int id) const
{
    const auto found = m_rows.find(id);
    return found == m_rows.end() ? nullptr : found->second;
}

int NorvikDataSource::getNextId()
{
    const int id = m_nextId;
    // The last id is kept rather than wrapped into negative ids.
    if (m_nextId < INT_MAX)
        ++m_nextId;
    return id;
}

int NorvikDataSource::insertRowById(int id, const NorvikDataSourceRowPtr& row)
{
    row->setRowId(id);
    m_rows[id] = row;
    const qint64 next = std::max<qint64>(id, qint64(m_nextId) - 1) + 1;
    m_nextId = int(std::min<qint64>(next, INT_MAX));
    return id;
}

int NorvikDataSource::insertRow(const NorvikDataSourceRowPtr& row)
{
    return insertRowById(getNextId(), row);
}

void NorvikDataSource::update(const NorvikDataSourceRowPtr& row)
{
    if (row->getRowId() == -1) {
        insertRow(row);
        return;
    }
    saveDataSource();
}

bool NorvikDataSource::deleteRowById(int id)
{
    m_rows.erase(id);
    if (m_autoSave)
        return saveDataSource();
    return true;
}

void NorvikDataSource::putRowWithoutChangeRowId(const NorvikDataSourceRowPtr& row)
{
    insertRowById(row->getRowId(), row);
    if (m_autoSave)
        saveDataSource();
}

std::map<int, NorvikDataSourceRowPtr>::const_iterator NorvikDataSource::enumerationEnd() const
{
    // Only the ids 1 .. nextId - 1 are enumerated.
    return m_rows.lower_bound(m_nextId);
}

NorvikDataSource::Enumerator NorvikDataSource::getEnumerator() const
{
    auto begin = m_rows.lower_bound(1);
    auto end = enumerationEnd();
    if (m_nextId <= 1)
        end = begin;
    return Enumerator(begin, end);
}

QList<NorvikDataSourceRowPtr> NorvikDataSource::getAllRows() const
{
    QList<NorvikDataSourceRowPtr> rows;
    for (Enumerator rowsInOrder = getEnumerator(); rowsInOrder.hasMoreElements();)
        rows.append(rowsInOrder.nextElement());
    return rows;
}

NorvikDataSourceRowPtr NorvikDataSource::getRowByIndex(int n) const
{
    if (n < 0)
        return nullptr;
    Enumerator rowsInOrder = getEnumerator();
    for (int position = 0; rowsInOrder.hasMoreElements(); ++position) {
        NorvikDataSourceRowPtr row = rowsInOrder.nextElement();
        if (position == n)
            return row;
    }
    return nullptr;
}

bool NorvikDataSource::matchesSample(const NorvikDataSourceRow& row, const NorvikDataSourceSlots& nameValues) const
{
    for (int index = 0; index < nameValues.size(); ++index) {
        const NorvikDataSourceNameValue& nameValue = nameValues.at(index);
        if (nameValue.hasValue() && !isLike(row.getFieldValue(index), nameValue.value))
            return false;
    }
    return true;
}

NorvikDataSourcePtr NorvikDataSource::selectRowsBySampleRow(int sampleId, const NorvikDataSourceSlots& nameValues)
{
    NorvikDataSourcePtr selection = init(shared_from_this(), m_manager);
    if (sampleId < 1) {
        for (const NorvikDataSourceRowPtr& row : getAllRows()) {
            if (matchesSample(*row, nameValues))
                selection->insertRowById(row->getRowId(), row);
        }
        return selection;
    }
    const NorvikDataSourceRowPtr row = getRecordByRowId(sampleId);
    if (row && matchesSample(*row, nameValues))
        selection->insertRowById(row->getRowId(), row);
    return selection;
}

bool NorvikDataSource::isLike(const QString& value, const QString& pattern)
{
    const QChar wildcard = QLatin1Char('%');
    // A lone "%" both begins and ends with the wildcard and leaves nothing to
    // compare: it stands for any value.
    if (pattern.size() == 1 && pattern.at(0) == wildcard)
        return true;
    if (pattern.size() >= 2 && pattern.startsWith(wildcard) && pattern.endsWith(wildcard)) {
        const QString inner = pattern.mid(1, pattern.size() - 2);
        return !inner.isEmpty() && value.contains(inner);
    }
    if (pattern.startsWith(wildcard))
        return value.endsWith(pattern.mid(1));
    if (pattern.endsWith(wildcard))
        return value.startsWith(pattern.chopped(1));
    return value == pattern;
}

NorvikDataSourcePtr NorvikDataSource::getBaseDataSource()
{
    return m_baseDataSource ? m_baseDataSource : shared_from_this();
}

void NorvikDataSource::loadData()
{
    if (!m_isLoaded)
        loadStoredTable();
    m_isLoaded = true;
}

void NorvikDataSource::loadStoredTable()
{
    // A table read from the store sees every change made before it. Rows
    // the store still refuses are newer than its own, and the user was told
    // they will be saved later: the table is read from them.
    NorvikDataSourceSaver::saveWaiting();
    QByteArray blob = NorvikDataSourceSaver::waitingRows(getDsName());
    if (blob.isNull())
        blob = TobrinDatabaseHelper::getInstance().loadTobrinTable(getDsName());
    const bool restored = !blob.isNull() && loadFromStream(blob);
    if (!restored) {
        if (const auto owner = manager())
            owner->initDefaultRows(nullptr, shared_from_this());
    }
    m_isLoaded = true;
}

QString NorvikDataSource::getDsName() const
{
    return m_namePrefix + QLatin1Char('_') + m_name;
}

bool NorvikDataSource::saveDataSource()
{
    if (!m_isPermanent || m_name.isEmpty())
        return true;
    if (NorvikDataSourceSaver::isWaiting()) {
        NorvikDataSourceSaver::wait(shared_from_this());
        return true;
    }
    if (saveStoredTable(getDsName()))
        return true;
    // Not lost: it waits to be written at the next save point.
    NorvikDataSourceSaver::keepUnsaved(shared_from_this());
    return false;
}

bool NorvikDataSource::saveDataSourceNow()
{
    if (!m_isPermanent || m_name.isEmpty())
        return true;
    // Default rows that the store refuses are read from the definition again
    // next time: nothing of the user's is lost.
    return saveStoredTable(getDsName());
}

bool NorvikDataSource::saveStoredTable(const QString& storedName) const
{
    // Every save writes into one buffer that keeps its room: a table saved
    // after each change would otherwise take as many bytes from the heap and
    // give them back each time, which costs more than writing them at a
    // thousand rows. The buffer holds the largest table saved so far.
    static QByteArray bytes;
    try {
        bytes.resize(0);
        saveToStream(bytes);
        return writeToStore(storedName, bytes);
    } catch (const std::exception&) {
        // A save that fails leaves the store with its earlier blob.
        return false;
    }
}

void NorvikDataSource::saveToStream(QByteArray& buffer) const
{
    // Sized once before it is written: a table of many rows is not copied
    // again and again as its bytes grow.
    qsizetype size = 8;
    for (const auto& [id, row] : m_rows) {
        size += 4;
        for (int index = 0; index < getFieldCount(); ++index)
            size += 4 + 2 * row->getFieldValue(index).size();
    }
    buffer.reserve(buffer.size() + size);
    IO::writeInt(buffer, m_nextId);
    IO::writeInt(buffer, getRowsCount());
    for (const auto& [id, row] : m_rows) {
        IO::writeInt(buffer, id);
        for (int index = 0; index < getFieldCount(); ++index)
            IO::writeString(buffer, row->getFieldValue(index));
    }
}

bool NorvikDataSource::loadFromStream(const QByteArray& bytes)
{
    // The blob is read whole before anything is taken from it: one that was
    // cut short, or written for other fields, is not merged half-read.
    struct SavedRow {
        int id;
        NorvikDataSourceSlots nameValues;
    };
    QList<SavedRow> savedRows;
    int savedNextId = 1;
    try {
        IOIndexReader reader(bytes);
        reader.resetIndex();
        savedNextId = reader.readIntAsNsData();
        const int rowCount = reader.readIntAsNsData();
        // Ids are handed out from 1 up, and a count is never negative: a
        // blob that says otherwise was not written by a table.
        if (savedNextId < 1 || rowCount < 0)
            throw DataScanException();
        const qint64 remaining = bytes.size() - reader.position();
        if (rowCount > 0 && qint64(rowCount) * minimumSavedRowBytes(getFieldCount()) > remaining)
            return false;
        for (int n = 0; n < rowCount; ++n) {
            SavedRow saved{reader.readIntAsNsData(), createEmptyNameValueStructure()};
            for (NorvikDataSourceNameValue& nameValue : saved.nameValues)
                nameValue.value = reader.readStringAsNsData();
            savedRows.append(std::move(saved));
        }
        if (reader.position() != bytes.size())
            return false;
    } catch (const std::exception&) {
        return false;
    }
    m_nextId = savedNextId;
    for (const SavedRow& saved : savedRows)
        insertRowById(saved.id, NorvikDataSourceRow::init(shared_from_this(), saved.nameValues));
    return true;
}
