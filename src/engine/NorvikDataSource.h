#pragma once
// A service's in-memory table, or a selection drawn from one.
//
// A table has a name, ordered typed fields and rows keyed by an integer row
// id; every value is text. Row ids are handed out in ascending order and never
// again (nextId only grows), and rows are always enumerated in ascending id.
// A query makes a selection: a new data source sharing the field list of its
// source and holding the very row objects that matched, which remembers the
// table it came from (its base). Updates and deletes through a selection
// reach that base table, which permanent tables then save to the store under
// "<serviceId>_<name>". Running copies of one service hold one table of a
// stored name between them (NorvikLiveTables): its manager() is the manager
// of the copy that loaded it, which may be gone while another copy goes on.

#include "engine/NorvikDataSourceField.h"
#include "engine/NorvikDataSourceNameValue.h"
#include "engine/NorvikDataSourceRow.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <map>
#include <memory>

class NorvikDataSourceManager;
class NorvikDataSource;
using NorvikDataSourcePtr = std::shared_ptr<NorvikDataSource>;

class NorvikDataSource : public std::enable_shared_from_this<NorvikDataSource> {
public:
    // Walks the rows in ascending id, as the pages enumerate them.
    class Enumerator {
    public:
        bool hasMoreElements() const { return m_next != m_end; }
        NorvikDataSourceRowPtr nextElement();

    private:
        friend class NorvikDataSource;
        using Iterator = std::map<int, NorvikDataSourceRowPtr>::const_iterator;
        Enumerator(Iterator begin, Iterator end) : m_next(begin), m_end(end) {}
        Iterator m_next;
        Iterator m_end;
    };

    // A table with no fields and no rows; nextId 1, not loaded, no autosave.
    static NorvikDataSourcePtr init(const QString& name, bool isPermanent, qint64 dataRowLen,
                                    const QString& namePrefix, std::weak_ptr<NorvikDataSourceManager> manager);
    // A selection of `source`: its name, prefix, permanence and field list,
    // no rows, and the source's base as its own base.
    static NorvikDataSourcePtr init(const NorvikDataSourcePtr& source,
                                             std::weak_ptr<NorvikDataSourceManager> manager);

    // Fields.
    void addField(const NorvikDataSourceField& field);
    // Null when the index is negative or not below the field count.
    const NorvikDataSourceField* getField(int index) const;
    int getFieldCount() const { return int(m_fields->size()); }
    // -1 for "id", for a name that no field has and for no name at all.
    int getFieldIndex(const QString& name) const;
    // By field name only; the empty text when no field has the name.
    QString getRowFieldValue(const NorvikDataSourceRow& row, const QString& name) const;
    const std::shared_ptr<NorvikDataSourceFieldList>& fields() const { return m_fields; }

    // Slots.
    NorvikDataSourceSlots createEmptyNameValueStructure() const;
    static void prepareRowForStore(NorvikDataSourceSlots& nameValues, const QString& name, const QString& value);

    // Rows.
    NorvikDataSourceRowPtr getRecordByRowId(int id) const;
    // Returns nextId and moves it on by one.
    int getNextId();
    int peekNextId() const { return m_nextId; }
    // Stores the row under `id` (replacing a row there) and keeps nextId above it.
    int insertRowById(int id, const NorvikDataSourceRowPtr& row);
    int insertRow(const NorvikDataSourceRowPtr& row);
    // Row id -1: inserted; any other row is taken as stored already and the
    // data source is saved.
    void update(const NorvikDataSourceRowPtr& row);
    // False when the save that autosave asks for fails.
    bool deleteRowById(int id);
    // Nothing calls it.
    void putRowWithoutChangeRowId(const NorvikDataSourceRowPtr& row);
    Enumerator getEnumerator() const;
    QList<NorvikDataSourceRowPtr> getAllRows() const;
    int getRowsCount() const { return int(m_rows.size()); }
    // Null when n is negative or past the enumerated rows.
    NorvikDataSourceRowPtr getRowByIndex(int n) const;

    // Queries.
    // sampleId < 1: every row whose tested values all match; otherwise only the
    // row stored under sampleId, when it matches.
    NorvikDataSourcePtr selectRowsBySampleRow(int sampleId, const NorvikDataSourceSlots& nameValues);
    // "%" is a wildcard only as the first or last character; a lone "%"
    // matches every value, "%%" none.
    static bool isLike(const QString& value, const QString& pattern);

    // Identity and flags.
    NorvikDataSourcePtr getBaseDataSource();
    const QString& getName() const { return m_name; }
    const QString& getNamePrefix() const { return m_namePrefix; }
    bool isPermanent() const { return m_isPermanent; }
    void setIsPermanent(bool permanent) { m_isPermanent = permanent; }
    void setAutoSave(bool autoSave) { m_autoSave = autoSave; }
    bool isAutoSave() const { return m_autoSave; }
    bool isLoaded() const { return m_isLoaded; }
    qint64 dataRowLen() const { return m_dataRowLen; }
    void setDataForSave(const QByteArray& bytes) { m_dataForSave = bytes; }
    std::shared_ptr<NorvikDataSourceManager> manager() const { return m_manager.lock(); }
    void drop() {}

    // Loading and saving.
    // Loads the rows on the first call only: the saved table, or the default rows.
    void loadData();
    // "<namePrefix>_<name>".
    QString getDsName() const;
    // Saves a permanent data source with a name; false when a save was due and
    // failed, and the table then waits to be written again
    // (NorvikDataSourceSaver). While a command list runs the save waits for
    // the end of the outermost list and answers true.
    bool saveDataSource();
    // The same, at once even while a list runs: the default rows a table
    // starts from are saved as it is loaded, before any change of the list.
    // A failure leaves nothing waiting: the rows come from the definition.
    bool saveDataSourceNow();
    // The saved form: nextId, the row count, then each row's id and its
    // values as raw texts in field order.
    void saveToStream(QByteArray& buffer) const;
    // Reads a saved form with the current fields. It is taken only when it
    // reads cleanly to its last byte, with a next id of 1 or more and a row
    // count of 0 or more; otherwise nothing changes and the answer is false.
    bool loadFromStream(const QByteArray& bytes);

private:
    friend class NorvikDataSourceSaver;

    NorvikDataSource() = default;
    void loadStoredTable();
    bool saveStoredTable(const QString& storedName) const;
    bool matchesSample(const NorvikDataSourceRow& row, const NorvikDataSourceSlots& nameValues) const;
    std::map<int, NorvikDataSourceRowPtr>::const_iterator enumerationEnd() const;

    std::weak_ptr<NorvikDataSourceManager> m_manager;
    QString m_name;
    std::shared_ptr<NorvikDataSourceFieldList> m_fields = std::make_shared<NorvikDataSourceFieldList>();
    std::map<int, NorvikDataSourceRowPtr> m_rows;
    int m_nextId = 1;
    bool m_isLoaded = false;
    bool m_isPermanent = false;
    bool m_autoSave = false;
    // Held strongly: a selection keeps its table alive.
    NorvikDataSourcePtr m_baseDataSource;
    qint64 m_dataRowLen = 0;
    QString m_namePrefix;
    QByteArray m_dataForSave;
};
