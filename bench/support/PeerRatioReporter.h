#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The console table of a benchmark program, keeping one figure per benchmark
// so that the program can close with how its own code compares with the peer
// measured in the same run.
//
// The figure is the real time per iteration, in the benchmark's own unit, so
// every ratio reads the same way: ours/peer, below 1 when ours is faster. With
// repetitions it is the median; without, the last run. Runs that failed are
// not kept.
class PeerRatioReporter : public benchmark::ConsoleReporter {
public:
    // One side of a comparison: the benchmark's name as registered (without
    // "/iterations:N" or arguments) and what the closing line calls it.
    struct Side {
        std::string benchmark;
        std::string label;
    };

    // Colours only on a terminal: a log or a pipe gets plain lines, the last
    // of them the ratio.
    PeerRatioReporter();

    void ReportRuns(const std::vector<Run>& runs) override;

    // Reads the benchmark flags, runs the selected benchmarks through this
    // reporter, then `summary`. Returns the program's exit status.
    int run(int& argc, char** argv, const std::function<void()>& summary);

    // The kept figure of a benchmark; nothing when it was not measured.
    std::optional<double> figure(const std::string& benchmark) const;

    // "what: ours 1.20 ms, peer 0.60 ms, ratio ours/peer 2.00", or
    // "what: not measured" when either side is missing.
    void printRatio(const std::string& what, const Side& ours, const Side& peer) const;

private:
    struct Kept {
        double value = 0;
        std::string unit;
        bool fromMedian = false;
    };

    std::map<std::string, Kept> m_kept;
};
