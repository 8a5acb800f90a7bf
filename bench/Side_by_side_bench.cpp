// Our convolver side by side with the convolvers a user could choose instead, on one grid of
// rates, blocks and impulse-response lengths; every convolver is checked against a direct
// convolution before it is timed. Run by scripts/bench, never by the tests.

#include "bench/Bench_peer.h"
#include "bench/Cpu_clock.h"
#include "bench/Direct_reference.h"
#include "bench/Measurements.h"
#include "bench/Silenced_streams.h"
#include "bench/Summary_table.h"
#include "engine/Impulse_response_resampler.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace side_by_side
{
namespace
{
// Every rate is paired with every block, giving nine cells that prepare_cells builds in this
// order, rate by rate.
const double rates[] = { 48000.0, 96000.0, 192000.0 };
const int blocks[] = { 64, 256, 1024 };

// JUCE's non-uniform head sizes tried, as multiples of the block, up to this many samples.
const int head_multiples[] = { 2, 4, 8, 16, 32 };
// A head is skipped when it is longer than this or not shorter than the response; if every
// multiple is skipped, best_juce_head returns 0.
constexpr int longest_head = 8192;
constexpr double head_trial_audio_seconds = 1.5;

// A free-running run lasts this much audio in blocks: at 48 kHz and B = 64 that is ceil(4 /
// 0.001333) = 3000 calls.
constexpr double free_running_audio_seconds = 4.0;
constexpr int free_running_repetitions = 3; // the median is reported
constexpr int paced_repetitions = 5;
constexpr int warm_repetitions = 3;
constexpr int switch_repetitions = 6;

// Each of these is verified once per cell before anything is registered; juce_non_uniform is
// verified per head inside best_juce_head instead.
const Peer_kind verified_kinds[] = { Peer_kind::juce_uniform,
                                     Peer_kind::zita,
                                     Peer_kind::fftw_overlap_add,
                                     Peer_kind::engine,
                                     Peer_kind::processor };

/** Everything one cell's benchmarks are built from; kept at a fixed address. */
struct Cell_data
{
    Setup setup;
    // The natural response resampled to the cell's rate. setup.cell.ir_length is its length, and
    // setup points at this member, so a Cell_data must not move once setup is filled.
    juce::AudioBuffer<float> resampled;
    // Stays 0 when no head size fits the cell.
    int juce_head = 0;
};

// Resolves this process's own binary through the Linux /proc link, so that cold_preparation can
// start it again in cold mode; readlink does not terminate the text, so the returned length bounds
// the string.
std::string executable_path()
{
    char path[4096] = {};
    const auto length = readlink ("/proc/self/exe", path, sizeof (path) - 1);

    if (length <= 0)
        throw std::runtime_error ("cannot find this executable");

    return std::string (path, (std::size_t) length);
}

// Prints the relative error of every verified peer. The negated comparison makes a NaN error fail
// as well.
void verify (Peer& peer, const Cell_data& data, const std::string& name)
{
    const auto error = verification_error (peer, data.resampled, data.setup.cell.block);
    std::printf ("verified %-26s %-10s relative error %.2e\n",
                 name.c_str(),
                 cell_label (data.setup.cell).c_str(),
                 error);

    // Leaves at once: unwinding would stop the failed peer, and a convolver in an unknown state
    // (zita-convolver's workers) may never stop.
    if (! (error <= verification_tolerance))
    {
        std::fprintf (stderr,
                      "side_by_side_bench: %s at %s differs from the direct convolution\n",
                      name.c_str(),
                      cell_label (data.setup.cell).c_str());
        // Flushed by hand because _Exit runs no exit handlers and flushes no streams, so the
        // verification lines printed so far would otherwise be lost.
        std::fflush (stdout);
        std::_Exit (EXIT_FAILURE);
    }
}

/** Thread CPU seconds per call of back-to-back calls, for choosing JUCE's head size. */
double trial_cost (Peer& peer, const Cell& cell)
{
    Input_signal input (cell.block, Input_kind::normal);
    juce::AudioBuffer<float> buffer (2, cell.block);
    // ceil(1.5 s / block period): 1125 calls at 48 kHz and B = 64.
    const auto calls = (int) std::ceil (head_trial_audio_seconds / block_seconds (cell));

    // Warm-up of ir_length / block calls, so the timed calls start after a whole response length
    // of input has passed through the peer.
    for (int i = 0; i < cell.ir_length / cell.block; ++i)
    {
        input.next (buffer);
        peer.process (buffer);
    }

    // Only this thread's CPU time is counted, so work a peer hands to other threads does not enter
    // the choice of head.
    const auto start = thread_cpu_seconds();

    for (int i = 0; i < calls; ++i)
    {
        input.next (buffer);
        peer.process (buffer);
    }

    return (thread_cpu_seconds() - start) / calls;
}

/** Verifies every head size that fits and keeps the cheapest. */
int best_juce_head (const Cell_data& data)
{
    const auto& cell = data.setup.cell;
    auto best_cost = std::numeric_limits<double>::infinity();
    int best = 0;

    // For B = 256 the heads tried are 512, 1024, 2048, 4096 and 8192; for B = 1024 only 2048, 4096
    // and 8192, and each only if shorter than the response.
    for (const auto multiple : head_multiples)
    {
        const auto head = multiple * cell.block;

        if (head > longest_head || head >= cell.ir_length)
            continue;

        auto peer = make_peer (Peer_kind::juce_non_uniform, data.setup, head);
        verify (*peer, data, "juce_non_uniform(" + std::to_string (head) + ")");
        const auto cost = trial_cost (*peer, cell);

        // Only a strictly lower cost replaces the best, so on a tie the smaller head, tried first,
        // is kept.
        if (cost < best_cost)
        {
            best_cost = cost;
            best = head;
        }
    }

    return best;
}

void prepare_cells (std::deque<Cell_data>& cells,
                    const Embedded_response& natural,
                    const Embedded_response& linear)
{
    // Resampling runs once per rate; each of the three blocks at that rate gets its own copy in
    // its Cell_data.
    for (const auto rate : rates)
    {
        const auto resampled = [&]
        {
            const bench_support::Silenced_streams silence;
            return kestrix::resample_impulse_response (natural.buffer, natural.rate, rate);
        }();

        for (const auto block : blocks)
        {
            // A deque's emplace_back keeps earlier elements in place, so the pointer to
            // data.resampled stored in each earlier setup stays valid.
            cells.emplace_back();
            auto& data = cells.back();
            data.resampled = resampled;
            // The embedded buffers stay at their own rate, natural.rate, next to the copy
            // resampled to the cell's rate; ir_length is the resampled length.
            data.setup = { { rate, block, resampled.getNumSamples() },
                           &natural.buffer,
                           &linear.buffer,
                           &data.resampled,
                           natural.rate };

            for (const auto kind : verified_kinds)
            {
                // Each peer is destroyed at the end of its iteration, so only one convolver exists
                // at a time during verification.
                auto peer = make_peer (kind, data.setup);
                verify (*peer, data, peer_name (kind));
            }

            data.juce_head = best_juce_head (data);
        }
    }
}

std::string name_of (const char* section, const Cell& cell, const std::string& peer)
{
    return std::string (section) + "/" + cell_label (cell) + "/" + peer;
}

// The Setup handed to each registration still points into this Cell_data and into the two embedded
// responses. run_all keeps all of them alive until RunSpecifiedBenchmarks returns.
void register_cell (const Cell_data& data, const std::string& executable)
{
    const auto& setup = data.setup;
    const auto& cell = setup.cell;
    const auto head = data.juce_head;
    const auto free_iterations =
        (benchmark::IterationCount) std::ceil (free_running_audio_seconds / block_seconds (cell));

    for (const auto kind : every_peer_kind)
        benchmark::RegisterBenchmark (name_of ("free", cell, peer_name (kind)).c_str(),
                                      free_running,
                                      setup,
                                      kind,
                                      head,
                                      Input_kind::normal)
            ->Iterations (free_iterations)
            ->Repetitions (free_running_repetitions)
            ->ReportAggregatesOnly (true)
            ->MeasureProcessCPUTime()
            ->Unit (benchmark::kMicrosecond);

    // One extra free-running run feeds the processor denormal input; the summary divides its load
    // by the normal run's load.
    benchmark::RegisterBenchmark (
        name_of ("free", cell, peer_name (Peer_kind::processor) + "_denormal").c_str(),
        free_running,
        setup,
        Peer_kind::processor,
        head,
        Input_kind::denormal)
        ->Iterations (free_iterations)
        ->Repetitions (free_running_repetitions)
        ->ReportAggregatesOnly (true)
        ->MeasureProcessCPUTime()
        ->Unit (benchmark::kMicrosecond);

    // A single paced run per cell drives all convolvers together and sets the manual time itself;
    // its repetitions are reduced to aggregates like the free runs.
    benchmark::RegisterBenchmark (("paced/" + cell_label (cell)).c_str(), paced, setup, head)
        ->Iterations (1)
        ->Repetitions (paced_repetitions)
        ->ReportAggregatesOnly (true)
        ->UseManualTime()
        ->Unit (benchmark::kMillisecond);

    // Schedule positions are measured only for these three, the peers that report a schedule
    // period.
    for (const auto kind : { Peer_kind::engine, Peer_kind::processor, Peer_kind::juce_non_uniform })
        benchmark::RegisterBenchmark (name_of ("positions", cell, peer_name (kind)).c_str(),
                                      schedule_positions,
                                      setup,
                                      kind,
                                      head)
            ->Iterations (1)
            ->Unit (benchmark::kMillisecond);

    for (const auto kind : every_peer_kind)
        benchmark::RegisterBenchmark (name_of ("warm", cell, peer_name (kind)).c_str(),
                                      warm_preparation,
                                      setup,
                                      kind,
                                      head)
            ->Iterations (warm_repetitions)
            ->UseManualTime()
            ->Unit (benchmark::kMillisecond);

    // Switch and cold preparation exist only for the two peers of ours; cold mode accepts only
    // these names.
    for (const auto kind : { Peer_kind::engine, Peer_kind::processor })
    {
        benchmark::RegisterBenchmark (name_of ("switch", cell, peer_name (kind)).c_str(),
                                      model_switch,
                                      setup,
                                      kind)
            ->Iterations (switch_repetitions)
            ->UseManualTime()
            ->Unit (benchmark::kMillisecond);
        benchmark::RegisterBenchmark (name_of ("cold", cell, peer_name (kind)).c_str(),
                                      cold_preparation,
                                      setup,
                                      kind,
                                      executable)
            ->Iterations (1)
            ->UseManualTime()
            ->Unit (benchmark::kMillisecond);
    }
}

/** The console report of Google Benchmark, keeping every run for the summary. */
class Collecting_reporter : public benchmark::ConsoleReporter
{
public:
    // Keys each result by the registered name, section/cell/peer, which Lookup rebuilds. Per-call
    // seconds are the accumulated times divided by the iterations; for manual-time runs Google
    // Benchmark holds the manual time in the real time.
    void ReportRuns (const std::vector<Run>& runs) override
    {
        for (const auto& run : runs)
        {
            // Of repeated runs only the median is kept.
            if (run.error_occurred || run.iterations == 0
                || (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median"))
                continue;

            // Benchmarks with ReportAggregatesOnly deliver only aggregates, and the median is the
            // one kept; single-run benchmarks deliver their plain run.
            auto& result = results[run.run_name.function_name];
            result.cpu_seconds = run.cpu_accumulated_time / (double) run.iterations;
            result.real_seconds = run.real_accumulated_time / (double) run.iterations;

            for (const auto& [name, counter] : run.counters)
                result.counters[name] = counter.value;
        }

        // The console still gets every run, including the aggregates skipped above.
        ConsoleReporter::ReportRuns (runs);
    }

    Results results;
};

// Only the two peers of ours have a cold mode; any other name makes main fall through to the full
// run.
bool parse_kind (const std::string& name, Peer_kind& kind)
{
    for (const auto k : { Peer_kind::engine, Peer_kind::processor })
        if (peer_name (k) == name)
        {
            kind = k;
            return true;
        }

    return false;
}

/** The arguments with Google Benchmark's random interleaving switched on, unless the caller
    chose: the repetitions of all convolvers then share the machine's changing conditions (other
    load, clock, caches) instead of one convolver meeting a slow minute alone. */
std::vector<char*> with_interleaving (int argc, char** argv)
{
    // Static, because the inserted pointer refers to this string's storage and Initialize reads it
    // after this function returns.
    static const std::string option = "--benchmark_enable_random_interleaving";
    static std::string switched_on = option + "=true";
    std::vector<char*> arguments (argv, argv + argc);

    // Any argument that starts with the option counts as the caller's choice, whatever value
    // follows.
    const auto chosen =
        std::any_of (arguments.begin(),
                     arguments.end(),
                     [] (const std::string& argument) { return argument.rfind (option, 0) == 0; });

    // Inserted after argv[0], which Initialize takes as the program name.
    if (! chosen)
        arguments.insert (arguments.begin() + 1, switched_on.data());

    // A trailing null like argv's own; the count passed to Initialize leaves it out.
    arguments.push_back (nullptr);
    return arguments;
}

int run_all (int argc, char** argv)
{
    // The two lengths must match because switch_model alternates the two responses inside one peer
    // whose length was checked only at construction.
    const auto natural = embedded_response (false);
    const auto linear = embedded_response (true);

    if (natural.buffer.getNumSamples() != linear.buffer.getNumSamples())
        throw std::runtime_error ("the two embedded responses differ in length");

    // A deque, so that the addresses each Setup keeps into its Cell_data survive later cells being
    // appended.
    std::deque<Cell_data> cells;
    prepare_cells (cells, natural, linear);

    const auto executable = executable_path();
    std::vector<Cell> grid;
    std::map<std::string, int> heads;

    for (const auto& data : cells)
    {
        register_cell (data, executable);
        grid.push_back (data.setup.cell);
        heads[cell_label (data.setup.cell)] = data.juce_head;
    }

    auto arguments = with_interleaving (argc, argv);
    auto count = (int) arguments.size() - 1;
    benchmark::Initialize (&count, arguments.data());
    Collecting_reporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();

    std::printf ("\nJUCE's FFT: FFTW (juce_dsp compiled for this benchmark with "
                 "JUCE_DSP_USE_STATIC_FFTW=1). zita-convolver %s.\n",
                 zita_version().c_str());
    print_summary (reporter.results, grid, heads);
    return 0;
}
} // namespace
} // namespace side_by_side

int main (int argc, char** argv)
{
    using namespace side_by_side;
    // The JUCE initialiser is held for the whole process, cold mode included.
    const juce::ScopedJuceInitialiser_GUI juce;

    try
    {
        // Cold mode: "--cold <ours_engine|ours_processor> <rate> <block>".
        constexpr int cold_arguments = 5;
        Peer_kind kind{};

        // Exactly four arguments after the program name, starting with --cold and a known peer
        // name, select cold mode. Anything else runs the full benchmark; atof and atoi give 0 for
        // unreadable numbers.
        if (argc == cold_arguments && std::strcmp (argv[1], "--cold") == 0
            && parse_kind (argv[2], kind))
            return run_cold_preparation (kind, std::atof (argv[3]), std::atoi (argv[4]));

        return run_all (argc, argv);
    }
    catch (const std::exception& e)
    {
        std::fprintf (stderr, "side_by_side_bench: %s\n", e.what());
        return 1;
    }
}
