// An older object repository; nothing in the system creates it. Its lookups
// answer the repository itself and its additions keep nothing.
#pragma once

#include <QHash>
#include <QString>

#include <cstdint>

class ZeltoObjectRepository {
public:
    static ZeltoObjectRepository* instance() { return nullptr; }
    static ZeltoObjectRepository* getInstance() { return nullptr; }
    static void setInstance(ZeltoObjectRepository*) {}

    int32_t addObject(const void*) { return -1; }
    void addObject(const QString&, const void*) {}
    ZeltoObjectRepository* getObject(int32_t) { return this; }
    ZeltoObjectRepository* getObject(const QString&) { return this; }
    QHash<QString, void*>* objectTable() { return nullptr; }
    void setObjectTable(const QHash<QString, void*>& table) { m_objectTable = table; }
    int32_t key() const { return m_key; }
    void setKey(int32_t key) { m_key = key; }

private:
    int32_t m_key { 0 };
    QHash<QString, void*> m_objectTable;
};
