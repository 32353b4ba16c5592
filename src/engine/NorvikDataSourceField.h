#pragma once
// One typed column of a data source. Definition files name the types by the
// .NET platform names ("System.String", ...); the older XML form by the short
// names ("string", ...). Values themselves are always held as text.

#include <QString>
#include <QStringList>

class NorvikDataSourceField {
public:
    static constexpr int TYPE_UNKNOWN = -1;
    static constexpr int TYPE_STRING = 0;
    static constexpr int TYPE_INT = 1;
    static constexpr int TYPE_BOOLEAN = 2;

    NorvikDataSourceField() = default;
    NorvikDataSourceField(const QString& name, int type, const QString& defaultValue)
        : m_name(name), m_type(type), m_defaultValue(defaultValue) {}

    const QString& name() const { return m_name; }
    int getType() const { return m_type; }
    // Kept from the definition; nothing reads it.
    const QString& getDefaultValue() const { return m_defaultValue; }
    bool isStringType() const { return m_type == TYPE_STRING; }
    bool isIntegerType() const { return m_type == TYPE_INT; }
    bool isBooleanType() const { return m_type == TYPE_BOOLEAN; }

    // "string", "int", "boolean" (exact); -1 for anything else.
    static int getTypeByString(const QString& name);
    // "System.String", "System.Int32", "System.Boolean" (exact); "System.Int64"
    // in any case; -1 for anything else.
    static int getWinTypeByString(const QString& name);
    static QStringList tableFieldsTypes();
    static QStringList tableWinFieldsTypes();

private:
    QString m_name;
    int m_type = TYPE_UNKNOWN;
    QString m_defaultValue;
};
