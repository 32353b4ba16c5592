// Conditions. The plain comparisons compare texts by their 16-bit units unless
// the raw `param` names a variable whose type is not string, in which case
// both sides are read as integers the lenient way (ZeltoUtils.toInt32).

#include "engine/NorvikConditionManager.h"

#include "engine/NorvikCommandRunner.h"
#include "engine/NorvikException.h"
#include "engine/NorvikVariableValue.h"
#include "foundation/ZeltoUtils.h"

namespace {

// The texts the `type` attribute may take, matched exactly and case-sensitively; any other
// spelling is no comparison and makes a simple condition false.
const QString kEqual = QStringLiteral("equal");
const QString kNotEqual = QStringLiteral("not_equal");
const QString kLess = QStringLiteral("less");
const QString kLarge = QStringLiteral("large");
const QString kEqualLess = QStringLiteral("equal_less");
const QString kEqualLarge = QStringLiteral("equal_large");

// Guards every call of compareOrder, which treats any text it does not know as equal_large;
// without this check an unknown type would compare as greater-or-equal.
bool isOrderComparison(const QString& comparison)
{
    return comparison == kLess || comparison == kLarge || comparison == kEqualLess || comparison == kEqualLarge;
}

}

// Only the first child is evaluated; any further children of `condition` are ignored.
bool NorvikConditionManager::checkXMLCondition(NorvikCommandRunner& runner, const XmlNode* condition)
{
    if (!condition || condition->childCount() == 0)
        throw NorvikDefinitionException(QStringLiteral("a command without a condition"));
    return checkCondition(runner, *condition->children().first());
}

bool NorvikConditionManager::checkCondition(NorvikCommandRunner& runner, const XmlNode& element)
{
    // A non-element child makes a conditionAnd false, and inside a conditionOr it is passed over
    // as false.
    if (!element.isElement())
        return false;
    const QString& name = element.nodeName();
    if (name == QLatin1String("simpleCondition"))
        return validateSimpleCondition(runner, element);
    // complexCondition, conditionAnd and conditionOr all go through checkNested, so each counts as
    // a level toward kMaxDepth; a complexCondition wrapping a conditionAnd uses two levels.
    if (name == QLatin1String("complexCondition"))
        return checkNested(runner, element);
    if (name == QLatin1String("conditionAnd") || name == QLatin1String("conditionOr"))
        return checkNested(runner, element);
    return false;
}

bool NorvikConditionManager::checkNested(NorvikCommandRunner& runner, const XmlNode& element)
{
    // Checked before the increment, so at most kMaxDepth levels are open at once, and opening one
    // more raises.
    if (m_depth >= kMaxDepth)
        throw NorvikDefinitionException(QStringLiteral("conditions nested too deeply"));
    ++m_depth;
    // Undoes the increment on every way out, a return or an exception from a deeper level, so
    // m_depth is back to its earlier value for the next condition.
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave { m_depth };
    if (element.nodeName() == QLatin1String("complexCondition"))
        return validateComplexCondition(runner, element);
    if (element.nodeName() == QLatin1String("conditionAnd"))
        return validateConditionAND(runner, element);
    // Reached only for conditionOr, since checkCondition sends no other name here.
    return validateConditionOR(runner, element);
}

bool NorvikConditionManager::validateComplexCondition(NorvikCommandRunner& runner, const XmlNode& element)
{
    // conditionAnd is looked for first, so when both are present the conditionOr is never
    // evaluated; with neither the result is false.
    if (auto all = element.getChildNodeByTag(QStringLiteral("conditionAnd")))
        return checkCondition(runner, *all);
    if (auto any = element.getChildNodeByTag(QStringLiteral("conditionOr")))
        return checkCondition(runner, *any);
    return false;
}

bool NorvikConditionManager::validateConditionAND(NorvikCommandRunner& runner, const XmlNode& element)
{
    // Stops at the first false child; an AND with no children is true.
    for (const auto& child : element.children()) {
        if (!checkCondition(runner, *child))
            return false;
    }
    return true;
}

bool NorvikConditionManager::validateConditionOR(NorvikCommandRunner& runner, const XmlNode& element)
{
    // Stops at the first true child; an OR with no children is false.
    for (const auto& child : element.children()) {
        if (checkCondition(runner, *child))
            return true;
    }
    return false;
}

bool NorvikConditionManager::compareOrder(int order, const QString& comparison)
{
    if (comparison == kLess)
        return order < 0;
    if (comparison == kLarge)
        return order > 0;
    if (comparison == kEqualLess)
        return order <= 0;
    return order >= 0;
}

bool NorvikConditionManager::validateSimpleCondition(NorvikCommandRunner& runner, const XmlNode& element)
{
    const QString param = element.getAttribute(&runner, QStringLiteral("param"));
    const QString value = element.getAttribute(&runner, QStringLiteral("value"));
    const QString type = element.getAttribute(&runner, QStringLiteral("type"));
    const QString num = element.getAttribute(&runner, QStringLiteral("num"));

    // Only the exact text "true" selects the integer form, which raises on a non-integer text
    // instead of answering false.
    if (num == QLatin1String("true"))
        return validateSimpleCondition(param, value, type);
    // With no param at all, the condition holds only when value is the text "null", whatever the
    // type.
    if (param.isNull()) {
        if (value.isNull())
            throw NorvikNullReferenceException(QStringLiteral("a condition without a value"));
        return value == QLatin1String("null");
    }
    // A missing value makes equal false and not_equal true, even against an empty param.
    if (type == kEqual)
        return !value.isNull() && param == value;
    if (type == kNotEqual)
        return value.isNull() || param != value;
    if (!isOrderComparison(type))
        return false;

    // The param as written shows whether it names a variable. Only when that variable exists and
    // is not a string are both sides compared as integers, and the missing-value check below is
    // then never reached.
    const QString rawParam = element.getAttribute(nullptr, QStringLiteral("param"));
    if (rawParam.startsWith(QLatin1Char('$'))) {
        const auto variable = runner.getParamValue(rawParam);
        if (variable && variable->getType() != NorvikVariableValue::_STRING) {
            const int a = ZeltoUtils::toInt32(param);
            const int b = ZeltoUtils::toInt32(value);
            // For param "10" and value "9" on a number variable, a is 10 and b is 9, the order is
            // 1, so large holds.
            return compareOrder(a < b ? -1 : (a > b ? 1 : 0), type);
        }
    }
    if (value.isNull())
        throw NorvikNullReferenceException(QStringLiteral("a condition without a value"));
    // As text, "10" against "9" compares '1' with '9' and gives a negative order, so less holds
    // here.
    return compareOrder(QString::compare(param, value, Qt::CaseSensitive), type);
}

bool NorvikConditionManager::validateSimpleCondition(const QString& paramText, const QString& valueText, const QString& comparison)
{
    // Both texts must parse before any comparison is made, so even equal raises when either side
    // is not an integer.
    const auto param = NorvikVariableValue::parseDecimalInt(paramText);
    const auto value = NorvikVariableValue::parseDecimalInt(valueText);
    if (!param || !value)
        throw NorvikNumberFormatException(QStringLiteral("a numeric condition on a text that is not an integer"));
    if (comparison == kEqual)
        return *param == *value;
    if (comparison == kNotEqual)
        return *param != *value;
    // For param "3", value "5" and less, 5 < 3 fails and 5 > 3 gives order 1, so less is false;
    // less holds only when value is below param.
    if (!isOrderComparison(comparison))
        return false;
    // The order comparisons of the numeric form read value against param.
    return compareOrder(*value < *param ? -1 : (*value > *param ? 1 : 0), comparison);
}
