// The worked-example expressions of the `set` command, each parsed and
// evaluated from its text: NorvikEvaluator (postfix conversion, a snapshot of
// the runner's variables, evaluation with texts between the steps) against
// muparser parsing and evaluating the same texts, in the same run. muparser
// is given the evaluator's names ("$a", "$b", "f") and a "%" operator so that
// every expression parses on both sides; their results differ where the
// evaluator's own rules differ, which is not what is measured. At the end it
// prints the time of one pass over the expressions on each side and the ratio
// ours/peer (below 1: ours is faster).

#include "engine/NorvikCommandRunner.h"
#include "engine/NorvikEvaluator.h"
#include "engine/XmlNode.h"

#include "support/PeerRatioReporter.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

const std::vector<std::string>& expressions()
{
    static const std::vector<std::string> list = {
        "1+2*3", "10-2*3-1", "10-4-3", "8/4/2", "2-(3-4)", "(2+3)*(4-1)", "2*3^2", "3^2*2", "2^3+1",
        "7/2", "10/3*3", "100/8", "3.14159", "$a*$b", "2*($a-1)", "7%3", "0-5*2", "f()",
    };
    return list;
}

NorvikCommandRunnerPtr makeRunner()
{
    NorvikScopePtr scope = NorvikLocalVariableProvidor::init();
    scope->setVariable("$a", NorvikVariableValue::fromString("4"));
    scope->setVariable("$b", NorvikVariableValue::fromString("2.5"));
    return NorvikCommandRunner::init(XmlNode::element("doCommand"), scope, nullptr, nullptr);
}

void BM_NorvikEvaluator(benchmark::State& state)
{
    const NorvikCommandRunnerPtr runner = makeRunner();
    std::vector<QString> texts;
    for (const std::string& expression : expressions())
        texts.push_back(QString::fromStdString(expression));
    for (auto _ : state) {
        for (const QString& text : texts) {
            NorvikEvaluator evaluator(nullptr);
            benchmark::DoNotOptimize(evaluator.doEvaluateExpression(*runner, text));
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(texts.size()));
}

double noFunctionValue()
{
    return 0;
}

void BM_MuParser(benchmark::State& state)
{
    double a = 4;
    double b = 2.5;
    mu::Parser parser;
    try {
        parser.DefineNameChars("0123456789_abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ$");
        parser.DefineVar("$a", &a);
        parser.DefineVar("$b", &b);
        parser.DefineFun("f", noFunctionValue);
        parser.DefineOprt("%", [](double x, double y) { return std::fmod(x, y); }, mu::prMUL_DIV);
        for (const std::string& expression : expressions()) {
            parser.SetExpr(expression);
            parser.Eval();
        }
    } catch (const mu::Parser::exception_type& error) {
        state.SkipWithError(error.GetMsg().c_str());
        return;
    }
    for (auto _ : state) {
        for (const std::string& expression : expressions()) {
            parser.SetExpr(expression);
            benchmark::DoNotOptimize(parser.Eval());
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(expressions().size()));
}

BENCHMARK(BM_NorvikEvaluator)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MuParser)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    PeerRatioReporter reporter;
    return reporter.run(argc, argv, [&] {
        reporter.printRatio("expressions", { "BM_NorvikEvaluator", "NorvikEvaluator" }, { "BM_MuParser", "muparser" });
    });
}
