// The worked-example expressions of the `set` command, each parsed and
// evaluated from its text: NorvikEvaluator (postfix conversion, a snapshot of
// the runner's variables, evaluation with texts between the steps) against
// muparser parsing and evaluating the same texts, in the same run. muparser
// is given the evaluator's names ("$a", "$b", "f"). The expressions are those
// on which both sides agree (the evaluator's own rules give other results for
// chains such as "10-2*3-1", "2^3+1" or "10/3*3"); before anything is measured
// both sides evaluate every expression once, and the program aborts when
// their results differ. At the end it prints the time of one pass over the
// expressions on each side and the ratio ours/peer (below 1: ours is faster).

#include "engine/NorvikCommandRunner.h"
#include "engine/NorvikEvaluator.h"
#include "engine/XmlNode.h"

#include "support/PeerRatioReporter.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::vector<std::string>& expressions()
{
    static const std::vector<std::string> list = {
        "1+2*3", "10-4-3", "8/4/2", "2-(3-4)", "(2+3)*(4-1)", "2*3^2", "7/2", "100/8", "3.14159", "$a*$b",
        "2*($a-1)", "0-5*2", "f()",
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

// muparser with the evaluator's names, the variables at the runner's values.
struct MuParserPeer {
    double a = 4;
    double b = 2.5;
    mu::Parser parser;

    MuParserPeer()
    {
        parser.DefineNameChars("0123456789_abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ$");
        parser.DefineVar("$a", &a);
        parser.DefineVar("$b", &b);
        parser.DefineFun("f", noFunctionValue);
    }
    MuParserPeer(const MuParserPeer&) = delete;
    MuParserPeer& operator=(const MuParserPeer&) = delete;

    double evaluate(const std::string& expression)
    {
        parser.SetExpr(expression);
        return parser.Eval();
    }
};

// Aborts, naming the expression, when the two sides give different results
// (the evaluator's text holds 16 significant digits).
void checkSameResults()
{
    const NorvikCommandRunnerPtr runner = makeRunner();
    MuParserPeer peer;
    for (const std::string& expression : expressions()) {
        NorvikEvaluator evaluator(nullptr);
        const QString ours = evaluator.doEvaluateExpression(*runner, QString::fromStdString(expression))->getStringValue();
        double theirs = 0;
        try {
            theirs = peer.evaluate(expression);
        } catch (const mu::Parser::exception_type& error) {
            std::fprintf(stderr, "%s: muparser fails: %s\n", expression.c_str(), error.GetMsg().c_str());
            std::abort();
        }
        bool ok = false;
        const double value = ours.toDouble(&ok);
        if (!ok || std::fabs(value - theirs) > 1e-12 * std::max(1.0, std::fabs(theirs))) {
            std::fprintf(stderr, "%s: NorvikEvaluator %s, muparser %.17g\n", expression.c_str(), qPrintable(ours), theirs);
            std::abort();
        }
    }
}

void BM_MuParser(benchmark::State& state)
{
    MuParserPeer peer;
    for (auto _ : state) {
        for (const std::string& expression : expressions())
            benchmark::DoNotOptimize(peer.evaluate(expression));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(expressions().size()));
}

BENCHMARK(BM_NorvikEvaluator)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MuParser)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    checkSameResults();
    PeerRatioReporter reporter;
    return reporter.run(argc, argv, [&] {
        reporter.printRatio("expressions", { "BM_NorvikEvaluator", "NorvikEvaluator" }, { "BM_MuParser", "muparser" });
    });
}
