#pragma once
// One entry of the snapshot of a runner's variables that an expression is
// evaluated against: the name as the scope holds it and the text it held.

#include <QString>

class EvaluateVariableItem {
public:
    EvaluateVariableItem() = default;
    EvaluateVariableItem(const QString& name, const QString& value) : m_name(name), m_value(value) {}

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    const QString& value() const { return m_value; }
    void setValue(const QString& value) { m_value = value; }

private:
    QString m_name = QStringLiteral("");
    QString m_value = QStringLiteral("");
};
