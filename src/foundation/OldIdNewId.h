// An old id and the id that replaces it after a synchronisation. Nothing in the
// system creates one; its constructor keeps neither value.
#pragma once

#include <cstdint>

class OldIdNewId {
public:
    OldIdNewId() = default;
    OldIdNewId(int32_t, int32_t) {}

    int32_t oldId() const { return m_oldId; }
    void setOldId(int32_t id) { m_oldId = id; }
    int32_t newId() const { return m_newId; }
    void setNewId(int32_t id) { m_newId = id; }

private:
    int32_t m_oldId { 0 };
    int32_t m_newId { 0 };
};
