// The expression evaluator of `set`: its postfix conversion and its
// arithmetic, rounding to one decimal between steps included, against the
// worked examples; and the inputs that are evaluation errors.
#include "engine/EvaluateInfixToPostfix.h"
#include "engine/EvaluatePostfixResult.h"
#include "engine/NorvikCommandRunner.h"
#include "engine/NorvikEvaluationException.h"
#include "engine/NorvikEvaluator.h"
#include "engine/NorvikXMLUtils.h"
#include "support/CommaDecimalLocale.h"

#include <QStringList>

#include <cmath>

#include <gtest/gtest.h>

namespace {

QString postfixOf(const QString& expression)
{
    QStringList texts;
    for (const EvaluateCalcItem& item : EvaluateInfixToPostfix().toPostfix(expression))
        texts.append(item.value());
    return texts.join(' ');
}

class EvaluatorTest : public ::testing::Test {
protected:
    EvaluatorTest()
    {
        NorvikScopePtr scope = NorvikLocalVariableProvidor::init();
        declare(scope, "$a", "4");
        declare(scope, "$b", "2.5");
        runner = NorvikCommandRunner::init(XmlNode::element("doCommand"), scope, nullptr, nullptr);
    }

    static void declare(const NorvikScopePtr& scope, const QString& name, const QString& text)
    {
        scope->setVariable(name, NorvikVariableValue::fromString(text));
    }
    void declare(const QString& name, const QString& text) { declare(runner->getLocalVariableProvidor(), name, text); }

    QString evaluate(const QString& expression)
    {
        NorvikEvaluator evaluator(nullptr);
        const NorvikVariableValuePtr result = evaluator.doEvaluateExpression(*runner, expression);
        EXPECT_EQ(result->getType(), NorvikVariableValue::_STRING);
        return result->getStringValue();
    }

    NorvikCommandRunnerPtr runner;
};

} // namespace

const struct {
    const char* expression;
    const char* postfix;
    const char* result;
} kWorkedExamples[] = {
    {"1+2*3", "1 2 3 * +", "7"},
    {"10-2*3-1", "10 2 3 * 1 - -", "5"},
    {"10-4-3", "10 4 - 3 -", "3"},
    {"8/4/2", "8 4 / 2 /", "1"},
    {"2-(3-4)", "2 3 4 - -", "3"},
    {"(2+3)*(4-1)", "2 3 + 4 1 - *", "15"},
    {"2*3^2", "2 3 2 ^ *", "18"},
    {"3^2*2", "3 2 2 * ^", "81"},
    {"2^3+1", "2 3 1 + ^", "16"},
    {"7/2", "7 2 /", "3.5"},
    {"10/3*3", "10 3 / 3 *", "9.9"},
    {"100/8", "100 8 /", "12.5"},
    {"3.14159", "3.14159", "3.14159"},
    {"$a*$b", "$a $b *", "10"},
    {"2*($a-1)", "2 $a 1 - *", "6"},
    {"7%3", "7 3", "3"},
    {"0-5*2", "0 5 2 * -", "-10"},
    {"f()", "f()", "0"},
};

TEST_F(EvaluatorTest, WorkedExamples)
{
    for (const auto& example : kWorkedExamples) {
        EXPECT_EQ(postfixOf(example.expression), example.postfix) << example.expression;
        EXPECT_EQ(evaluate(example.expression), example.result) << example.expression;
    }
}

// A decimal comma in the process locale must not change a number read or
// written: under it, strtod read 3.5 as 3 and printf wrote 3,5.
TEST_F(EvaluatorTest, WorkedExamplesUnderACommaDecimalLocale)
{
    const CommaDecimalLocale comma;
    if (!comma.isActive())
        GTEST_SKIP() << CommaDecimalLocale::skipReason();
    for (const auto& example : kWorkedExamples)
        EXPECT_EQ(evaluate(example.expression), example.result) << example.expression << " under " << comma.name();
    EXPECT_EQ(evaluate("1/4"), "0.2");
    EXPECT_DOUBLE_EQ(EvaluatePostfixResult::readNumber("2.5x"), 2.5);
}

TEST_F(EvaluatorTest, FailureTable)
{
    const char* failures[] = {
        "",          // the end marker finds an empty stack
        "-5",        // no signed literals
        "2^-1",
        "1+",
        "*2",
        "1)",        // more closing than opening parentheses
        "1))",
        "abc+1",     // a bare word is a call without "("
        "1e3",       // e3 is such a word
        "\"x\"",     // so is a quoted text
        "($a+$b)",   // a variable directly followed by a ")" inside
        "2*(1-$a)",
        "f((1",      // a call still open at the end
        "max(1,2)",  // no function declares parameters
        "f(1)",
    };
    for (const char* expression : failures)
        EXPECT_THROW(evaluate(expression), NorvikEvaluationException) << expression;
    // Arguments nested past any sensible depth fail rather than exhaust the stack.
    EXPECT_THROW(evaluate(QString("f(").repeated(20000) + "1" + QString(")").repeated(20000)),
                 NorvikEvaluationException);
}

TEST_F(EvaluatorTest, NumbersVariablesAndCallsReadAsTheSystemReadsThem)
{
    declare("$c", "12abc");
    declare("$d", "abc");
    declare("$max", "41");
    declare("$tiny", "0.00001");
    declare("$m", "-1");
    const struct {
        const char* expression;
        const char* result;
    } cases[] = {
        {"1 + 2", "3"},             // spaces between tokens are removed
        {"2^0.5", "2"},             // x multiplied ceil(n) times
        {"2^0", "1"},
        {"2^2.5", "8"},
        {"0-2^3", "-8"},
        {"$c+0", "12"},             // the leading number of a text
        {"$d+1", "1"},
        {"$undeclared+1", "1"},
        {"1.2.3", "1.2"},
        {"max()", "41"},            // the runner's $max
        {"min()", "0"},
        {"1+f(", "0"},              // the call took the end marker: "+" is never applied
        {"(1)", "1"},
        {"$b", "2.5"},
        {"$tiny", "1e-05"},
        {"100000000000000000000", "1e+20"},
        {"0-2.5", "-2.5"},
        {"1/3", "0.3"},             // rounded to one decimal before it is the result
        {"0.05+0", "0.1"},
        {"1/4", "0.2"},             // exact ties round as C's printf does
        {"5/4", "1.2"},
        {"1/4*100", "20"},
        {"9/4+0", "2.2"},
        {"3/4", "0.8"},
        {"0-1/4", "-0.2"},
        {"1/0", "inf"},
        {"(1/0)*0", "nan"},
        {"1.0000001^3000000", "1.3"},
        {"0.5^99999999999", "0"},
        {"$m^99999999999", "-1"},   // an odd count of factors keeps the sign
        {"$m^100000000000", "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(evaluate(c.expression), c.result) << c.expression;
}

TEST_F(EvaluatorTest, SpacesInsideQuotesAreKept)
{
    EvaluateInfixToPostfix converter;
    converter.toPostfix("\"a b\" + 1");
    EXPECT_EQ(converter.preparedText(), "\"a b\"+1)");
    EXPECT_EQ(postfixOf("1\t+2"), "1 \t 2 +") << "other white space is kept";
}

TEST_F(EvaluatorTest, ValueFormYieldsTheVariableItselfOrALiteral)
{
    NorvikEvaluator evaluator(nullptr);
    EXPECT_EQ(evaluator.doEvaluate(*runner, "$a"), runner->getLocalVariableProvidor()->getVariable("$a"));
    EXPECT_EQ(evaluator.doEvaluate(*runner, "$missing"), nullptr);
    const NorvikVariableValuePtr literal = evaluator.doEvaluate(*runner, "1+2");
    EXPECT_EQ(literal->getType(), NorvikVariableValue::_STRING);
    EXPECT_EQ(literal->getStringValue(), "1+2");
    EXPECT_EQ(evaluator.doEvaluate(*runner, "")->getStringValue(), "");
}

TEST_F(EvaluatorTest, NumberReadingTakesTheLeadingDecimalNumber)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12abc", 12}, {"  7", 7}, {"abc", 0}, {"", 0}, {"-3.5", -3.5}, {"1e2x", 100},
        {"1e", 1},     {".5", 0.5}, {"5.", 5}, {".", 0}, {"+2", 2},     {"0x10", 0},
        {"1e400", HUGE_VAL}, {"-1e400", -HUGE_VAL}, {"1e-400", 0}, {"0.001e-400", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(EvaluatePostfixResult::readNumber(c.text), c.value) << c.text;
    EXPECT_DOUBLE_EQ(EvaluatePostfixResult::readNumber(QString()), 0);
}

TEST_F(EvaluatorTest, SetCommandStoresTheResultByTheTargetsType)
{
    const XmlNodePtr list = NorvikXMLUtils::parseXMLFromString(
        "<doCommand><vars><var name='$i' type='int'/><var name='$f' type='float'/><var name='$n' type='int'/></vars>"
        "<set variable='$i' expression='7/2'/><set variable='$f' expression='7/2'/>"
        "<set variable='$n' expression='0-5/2'/></doCommand>");
    ASSERT_TRUE(list);
    const NorvikCommandRunnerPtr setRunner = NorvikCommandRunner::init(list, NorvikLocalVariableProvidor::init(), nullptr, nullptr);
    setRunner->run();
    EXPECT_FALSE(setRunner->lastRunFailed());
    const NorvikScopePtr& scope = setRunner->getLocalVariableProvidor();
    EXPECT_EQ(scope->getVariable("$i")->getStringValue(), "3");
    EXPECT_EQ(scope->getVariable("$f")->getStringValue(), "3.5");
    EXPECT_EQ(scope->getVariable("$n")->getStringValue(), "-2");
}

// A `set` keeps what it read of its element; an element changed since reads
// anew. Its expression is read with yeh normalised, so both spellings of a
// name meet there; an expression handed over as text matches a name exactly
// as the scope holds it (ARABIC YEH), as a snapshot of the scope would.
TEST_F(EvaluatorTest, ASetReadsItsElementOnceAndAgainAfterAChange)
{
    const QString arabic = QStringLiteral("$n") + QChar(0x064A);
    const QString persian = QStringLiteral("$n") + QChar(0x06CC);
    const XmlNodePtr list = NorvikXMLUtils::parseXMLFromString(QStringLiteral(
        "<doCommand><vars><var name='$r' type='int'/><var name='%1' type='int'/></vars>"
        "<set variable='%1' value='5'/><set variable='$r' expression='%1+%2'/></doCommand>").arg(arabic, persian));
    ASSERT_TRUE(list);
    const NorvikCommandRunnerPtr setRunner = NorvikCommandRunner::init(list, NorvikLocalVariableProvidor::init(), nullptr, nullptr);
    setRunner->run();
    ASSERT_FALSE(setRunner->lastRunFailed());
    const NorvikScopePtr& scope = setRunner->getLocalVariableProvidor();
    EXPECT_EQ(scope->getVariable("$r")->getStringValue(), "10");

    list->children()[2]->setAttribute(QStringLiteral("expression"), QStringLiteral("$r*3"));
    setRunner->run();
    EXPECT_EQ(scope->getVariable("$r")->getStringValue(), "30");

    declare(arabic, "5");
    EXPECT_EQ(evaluate(arabic + "+1"), "6");
    EXPECT_EQ(evaluate(persian + "+1"), "1");
}
