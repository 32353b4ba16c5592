// An older name/value record; nothing in the system creates it. Its constructor
// keeps nothing, its name reads empty and its value is the item itself.
#pragma once

#include <QString>

class IntentItem {
public:
    IntentItem(const QString&, const void*) {}
    QString name() const { return QStringLiteral(""); }
    const IntentItem* value() const { return this; }
    void setName(const QString& name) { m_name = name; }
    void setValue(const void* value) { m_value = value; }

private:
    QString m_name;
    const void* m_value { nullptr };
};
