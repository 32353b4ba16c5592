// Typed values: conversions between the text a value holds and numbers, and
// the copy by the target's type that every assignment of the engine uses.

#include "engine/NorvikVariableValue.h"

#include "engine/NorvikException.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

namespace {

// The exact decimal expansion of |x| (a double has at most 767 significant
// digits) in the scientific form "d.ddd...e+NN".
std::string exactExpansion(double x)
{
    char text[800];
    const auto end = std::to_chars(text, text + sizeof text, std::fabs(x), std::chars_format::scientific, 780).ptr;
    return std::string(text, end);
}

// When x lies exactly halfway between two numbers of 16 significant digits
// (its exact expansion is 17 digits ending in 5), the one further from zero,
// as "%.16g" writes it; nothing otherwise. Only a 17th digit 5 followed by
// zeros in a short expansion makes the exact one worth writing.
std::optional<QString> tieAwayFromZero(double x)
{
    char near[40];
    const auto nearEnd = std::to_chars(near, near + sizeof near, std::fabs(x), std::chars_format::scientific, 19).ptr;
    // In "d.ddd...e+NN" the k-th significant digit (k >= 2) stands at index k.
    if (nearEnd - near < 21 || near[17] != '5' || std::memcmp(near + 18, "000", 3) != 0)
        return std::nullopt;
    const std::string exact = exactExpansion(x);
    const size_t e = exact.find('e');
    if (exact[17] != '5' || exact.find_first_not_of('0', 18) < e)
        return std::nullopt;
    std::string digits = exact.substr(0, 1) + exact.substr(2, 15);
    int exponent = std::stoi(exact.substr(e + 1));
    int at = 15;
    for (; at >= 0 && digits[size_t(at)] == '9'; --at)
        digits[size_t(at)] = '0';
    if (at < 0) {
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++exponent;
    } else {
        ++digits[size_t(at)];
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string text = x < 0 ? "-" : "";
    if (exponent < -4 || exponent >= 16) {
        text += digits.substr(0, 1);
        if (digits.size() > 1)
            text += "." + digits.substr(1);
        const std::string power = std::to_string(std::abs(exponent));
        text += std::string(exponent < 0 ? "e-" : "e+") + (power.size() < 2 ? "0" : "") + power;
    } else if (exponent >= 0) {
        if (digits.size() <= size_t(exponent) + 1)
            text += digits + std::string(size_t(exponent) + 1 - digits.size(), '0');
        else
            text += digits.substr(0, size_t(exponent) + 1) + "." + digits.substr(size_t(exponent) + 1);
    } else {
        text += "0." + std::string(size_t(-exponent - 1), '0') + digits;
    }
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// The text of a double as QString::number(x, 'g', 16) writes it: at most 16
// significant digits, trailing zeros dropped, the exponent form for
// magnitudes below 1e-4 or from 1e16 on. Unlike to_chars, it takes a value
// halfway between two such numbers to the one further from zero, writes
// "0" for -0 too and "nan" for every NaN.
QString doubleText(double x)
{
    if (std::isnan(x))
        return QStringLiteral("nan");
    if (x == 0)
        return QStringLiteral("0");
    if (std::optional<QString> tie = tieAwayFromZero(x))
        return *tie;
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, x, std::chars_format::general, 16).ptr;
    return QString::fromLatin1(text, end - text);
}

// The number a text holds, read as QString::toDouble reads it; plain forms
// (what doubleText writes) without a detour through Qt's reader.
std::optional<double> readDouble(const QString& text)
{
    const QString trimmed = text.trimmed();
    char latin1[64];
    if (trimmed.size() > 0 && trimmed.size() < qsizetype(sizeof latin1) && trimmed.front() != QLatin1Char('+')) {
        qsizetype length = 0;
        for (const QChar unit : trimmed) {
            if (unit.unicode() >= 0x80)
                break;
            latin1[length++] = char(unit.unicode());
        }
        double value = 0;
        const auto [end, error] = std::from_chars(latin1, latin1 + length, value);
        if (length == trimmed.size() && error == std::errc() && end == latin1 + length)
            return value;
    }
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// The decimal text of an integral double, as QString::number(x, 'f', 0).
QString integerText(double whole)
{
    char text[400];
    const auto end = std::to_chars(text, text + sizeof text, whole, std::chars_format::fixed, 0).ptr;
    return QString::fromLatin1(text, end - text);
}

}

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
        // A copy keeps the state alive, even a copy of a "$this".
        setActionValue(other.getActionValue());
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
    m_value = doubleText(x);
}

void NorvikVariableValue::convertFromFloatToInt()
{
    const std::optional<double> x = readDouble(m_value);
    if (!x || !std::isfinite(*x))
        throw NorvikNumberFormatException(QStringLiteral("not a number: ") + m_value);
    const double whole = std::trunc(*x);
    m_type = _INT;
    m_value = integerText(whole == 0 ? 0.0 : whole);
}

void NorvikVariableValue::setImageValue(const QImage& image)
{
    m_imageValue = image;
    m_value = image.isNull() ? QStringLiteral("null")
                             : QStringLiteral("<image %1x%2>").arg(image.width()).arg(image.height());
}
