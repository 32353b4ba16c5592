// An in-memory store of items under ids it hands out itself, from 1 upward and
// never reused within a process. Every change ends with a save, and a save
// writes through a writer that keeps nothing, so a store lasts as long as the
// process: what it offers is the ids, lookup and enumeration in id order.
#pragma once

#include "foundation/StorableObject.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class ObjectManagerEnumerator;
class OldIdNewId;

using StorableItems = QHash<int32_t, std::shared_ptr<StorableObject>>;

class ObjectManager {
public:
    ObjectManager(const QString& storeName, std::shared_ptr<StorableObject> baseItem, bool isSyncable);
    virtual ~ObjectManager() = default;
    ObjectManager(const ObjectManager&) = delete;
    ObjectManager& operator=(const ObjectManager&) = delete;

    const StorableItems& items() const { return *m_items; }
    const QString& storeName() const { return m_storeName; }
    const std::shared_ptr<StorableObject>& baseItem() const { return m_baseItem; }

    virtual void load();
    virtual void postLoad() {}
    void saveWithoutSync();
    virtual void save();
    virtual void add(std::shared_ptr<StorableObject> item);
    void syncAdd(const StorableObject& item);
    void syncUpdate(const StorableObject& item);
    void syncRemove(int32_t id);
    int32_t getNextId() { return m_nextId++; }
    virtual void update(std::shared_ptr<StorableObject> item);
    void remove(const StorableObject& item) { delete_(item.id_()); }
    // "delete" of the store: the entry under the id leaves the table.
    virtual void delete_(int32_t id);
    virtual std::shared_ptr<StorableObject> getItem(int32_t id) const;
    QList<std::shared_ptr<StorableObject>> getItems() const;
    ObjectManagerEnumerator getEnumeration() const;
    QList<std::shared_ptr<StorableObject>> syncAddUpdateItems() const { return {}; }
    QList<std::shared_ptr<StorableObject>> syncSendItems(int) const { return {}; }
    void updateIDs(const QList<OldIdNewId>& pairs);
    void deleteIDs(const QStringList& ids);
    void updateItems(const QList<std::shared_ptr<StorableObject>>& list);
    void clearSyncTable() {}
    void activeAllForAdd() { clearSyncTable(); }
    void clearAll();

    void setStoreName(const QString& name) { m_storeName = name; }
    int32_t nextId() const { return m_nextId; }
    void setNextId(int32_t id) { m_nextId = id; }
    bool isDirty() const { return m_isDirty; }
    void setIsDirty(bool dirty) { m_isDirty = dirty; }
    void setBaseItem(std::shared_ptr<StorableObject> item) { m_baseItem = std::move(item); }
    bool isSyncable() const { return m_isSyncable; }
    void setIsSyncable(bool syncable) { m_isSyncable = syncable; }

    static bool AutoSave() { return s_autoSave; }
    static void setAutoSave(bool on) { s_autoSave = on; }

private:
    std::shared_ptr<StorableItems> m_items { std::make_shared<StorableItems>() };
    QString m_storeName;
    int32_t m_nextId { 1 };
    bool m_isDirty { false };
    std::shared_ptr<StorableObject> m_baseItem;
    bool m_isSyncable { false };

    static inline bool s_autoSave { true };
};
