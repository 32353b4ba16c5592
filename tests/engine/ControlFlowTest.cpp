// Conditions and the four control-flow commands.

#include "EngineFixture.h"

#include "engine/NorvikConditionManager.h"
#include "engine/NorvikXMLUtils.h"

// Adds branchTaken to the shared engine fixture, so each condition test reduces to one call that
// reports the branch an `if` took.
class ControlFlowTest : public EngineTest {
protected:
    // Runs an `if` over the condition and answers which branch ran ("then",
    // "else") or "failed" when the command failed.
    QString branchTaken(const QString& condition, const NorvikScopePtr& scope)
    {
        // $branch is declared as a string and cleared before each run, so a branch set by an
        // earlier case that shares the scope cannot be read as this run's answer.
        scope->setVariable(QStringLiteral("$branch"), NorvikVariableValue::init(NorvikVariableValue::_STRING));
        scope->getVariable(QStringLiteral("$branch"))->setStringValue(QString());
        const auto runner = runList(QStringLiteral(
            "<if><condition>%1</condition><doCommand><set variable='$branch' value='then'/></doCommand>"
            "<else><doCommand><set variable='$branch' value='else'/></doCommand></else></if>").arg(condition), scope);
        // Failure is checked before $branch is read, so a condition that makes the command fail
        // reports "failed" rather than whatever $branch happens to hold.
        if (runner->lastRunFailed())
            return QStringLiteral("failed");
        return textOf(scope, QStringLiteral("$branch"));
    }
};

TEST_F(ControlFlowTest, SimpleConditions)
{
    // $none is declared but never given a value, while $empty is an int set to the empty text; the
    // cases rely on that difference, where $none equals null and $empty reads as -1.
    auto scope = scopeOf(QStringLiteral("$i10:int $i9:int $s10:string $s9:string $none:string $empty:int"));
    scope->getVariable(QStringLiteral("$i10"))->setStringValue(QStringLiteral("10"));
    scope->getVariable(QStringLiteral("$i9"))->setStringValue(QStringLiteral("9"));
    scope->getVariable(QStringLiteral("$s10"))->setStringValue(QStringLiteral("10"));
    scope->getVariable(QStringLiteral("$s9"))->setStringValue(QStringLiteral("9"));
    scope->getVariable(QStringLiteral("$empty"))->setStringValue(QStringLiteral(""));

    struct Case {
        const char* condition;
        const char* branch;
    };
    // Each case is the attribute list of one simpleCondition and the branch expected; "failed"
    // marks a condition the command rejects, such as a missing value on a `less` or a numeric
    // comparison of "1x".
    const Case cases[] = {
        { "param='$i10' value='9' type='less'", "else" },
        { "param='$i10' value='9' type='less' num='true'", "then" },   // value 9 < param 10
        { "param='$i10' value='9' type='large' num='true'", "else" },
        { "param='$i10' value='10' type='equal_less' num='true'", "then" },
        { "param='$s10' value='$s9' type='less'", "then" },            // the text 10 sorts before 9
        { "param='$i10' value='$i9' type='large'", "then" },
        { "param='$i10' value='$s9' type='equal_large'", "then" },
        { "param='$empty' value='0' type='less'", "then" },           // -1 < 0: empty reads as -1
        { "param='$i10' value='x' type='large'", "then" },            // x reads as 0
        { "param='$none' value='null' type='equal'", "then" },
        { "param='$none' value='something' type='equal'", "else" },
        { "param='$undeclared' value='null' type='not_equal'", "then" },
        { "value='null' type='less'", "then" },
        { "param='a' value='a' type='equal'", "then" },
        { "param='a' value='b' type='not_equal'", "then" },
        { "param='a' type='equal'", "else" },
        { "param='a' type='not_equal'", "then" },
        { "param='a' value='a' type='Equal'", "else" },
        { "param='a' value='a' type='between'", "else" },
        { "param='b' value='a' type='large'", "then" },
        { "param='a' value='ab' type='equal_less'", "then" },
        { "param='$none' type='equal'", "failed" },
        { "param='a' type='less'", "failed" },
        { "param='1x' value='2' type='equal' num='true'", "failed" },
        { "param='$none' value='2' type='equal' num='true'", "failed" },
    };
    // One scope and its variables serve every case, and closeMessages runs before each one.
    for (const auto& c : cases) {
        closeMessages();
        // Only the attributes vary; branchTaken then places this element inside the `if`'s
        // condition.
        const QString condition = QStringLiteral("<simpleCondition %1/>").arg(QLatin1String(c.condition));
        EXPECT_EQ(branchTaken(condition, scope), QLatin1String(c.branch)) << c.condition;
    }
}

TEST_F(ControlFlowTest, CombinedConditions)
{
    // yes always holds and no never does, so each combined case is decided by structure alone.
    const QString yes = QStringLiteral("<simpleCondition param='a' value='a' type='equal'/>");
    const QString no = QStringLiteral("<simpleCondition param='a' value='b' type='equal'/>");
    // An empty conditionAnd holds, while an empty conditionOr or complexCondition does not. The
    // conditionOr case whose second child is malformed still gives "then", so the second child is
    // not evaluated once the first holds.
    const std::pair<QString, const char*> cases[] = {
        { QStringLiteral("<conditionAnd/>"), "then" },
        { QStringLiteral("<conditionOr/>"), "else" },
        { QStringLiteral("<complexCondition/>"), "else" },
        { QStringLiteral("<conditionAnd>%1%1</conditionAnd>").arg(yes), "then" },
        { QStringLiteral("<conditionAnd>%1%2</conditionAnd>").arg(yes, no), "else" },
        { QStringLiteral("<conditionOr>%2%1</conditionOr>").arg(yes, no), "then" },
        { QStringLiteral("<complexCondition><conditionOr>%1</conditionOr><conditionAnd>%2</conditionAnd></complexCondition>").arg(yes, no), "else" },
        { QStringLiteral("<complexCondition><conditionOr>%1</conditionOr></complexCondition>").arg(yes), "then" },
        { QStringLiteral("<otherCondition/>%1").arg(yes), "else" },
        { QStringLiteral("<conditionOr>%1<simpleCondition param='x' type='less'/></conditionOr>").arg(yes), "then" },
        { QStringLiteral(""), "failed" },
    };
    // Each combined case gets a fresh empty scope, since none of these conditions reads a
    // variable.
    for (const auto& [condition, branch] : cases)
        EXPECT_EQ(branchTaken(condition, scopeOf({})), QLatin1String(branch)) << condition.toStdString();
}

TEST_F(ControlFlowTest, DeeplyNestedConditionsFailTheCommand)
{
    const int depth = NorvikConditionManager::kMaxDepth + 1;
    auto condition = XmlNode::element(QStringLiteral("condition"));
    XmlNode* at = condition.get();
    // at tracks the innermost element, so each new conditionAnd nests one level deeper; with a
    // kMaxDepth of 3 the chain would be 4 deep, one past the allowed depth.
    for (int i = 0; i < depth; ++i) {
        auto next = XmlNode::element(QStringLiteral("conditionAnd"));
        at->addChild(next);
        at = next.get();
    }
    // A runner over an empty doCommand serves only as the context checkXMLCondition needs; the
    // check is called directly and is expected to throw rather than return a result.
    auto runner = NorvikCommandRunner::init(XmlNode::element(QStringLiteral("doCommand")), scopeOf({}), nullptr, item.get());
    NorvikConditionManager conditions;
    EXPECT_ANY_THROW(conditions.checkXMLCondition(*runner, condition.get()));
}

TEST_F(ControlFlowTest, IfWithoutItsPartsFails)
{
    const char* lists[] = {
        "<if><doCommand/></if>",
        "<if><condition><conditionAnd/></condition></if>",
        "<if><condition><conditionOr/></condition><else/></if>",
    };
    // In turn: no condition, a true condition with no doCommand, and a false condition whose else
    // has no doCommand.
    for (const char* list : lists) {
        closeMessages();
        EXPECT_TRUE(runList(QLatin1String(list))->lastRunFailed()) << list;
    }
    // A false condition with neither doCommand nor else passes, so a part is required only when
    // its branch is taken.
    EXPECT_FALSE(runList(QStringLiteral("<if><condition><conditionOr/></condition></if>"))->lastRunFailed());
}

TEST_F(ControlFlowTest, ForRunsFromUpToButNotTo)
{
    struct Case {
        const char* from;
        const char* to;
        bool bodySets100;  // the body overwrites the loop variable after logging it
        const char* visited;
        const char* after;
    };
    // The range includes from and excludes to: -2..0 visits -2 and -1 and leaves -1. An empty
    // range never writes the variable, so the text "unchanged" set below survives.
    const Case cases[] = {
        { "0", "3", false, "0,1,2,", "2" },
        { "3", "3", false, "", "unchanged" },
        { "5", "2", false, "", "unchanged" },
        { "-2", "0", false, "-2,-1,", "-1" },
        // The count does not follow the variable: every pass still runs, and
        // the body's last write is what stays.
        { "0", "3", true, "0,1,2,", "100" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + ".." + c.to + (c.bodySets100 ? " setting 100" : ""));
        auto scope = scopeOf(QStringLiteral("$i:int $log:string"));
        // An int variable is given non-numeric text so that a loop that never ran can be told
        // apart from one that wrote a value.
        scope->getVariable(QStringLiteral("$i"))->setStringValue(QStringLiteral("unchanged"));
        scope->getVariable(QStringLiteral("$log"))->setStringValue(QStringLiteral(""));
        const QString overwrite = c.bodySets100 ? QStringLiteral("<set variable='$i' value='100'/>") : QString();
        runList(QStringLiteral("<for variable='$i' from='%1' to='%2'><doCommand>"
                               "<setStringValue variable='$log'><v value='$log'/><v value='$i'/><v value=','/></setStringValue>"
                               "%3</doCommand></for>").arg(QLatin1String(c.from), QLatin1String(c.to), overwrite),
            scope);
        EXPECT_EQ(textOf(scope, QStringLiteral("$log")).toStdString(), c.visited);
        EXPECT_EQ(textOf(scope, QStringLiteral("$i")).toStdString(), c.after);
    }
    // Checked once after all the cases, so none of the ranges may report a failure.
    EXPECT_EQ(failureMessages(), 0);
}

TEST_F(ControlFlowTest, ForAndForeachFailures)
{
    // Each list breaks one rule: a missing variable, a non-numeric from, a missing doCommand, an
    // undeclared variable, a foreach without params, or one without a variable. Each must produce
    // exactly one failure message.
    const char* lists[] = {
        "<for from='0' to='0'><doCommand/></for>",
        "<for variable='$i' from='a' to='3'><doCommand/></for>",
        "<for variable='$i' from='0' to='0'/>",
        "<for variable='$undeclared' from='0' to='1'><doCommand/></for>",
        "<foreach variable='$i'><doCommand/></foreach>",
        "<foreach variable='$undeclared'><params><p value='1'/></params><doCommand/></foreach>",
        "<foreach><params/><doCommand/></foreach>",
    };
    for (const char* list : lists) {
        closeMessages();
        EXPECT_TRUE(runList(QLatin1String(list), scopeOf(QStringLiteral("$i:int")))->lastRunFailed()) << list;
        EXPECT_EQ(failureMessages(), 1) << list;
    }
    // With from equal to to, no pass runs, and the undeclared variable is then never looked up.
    EXPECT_FALSE(runList(QStringLiteral("<for variable='$undeclared' from='1' to='1'><doCommand/></for>"))->lastRunFailed());
}

TEST_F(ControlFlowTest, ForeachReadsItsListBeforeTheFirstPass)
{
    auto scope = scopeOf(QStringLiteral("$v:string $src:string $log:string"));
    scope->getVariable(QStringLiteral("$src"))->setStringValue(QStringLiteral("a"));
    scope->getVariable(QStringLiteral("$log"))->setStringValue(QStringLiteral(""));
    // The params are read before the body runs. Both $src items therefore give "a", even though
    // the first pass sets $src to "changed", and the log is "aalit" rather than "achangedlit".
    runList(QStringLiteral("<foreach variable='$v'><params><p value='$src'/><p value='$src'/><p value='lit'/></params><doCommand>"
                           "<setStringValue variable='$log'><p value='$log'/><p value='$v'/></setStringValue>"
                           "<set variable='$src' value='changed'/></doCommand></foreach>"),
        scope);
    EXPECT_EQ(textOf(scope, QStringLiteral("$log")), QStringLiteral("aalit"));
    // After the loop, the variable keeps the last item it was given.
    EXPECT_EQ(textOf(scope, QStringLiteral("$v")), QStringLiteral("lit"));
}

// One body runner serves every pass: what the body declares keeps its value
// from pass to pass, and the condition sees the body's writes to shared
// variables.
TEST_F(ControlFlowTest, WhileSeesTheBodysWritesToSharedVariables)
{
    auto scope = scopeOf(QStringLiteral("$n:int $seen:string"));
    scope->getVariable(QStringLiteral("$n"))->setStringValue(QStringLiteral("0"));
    // $n counts 0 to 5 for five passes. $passes, declared inside the body, grows by one "+" per
    // pass, so the body's declaration does not reset it between passes.
    runList(QStringLiteral("<while><condition><simpleCondition param='$n' value='5' type='less'/></condition>"
                           "<doCommand><vars><v name='$passes' type='string'/></vars>"
                           "<setStringValue variable='$passes'><p value='$passes'/><p value='+'/></setStringValue>"
                           "<set variable='$seen' value='$passes'/><set variable='$n' expression='$n+1'/></doCommand></while>"),
        scope);
    EXPECT_EQ(textOf(scope, QStringLiteral("$n")), QStringLiteral("5"));
    EXPECT_EQ(textOf(scope, QStringLiteral("$seen")), QStringLiteral("+++++"));
    EXPECT_EQ(failureMessages(), 0);
}

TEST_F(ControlFlowTest, WhileEndsWhenAPassFails)
{
    auto scope = scopeOf(QStringLiteral("$n:int $after:string"));
    scope->getVariable(QStringLiteral("$n"))->setStringValue(QStringLiteral("0"));
    // The second set names the undeclared $nope, so the first pass fails right after $n becomes 1.
    runList(QStringLiteral("<while><condition><simpleCondition param='$n' value='5' type='less'/></condition>"
                           "<doCommand><set variable='$n' expression='$n+1'/><set variable='$nope' value='x'/></doCommand></while>"
                           "<set variable='$after' value='ran'/>"),
        scope);
    // The loop stops at that failed pass rather than retrying the condition, yet the list goes on:
    // $after is still set, and only one failure is reported.
    EXPECT_EQ(textOf(scope, QStringLiteral("$n")), QStringLiteral("1"));
    EXPECT_EQ(textOf(scope, QStringLiteral("$after")), QStringLiteral("ran"));
    EXPECT_EQ(failureMessages(), 1);
}
