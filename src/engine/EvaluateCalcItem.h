#pragma once
// One token of an arithmetic expression: its kind and its text. Every number,
// intermediate results included, travels as text.

#include <QString>

class EvaluateCalcItem {
public:
    static constexpr int TYPE_OPERATOR = 0;
    static constexpr int TYPE_OPERAND = 1;
    static constexpr int TYPE_FUNCTION = 2;
    static constexpr int TYPE_VARIABLE = 3;
    static constexpr int TYPE_PARANTEZOPEN = 4;
    static constexpr int TYPE_PARANTEZCLOSE = 5;

    EvaluateCalcItem() = default;
    EvaluateCalcItem(int type, const QString& value) : m_type(type), m_value(value) {}

    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    const QString& value() const { return m_value; }
    void setValue(const QString& value) { m_value = value; }
    const QString& description() const { return m_value; }
    bool isParenthesis() const { return m_type == TYPE_PARANTEZOPEN || m_type == TYPE_PARANTEZCLOSE; }

private:
    int m_type = TYPE_OPERATOR;
    QString m_value = QStringLiteral("");
};
