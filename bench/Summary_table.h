#pragma once

#include "bench/Bench_peer.h"

#include <map>
#include <string>
#include <vector>

namespace side_by_side
{
/** What one benchmark run reported: seconds per iteration and its counters. */
struct Result
{
    double cpu_seconds = 0.0;  // CPU time per iteration (process-wide where asked for)
    double real_seconds = 0.0; // wall or manual time per iteration
    std::map<std::string, double> counters;
};

/** Results by benchmark name, e.g. "free/48k_B64/zita". */
using Results = std::map<std::string, Result>;

/** "48k_B64". */
std::string cell_label (const Cell& cell);

/** Prints the summary of one run as Markdown tables: CPU, paced statistics, the schedule,
    preparation and switch, denormals, and the ratios of ours to every peer with the targets. */
void print_summary (const Results& results,
                    const std::vector<Cell>& cells,
                    const std::map<std::string, int>& juce_heads);
} // namespace side_by_side
