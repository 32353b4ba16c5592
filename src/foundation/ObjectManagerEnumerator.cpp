#include "foundation/ObjectManagerEnumerator.h"

ObjectManagerEnumerator::ObjectManagerEnumerator(std::shared_ptr<const StorableItems> items, int32_t maxId)
    : m_items(std::move(items))
    , m_maxId(maxId)
{
    gotoNextItem();
}

std::shared_ptr<StorableObject> ObjectManagerEnumerator::nextElement()
{
    std::shared_ptr<StorableObject> item = m_items->value(m_currentId);
    gotoNextItem();
    return item;
}

void ObjectManagerEnumerator::gotoNextItem()
{
    ++m_currentId;
    while (m_currentId < m_maxId && !m_items->contains(m_currentId))
        ++m_currentId;
}
