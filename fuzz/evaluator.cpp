// The expression evaluator of the `set` command: postfix conversion and
// arithmetic over numbers, "$" variables and function calls, in a scope with
// a few variables of each kind.
#include "support/FuzzTarget.h"

#include "engine/NorvikCommandRunner.h"
#include "engine/NorvikEvaluator.h"
#include "engine/NorvikLocalVariableProvidor.h"
#include "engine/NorvikXMLUtils.h"
#include "foundation/SoftManager.h"

namespace {

void addExpressionsOf(const XmlNode& node, FuzzSeeds& seeds, const QString& name)
{
    if (const QString expression = node.getAttribute(QStringLiteral("expression")); !expression.isNull())
        seeds.add(name + QStringLiteral("-%1").arg(seeds.seeds().size()), expression.toUtf8());
    for (const XmlNodePtr& child : node.children()) {
        if (child)
            addExpressionsOf(*child, seeds, name);
    }
}

NorvikCommandRunnerPtr runnerWithVariables()
{
    NorvikScopePtr scope = NorvikLocalVariableProvidor::init();
    scope->setVariable(QStringLiteral("$a"), NorvikVariableValue::fromString(QStringLiteral("4")));
    scope->setVariable(QStringLiteral("$b"), NorvikVariableValue::fromString(QStringLiteral("2.5")));
    scope->setVariable(QStringLiteral("$s"), NorvikVariableValue::fromString(QStringLiteral("متن")));
    scope->setVariable(QStringLiteral("$e"), NorvikVariableValue::fromString(QStringLiteral("")));
    scope->setVariable(QStringLiteral("$i"), NorvikVariableValue::init(NorvikVariableValue::getTypeFromString(QStringLiteral("int"))));
    return NorvikCommandRunner::init(XmlNode::element(QStringLiteral("doCommand")), scope, nullptr, nullptr);
}

} // namespace

void fuzz::writeSeeds(FuzzSeeds& seeds)
{
    for (const QString& name : seeds.sampleFiles(QStringLiteral("w*.x"))) {
        const XmlNodePtr workflow = NorvikXMLUtils::parseXMLFromString(SoftManager::readEncodedString(seeds.sampleFile(name)));
        if (workflow)
            addExpressionsOf(*workflow, seeds, name);
    }
    int n = 0;
    for (const char* expression : { "1+2*3", "2-(3-4)", "2*3^2", "10/3*3", "7%3", "0-5*2", "$a*$b", "f()", "max($a,2)",
             "3.14159", "1e20*1e20", "(((1)))", "-1", "$s+1" })
        seeds.add(QStringLiteral("example-%1").arg(n++), expression);
}

QList<QByteArray> fuzz::dictionary()
{
    return { "$a", "$b", "$s", "$e", "$i", "$", "(", ")", ",", "+", "-", "*", "/", "^", "%", ".", "e", "1e308",
             "2147483647", "0.05", "f(", "max(" };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const NorvikCommandRunnerPtr runner = runnerWithVariables();
    NorvikEvaluator evaluator(nullptr);
    try {
        evaluator.doEvaluateExpression(*runner, QString::fromUtf8(fuzz::bytesOf(data, size)));
    } catch (const std::exception&) {
        // An expression that cannot be evaluated fails its `set` command.
    }
    return 0;
}
