// The other older object repository; nothing in the system creates it.
#pragma once

#include <QHash>
#include <QString>

#include <cstdint>

class TobrinObjectRepository {
public:
    // Both accessors answer nullptr whatever setInstance was given, since setInstance keeps
    // nothing.
    static TobrinObjectRepository* instance() { return nullptr; }
    static TobrinObjectRepository* getInstance() { return nullptr; }
    static void setInstance(TobrinObjectRepository*) {}

    // addObject keeps nothing and always answers -1; getObject answers this repository for any
    // key.
    int32_t addObject(const void*) { return -1; }
    TobrinObjectRepository* getObject(int32_t) { return this; }
    QHash<QString, void*>* objectTable() { return nullptr; }
    // The table is copied into m_objectTable, yet objectTable still answers nullptr.
    void setObjectTable(const QHash<QString, void*>& table) { m_objectTable = table; }
    int32_t key() const { return m_key; }
    void setKey(int32_t key) { m_key = key; }

private:
    int32_t m_key { 0 };
    QHash<QString, void*> m_objectTable;
};
