// Walks a store's table in ascending id order, from 1 up to the store's next id
// at the time it was made, skipping holes. It reads the live table: items
// added later at or above that bound are not visited, and an item removed
// after the walk has stepped onto its id is delivered as null.
#pragma once

#include "foundation/ObjectManager.h"

#include <memory>

class ObjectManagerEnumerator {
public:
    ObjectManagerEnumerator(std::shared_ptr<const StorableItems> items, int32_t maxId);

    bool hasMoreElements() const { return m_currentId < m_maxId; }
    std::shared_ptr<StorableObject> nextElement();

    int32_t currentId() const { return m_currentId; }
    void setCurrentId(int32_t id) { m_currentId = id; }
    int32_t maxId() const { return m_maxId; }
    void setMaxId(int32_t id) { m_maxId = id; }

private:
    void gotoNextItem();

    std::shared_ptr<const StorableItems> m_items;
    int32_t m_maxId { 0 };
    int32_t m_currentId { 0 };
};
