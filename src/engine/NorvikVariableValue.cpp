// Typed values: conversions between the text a value holds and numbers, and
// the copy by the target's type that every assignment of the engine uses.

#include "engine/NorvikVariableValue.h"

#include "engine/NorvikException.h"

#include <cmath>

NorvikVariableValuePtr NorvikVariableValue::fromString(const QString& text)
{
    auto value = init(_STRING);
    value->setStringValue(text);
    return value;
}

int NorvikVariableValue::getTypeFromString(const QString& name)
{
    static const char* const names[] = { "int", "string", "float", "action", "datasource",
        "object", "datasourceRow", "xmlvalue", "boolean", "image" };
    static const int codes[] = { _INT, _STRING, _FLOAT, _ACTION, _DATASOURCE,
        _OBJECT, _DATASOURCE_ROW, _XMLVALUE, _BOOLEAN, _IMAGE };
    for (int i = 0; i < 10; ++i) {
        if (name == QLatin1String(names[i]))
            return codes[i];
    }
    return _XML_PATH;
}

std::optional<int> NorvikVariableValue::parseDecimalInt(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    qsizetype i = (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+')) ? 1 : 0;
    if (i == text.size())
        return std::nullopt;
    qint64 n = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        n = n * 10 + (c.unicode() - '0');
        if (n > qint64(INT32_MAX) + 1)
            return std::nullopt;
    }
    if (text[0] == QLatin1Char('-'))
        n = -n;
    if (n > INT32_MAX || n < INT32_MIN)
        return std::nullopt;
    return int(n);
}

void NorvikVariableValue::setValue(const NorvikVariableValue& other)
{
    switch (m_type) {
    case _INT:
    case _STRING:
    case _FLOAT:
    case _BOOLEAN:
        m_value = other.m_value;
        break;
    case _ACTION:
        m_actionValue = other.m_actionValue;
        break;
    case _DATASOURCE:
        m_dataSourceValue = other.m_dataSourceValue;
        break;
    case _DATASOURCE_ROW:
        m_dataSourceRowValue = other.m_dataSourceRowValue;
        break;
    case _XMLVALUE:
    case _XML_PATH:
        m_xmlValue = other.m_xmlValue;
        break;
    case _OBJECT:
        m_objectValue = other.m_objectValue;
        break;
    case _IMAGE:
        setImageValue(other.m_imageValue);
        break;
    default:
        break;
    }
}

int NorvikVariableValue::getIntValue() const
{
    const auto n = parseDecimalInt(m_value);
    if (!n)
        throw NorvikNumberFormatException(QStringLiteral("not an integer: ") + m_value);
    return *n;
}

void NorvikVariableValue::setDoubleValue(double x)
{
    m_value = QString::number(x, 'g', 16);
}

void NorvikVariableValue::convertFromFloatToInt()
{
    bool ok = false;
    const double x = m_value.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(x))
        throw NorvikNumberFormatException(QStringLiteral("not a number: ") + m_value);
    const double whole = std::trunc(x);
    m_type = _INT;
    m_value = QString::number(whole == 0 ? 0.0 : whole, 'f', 0);
}

void NorvikVariableValue::setImageValue(const QImage& image)
{
    m_imageValue = image;
    m_value = image.isNull() ? QStringLiteral("null")
                             : QStringLiteral("<image %1x%2>").arg(image.width()).arg(image.height());
}
