#include "PeerRatioReporter.h"

#include <cstdio>
#include <unistd.h>
#include <utility>

namespace {

// Enough digits to compare by eye, whatever the scale.
std::string formatted(double value)
{
    const char* format = value >= 100 ? "%.0f" : value >= 10 ? "%.1f" : value >= 1 ? "%.2f" : "%.3f";
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}

PeerRatioReporter::PeerRatioReporter()
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular)
{
}

void PeerRatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        const bool single = run.run_type == Run::RT_Iteration;
        if (run.error_occurred || !(median || single))
            continue;
        Kept& kept = m_kept[run.run_name.function_name];
        // A median, once there, stands for the whole family of repetitions.
        if (median || !kept.fromMedian)
            kept = Kept { run.GetAdjustedRealTime(), benchmark::GetTimeUnitString(run.time_unit), median };
    }
}

int PeerRatioReporter::run(int& argc, char** argv, const std::function<void()>& summary)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks(this);
    if (summary)
        summary();
    benchmark::Shutdown();
    return 0;
}

std::optional<double> PeerRatioReporter::figure(const std::string& benchmark) const
{
    const auto kept = m_kept.find(benchmark);
    if (kept == m_kept.end())
        return std::nullopt;
    return kept->second.value;
}

void PeerRatioReporter::printRatio(const std::string& what, const Side& ours, const Side& peer) const
{
    const auto a = m_kept.find(ours.benchmark);
    const auto b = m_kept.find(peer.benchmark);
    if (a == m_kept.end() || b == m_kept.end() || b->second.value <= 0) {
        std::printf("%s: not measured\n", what.c_str());
        return;
    }
    const Kept& mine = a->second;
    const Kept& theirs = b->second;
    std::printf("%s: %s %s %s, %s %s %s, ratio %s/%s %s\n", what.c_str(), ours.label.c_str(),
        formatted(mine.value).c_str(), mine.unit.c_str(), peer.label.c_str(), formatted(theirs.value).c_str(),
        theirs.unit.c_str(), ours.label.c_str(), peer.label.c_str(), formatted(mine.value / theirs.value).c_str());
    std::fflush(stdout);
}
