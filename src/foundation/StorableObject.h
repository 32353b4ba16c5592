// The base of every item an ObjectManager stores: the item's id in its store
// (-1 until a store takes it) and a dirty flag.
#pragma once

#include <cstdint>

class DataOutputStream1;

class StorableObject {
public:
    explicit StorableObject(int32_t id = -1) : m_id(id) {}
    virtual ~StorableObject() = default;

    int32_t id_() const { return m_id; }
    void setId_(int32_t id) { m_id = id; }
    bool isDirty_() const { return m_isDirty; }
    void setIsDirty_(bool dirty) { m_isDirty = dirty; }
    bool isDirty() const { return m_isDirty; }
    void setDirty(bool dirty) { m_isDirty = dirty; }

    virtual bool isDeletable() const { return true; }
    bool equals(const StorableObject& other) const { return m_id == other.m_id; }

    // Each item type writes its own record.
    virtual void saveObject(DataOutputStream1& writer) = 0;
    virtual void loadObject() {}

private:
    int32_t m_id { -1 };
    bool m_isDirty { true };
};
