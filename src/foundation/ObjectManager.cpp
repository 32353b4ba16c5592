#include "foundation/ObjectManager.h"

#include "foundation/DataOutputStream1.h"
#include "foundation/ObjectManagerEnumerator.h"
#include "foundation/OldIdNewId.h"

#include <QDebug>

#include <algorithm>
#include <exception>

ObjectManager::ObjectManager(const QString& storeName, std::shared_ptr<StorableObject> baseItem, bool isSyncable)
    : m_storeName(storeName)
    , m_baseItem(std::move(baseItem))
    , m_isSyncable(isSyncable)
{
    load();
}

void ObjectManager::load()
{
    // Nothing is kept between launches, so there is nothing to read back.
    m_items = std::make_shared<StorableItems>();
    m_nextId = 1;
    if (!m_storeName.isEmpty())
        m_isDirty = false;
}

void ObjectManager::saveWithoutSync()
{
    m_isSyncable = false;
    save();
    m_isSyncable = true;
}

void ObjectManager::save()
{
    if (!m_isDirty || m_storeName.isEmpty())
        return;
    try {
        DataOutputStream1 writer;
        writer.writeInt(m_nextId);
        writer.writeInt(int32_t(m_items->size()));
        for (const std::shared_ptr<StorableObject>& item : std::as_const(*m_items))
            item->saveObject(writer);
    } catch (const std::exception& error) {
        qWarning() << "ObjectManager: saving" << m_storeName << "failed:" << error.what();
    }
    m_isDirty = false;
    // A syncable store would now ask the sync manager to save; there is none.
}

void ObjectManager::add(std::shared_ptr<StorableObject> item)
{
    m_isDirty = true;
    item->setId_(getNextId());
    m_items->insert(item->id_(), item);
    syncAdd(*item);
    if (s_autoSave)
        save();
}

// The sync manager that these would report to never exists.
void ObjectManager::syncAdd(const StorableObject&) {}
void ObjectManager::syncUpdate(const StorableObject&) {}
void ObjectManager::syncRemove(int32_t) {}

void ObjectManager::update(std::shared_ptr<StorableObject> item)
{
    if (item->id_() == -1) {
        add(std::move(item));
        return;
    }
    // The item is the very object stored under its id, changed in place.
    m_isDirty = true;
    syncUpdate(*item);
    if (s_autoSave)
        save();
}

void ObjectManager::delete_(int32_t id)
{
    m_isDirty = true;
    m_items->remove(id);
    syncRemove(id);
    if (s_autoSave)
        save();
}

std::shared_ptr<StorableObject> ObjectManager::getItem(int32_t id) const
{
    return m_items->value(id);
}

QList<std::shared_ptr<StorableObject>> ObjectManager::getItems() const
{
    QList<int32_t> ids = m_items->keys();
    std::sort(ids.begin(), ids.end());
    QList<std::shared_ptr<StorableObject>> list;
    list.reserve(ids.size());
    for (int32_t id : ids)
        list.append(m_items->value(id));
    return list;
}

ObjectManagerEnumerator ObjectManager::getEnumeration() const
{
    return ObjectManagerEnumerator(m_items, m_nextId);
}

void ObjectManager::updateIDs(const QList<OldIdNewId>& pairs)
{
    if (pairs.isEmpty())
        return;
    for (const OldIdNewId& pair : pairs) {
        std::shared_ptr<StorableObject> item = m_items->take(pair.oldId());
        // An id the table does not hold has nothing to re-key.
        if (!item)
            continue;
        item->setId_(pair.newId());
        m_isDirty = true;
        m_items->insert(pair.newId(), item);
        m_nextId = std::max(m_nextId, pair.newId() + 1);
    }
    m_isDirty = true;
    saveWithoutSync();
}

void ObjectManager::deleteIDs(const QStringList& ids)
{
    if (ids.isEmpty())
        return;
    // Each id would be handed to the sync manager; the table stays as it is.
    m_isDirty = true;
    saveWithoutSync();
}

void ObjectManager::updateItems(const QList<std::shared_ptr<StorableObject>>& list)
{
    if (list.isEmpty())
        return;
    for (const std::shared_ptr<StorableObject>& item : list) {
        m_items->remove(item->id_());
        m_items->insert(item->id_(), item);
        m_nextId = std::max(m_nextId, item->id_() + 1);
    }
    m_isDirty = true;
    saveWithoutSync();
}

void ObjectManager::clearAll()
{
    m_items->clear();
    m_isDirty = true;
    saveWithoutSync();
    m_items = std::make_shared<StorableItems>();
    m_nextId = 1;
}
