#pragma once
// Evaluates the `condition` of `if` and `while`: simple comparisons and their
// `conditionAnd`/`conditionOr` combinations. Attributes are read through the
// runner, so "$" references give the variables' texts.

#include "engine/XmlNode.h"

#include <QString>

class NorvikCommandRunner;

class NorvikConditionManager {
public:
    // Bound on nested combinations; deeper nesting fails the command.
    static constexpr int kMaxDepth = 128;

    // The value of the first child of the `condition` element; raises when
    // the element is absent or empty.
    bool checkXMLCondition(NorvikCommandRunner& runner, const XmlNode* condition);
    // By the element's name; any other name (and text) is false.
    bool checkCondition(NorvikCommandRunner& runner, const XmlNode& element);
    bool validateSimpleCondition(NorvikCommandRunner& runner, const XmlNode& element);
    bool validateComplexCondition(NorvikCommandRunner& runner, const XmlNode& element);
    bool validateConditionAND(NorvikCommandRunner& runner, const XmlNode& element);
    bool validateConditionOR(NorvikCommandRunner& runner, const XmlNode& element);
    // The integer comparison (`num` "true"); raises for a text that is not a
    // 32-bit decimal integer. Its order comparisons read value against param.
    static bool validateSimpleCondition(const QString& paramText, const QString& valueText, const QString& comparison);

private:
    bool checkNested(NorvikCommandRunner& runner, const XmlNode& element);
    static bool compareOrder(int order, const QString& comparison);

    int m_depth = 0;
};
