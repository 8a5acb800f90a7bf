/*
 * Turns the collected results into Markdown tables on stdout: free-running and paced CPU for every
 * convolver; schedule, preparation and switch figures for ours; and ours over the other peers with
 * missed targets marked MISS. Lookup rebuilds each benchmark's registered name, section/cell/peer,
 * from cell_label, so registration and lookup agree only while both use that label. A result that
 * is absent becomes NaN, which passes through every ratio and prints as "-". print_summary prints
 * the tables in a fixed order and flushes stdout at the end.
 */
#include "bench/Summary_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace side_by_side
{
namespace
{
constexpr double percent = 100.0;
constexpr double milliseconds = 1000.0;
// NaN carries through every division below, so one missing run shows as "-" instead of a wrong
// figure.
const double missing = std::numeric_limits<double>::quiet_NaN();

// The targets the ratios are held against.
constexpr double small_block = 64;
constexpr double free_target_small_block = 0.8;
constexpr double free_target = 1.0;
constexpr double paced_target = 1.0;
constexpr double position_target = 2.0;
constexpr double switch_target_ms = 10.0;
constexpr double cold_target_ms = 300.0;

// The convolvers not of ours; only these enter cheapest and the per-peer ratio columns.
const Peer_kind peers[] = { Peer_kind::juce_uniform,
                            Peer_kind::juce_non_uniform,
                            Peer_kind::zita,
                            Peer_kind::fftw_overlap_add };

class Lookup
{
public:
    Lookup (const Results& r, const Cell& c) : results (r), cell (c) {}

    const Result* find (const std::string& section, const std::string& peer) const
    {
        const auto it = results.find (section + "/" + cell_label (cell) + "/" + peer);
        return it == results.end() ? nullptr : &it->second;
    }

    double counter (const std::string& section, const std::string& peer, const char* name) const
    {
        const auto* r = find (section, peer);

        if (r == nullptr || r->counters.count (name) == 0)
            return missing;

        return r->counters.at (name);
    }

    /** Free-running CPU per second of audio, as a fraction of one core. */
    double free_load (const std::string& peer) const
    {
        const auto* r = find ("free", peer);
        // CPU seconds per call over the block period: 20 µs per call at 48 kHz and B = 64 (1.333
        // ms) gives 0.015, printed as 1.50 %.
        return r == nullptr ? missing : r->cpu_seconds / block_seconds();
    }

    /** A figure of the paced round, which measures every convolver of the cell together. */
    double paced (const std::string& peer, const char* name) const
    {
        // All convolvers share the one paced result of the cell, so each figure is a counter named
        // "<peer>.<name>".
        const auto it = results.find ("paced/" + cell_label (cell));
        const auto key = peer + "." + name;

        if (it == results.end() || it->second.counters.count (key) == 0)
            return missing;

        return it->second.counters.at (key);
    }

    double paced_load (const std::string& peer) const { return paced (peer, "cpu_load"); }

    double manual_ms (const std::string& section, const std::string& peer) const
    {
        const auto* r = find (section, peer);
        // For manual-time runs real_seconds is the manual time per iteration.
        return r == nullptr ? missing : r->real_seconds * milliseconds;
    }

    double block_ms() const { return block_seconds() * milliseconds; }

private:
    double block_seconds() const { return cell.block / cell.rate; }

    const Results& results;
    const Cell& cell;
};

std::string number (double value, const char* format)
{
    if (std::isnan (value))
        return "-";

    char text[64];
    std::snprintf (text, sizeof (text), format, value);
    return text;
}

std::string ms_and_blocks (double ms, double block_ms)
{
    if (std::isnan (ms))
        return "-";

    // 12.0 ms at 48 kHz and B = 256 (5.333 ms per block) prints "12.0 ms (2 bl)".
    return number (ms, "%.1f") + " ms (" + number (ms / block_ms, "%.0f") + " bl)";
}

std::string judged (double value, double limit, const char* format)
{
    if (std::isnan (value))
        return "-";

    // A value equal to the limit passes; NaN returns "-" before any comparison.
    return number (value, format) + (value <= limit ? "" : " MISS");
}

// Takes a member pointer so one scan serves both free and paced loads. Peers without a result are
// skipped, and NaN comes back only when all are missing.
double cheapest (const Lookup& at, double (Lookup::*load) (const std::string&) const)
{
    auto best = missing;

    for (const auto kind : peers)
    {
        const auto value = (at.*load) (peer_name (kind));

        if (! std::isnan (value) && (std::isnan (best) || value < best))
            best = value;
    }

    return best;
}

void print_header (const char* title, const std::vector<std::string>& columns)
{
    std::printf ("\n%s\n\n| cell |", title);

    for (const auto& column : columns)
        std::printf (" %s |", column.c_str());

    std::printf ("\n|---|");

    for (std::size_t i = 0; i < columns.size(); ++i)
        std::printf ("---|");

    std::printf ("\n");
}

void print_row (const Cell& cell, const std::vector<std::string>& values)
{
    std::printf ("| %s |", cell_label (cell).c_str());

    for (const auto& value : values)
        std::printf (" %s |", value.c_str());

    std::printf ("\n");
}

std::vector<std::string> peer_columns (const std::string& suffix)
{
    std::vector<std::string> columns;

    for (const auto kind : every_peer_kind)
        columns.push_back (peer_name (kind) + suffix);

    return columns;
}

void print_cpu_tables (const Results& results,
                       const std::vector<Cell>& cells,
                       const std::map<std::string, int>& juce_heads)
{
    auto columns = peer_columns ("");
    // Inserted at index 2 here and in every row below, so the header and the values stay aligned.
    columns.insert (columns.begin() + 2, "NU head");
    print_header ("Free-running CPU, % of one core per second of audio", columns);

    for (const auto& cell : cells)
    {
        const Lookup at (results, cell);
        std::vector<std::string> row;

        for (const auto kind : every_peer_kind)
            row.push_back (number (at.free_load (peer_name (kind)) * percent, "%.2f"));

        const auto head = juce_heads.find (cell_label (cell));
        row.insert (row.begin() + 2,
                    head == juce_heads.end() ? "-" : std::to_string (head->second));
        print_row (cell, row);
    }

    print_header (
        "Paced CPU (one call of each convolver per block period, in a fresh order), % of one core; "
        "p99 / worst call over the mean",
        peer_columns (""));

    for (const auto& cell : cells)
    {
        const Lookup at (results, cell);
        std::vector<std::string> row;

        for (const auto kind : every_peer_kind)
        {
            const auto name = peer_name (kind);
            auto text = number (at.paced_load (name) * percent, "%.2f") + " / "
                        + number (at.paced (name, "p99_over_mean"), "%.1f") + " / "
                        + number (at.paced (name, "worst_over_mean"), "%.1f");
            // The count of late blocks is appended only when present and above zero.
            const auto late = at.paced (name, "late_blocks");

            if (! std::isnan (late) && late > 0)
                text += " (" + number (late, "%.0f") + " late)";

            row.push_back (text);
        }

        print_row (cell, row);
    }
}

void print_ours_tables (const Results& results, const std::vector<Cell>& cells)
{
    const auto engine = peer_name (Peer_kind::engine);
    const auto processor = peer_name (Peer_kind::processor);

    print_header ("Schedule: the costliest call position within the schedule period, over the "
                  "mean call (free-running)",
                  { engine, processor, peer_name (Peer_kind::juce_non_uniform) });

    for (const auto& cell : cells)
    {
        const Lookup at (results, cell);
        std::vector<std::string> row;

        for (const auto& name : { engine, processor, peer_name (Peer_kind::juce_non_uniform) })
            row.push_back (
                number (at.counter ("positions", name, "worst_over_mean"), "%.2f") + " (call "
                + number (at.counter ("positions", name, "worst_position"), "%.0f") + " of "
                + number (at.counter ("positions", name, "period"), "%.0f") + ")");

        print_row (cell, row);
    }

    print_header ("Preparation and model switch of ours (bl = host blocks)",
                  { "engine cold",
                    "engine warm",
                    "engine switch",
                    "processor cold",
                    "processor warm",
                    "processor switch",
                    "denormal / normal input" });

    for (const auto& cell : cells)
    {
        const Lookup at (results, cell);
        const auto normal = at.free_load (processor);
        // The extra denormal free run is filed under the processor's name with "_denormal"
        // appended.
        const auto denormal = at.free_load (processor + "_denormal");
        print_row (cell,
                   { ms_and_blocks (at.manual_ms ("cold", engine), at.block_ms()),
                     ms_and_blocks (at.manual_ms ("warm", engine), at.block_ms()),
                     ms_and_blocks (at.manual_ms ("switch", engine), at.block_ms()),
                     ms_and_blocks (at.manual_ms ("cold", processor), at.block_ms()),
                     ms_and_blocks (at.manual_ms ("warm", processor), at.block_ms()),
                     ms_and_blocks (at.manual_ms ("switch", processor), at.block_ms()),
                     number (denormal / normal, "%.2f") });
    }

    print_header ("Warm preparation of every convolver, ms", peer_columns (""));

    for (const auto& cell : cells)
    {
        const Lookup at (results, cell);
        std::vector<std::string> row;

        for (const auto kind : every_peer_kind)
            row.push_back (number (at.manual_ms ("warm", peer_name (kind)), "%.1f"));

        print_row (cell, row);
    }
}

void print_ratio_table (const Results& results, const std::vector<Cell>& cells)
{
    const auto engine = peer_name (Peer_kind::engine);
    const auto processor = peer_name (Peer_kind::processor);
    std::vector<std::string> columns;

    for (const auto kind : peers)
        columns.push_back ("engine / " + peer_name (kind));

    for (const auto& column : { "engine / cheapest",
                                "processor / cheapest",
                                "paced engine / cheapest paced",
                                "paced processor / cheapest paced",
                                "schedule",
                                "switch ms (engine, processor)",
                                "cold ms (engine, processor)" })
        columns.push_back (column);

    print_header ("Ours over every peer, same run (targets: free-running <= 0.8 at B = 64 and "
                  "<= 1.0 above, paced <= 1.0, schedule <= 2, switch <= 10 ms, cold <= 300 ms; "
                  "MISS marks a missed target)",
                  columns);

    for (const auto& cell : cells)
    {
        const Lookup at (results, cell);
        const auto ours = at.free_load (engine);
        // Example: B = 64 is held to 0.8, and B = 256 or 1024 to 1.0.
        const auto free_limit = cell.block <= small_block ? free_target_small_block : free_target;
        const auto cheapest_free = cheapest (at, &Lookup::free_load);
        const auto cheapest_paced = cheapest (at, &Lookup::paced_load);
        std::vector<std::string> row;

        // A ratio below 1 means the engine used less CPU than that peer in the same run.
        for (const auto kind : peers)
            row.push_back (number (ours / at.free_load (peer_name (kind)), "%.2f"));

        row.push_back (judged (ours / cheapest_free, free_limit, "%.2f"));
        row.push_back (judged (at.free_load (processor) / cheapest_free, free_limit, "%.2f"));
        row.push_back (judged (at.paced_load (engine) / cheapest_paced, paced_target, "%.2f"));
        row.push_back (judged (at.paced_load (processor) / cheapest_paced, paced_target, "%.2f"));
        // The schedule column judges the worse of the engine and the processor.
        row.push_back (judged (std::max (at.counter ("positions", engine, "worst_over_mean"),
                                         at.counter ("positions", processor, "worst_over_mean")),
                               position_target,
                               "%.2f"));
        row.push_back (judged (at.manual_ms ("switch", engine), switch_target_ms, "%.1f") + ", "
                       + judged (at.manual_ms ("switch", processor), switch_target_ms, "%.1f"));
        row.push_back (judged (at.manual_ms ("cold", engine), cold_target_ms, "%.0f") + ", "
                       + judged (at.manual_ms ("cold", processor), cold_target_ms, "%.0f"));
        print_row (cell, row);
    }
}
} // namespace

std::string cell_label (const Cell& cell)
{
    // The rate is rounded to kHz: 48000 Hz with B = 64 gives "48k_B64".
    return std::to_string ((int) std::lround (cell.rate / 1000.0)) + "k_B"
           + std::to_string (cell.block);
}

void print_summary (const Results& results,
                    const std::vector<Cell>& cells,
                    const std::map<std::string, int>& juce_heads)
{
    print_cpu_tables (results, cells, juce_heads);
    print_ours_tables (results, cells);
    print_ratio_table (results, cells);
    // Flushed so the summary appears in full, even when stdout is a pipe.
    std::fflush (stdout);
}
} // namespace side_by_side
