// The planner's three cost measurements, each looked up in the cost store first and measured
// only on a miss.

#include "engine/Fft_processor_ipp.h"
#include "engine/Partition_planer.h"
#include "engine/Partition_planer_wisdom.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <complex>
#include <numeric>
#include <vector>

namespace kestrix
{
namespace
{
// Partitions whose transforms reach this length are priced out rather than measured: the
// measurement buffers would become huge and such partitions are never worth their latency.
constexpr std::size_t first_unmeasured_size = 131072;
constexpr double unmeasured_cost_ms = 1000000.0;
constexpr int timed_runs = 32;

// Each multiply-accumulate run works on data of its own, so that no run finds its inputs in the
// first- and second-level caches where the previous run left them. For the longest spectra that
// meant touching almost 50 MB per size, which dominated a process's first preparation; beyond
// this budget the runs are fewer instead. A stage's own spectra of these sizes take a few
// megabytes, so while processing they too come from the last-level cache, not from memory.
constexpr std::size_t cmad_memory_budget_bytes = std::size_t (8) << 20;
constexpr int fewest_cmad_runs = 4;

using Cost_map_member = Partition_planer_wisdom::Cost_map Partition_planer_wisdom::*;

template <typename Run>
double milliseconds_per_run (Run&& run, int runs = timed_runs)
{
    const auto t0 = std::chrono::steady_clock::now();

    for (int k = 0; k < runs; ++k)
        run (k);

    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double> (t1 - t0).count() * 1000.0 / runs;
}

// The measurement runs outside the lock, so two planners may measure the same size at once; the
// later store stands. Nothing is stored unless the measurement completes, so an allocation
// failure propagates with the store unchanged.
template <typename Measure>
double stored_or_measured (Cost_map_member costs, std::size_t n, Measure&& measure)
{
    if (n >= first_unmeasured_size)
        return unmeasured_cost_ms;

    auto& wisdom = Partition_planer_wisdom::instance();
    const auto tag = Fft_processor_ipp::implementation_tag();
    double ms = 0.0;

    if (wisdom.get_cost (wisdom.*costs, tag, n, ms))
        return ms;

    ms = measure (n);
    wisdom.set_cost (wisdom.*costs, tag, n, ms);
    return ms;
}

using Spectrum = std::vector<std::complex<float>>;

double measure_fft (std::size_t n)
{
    Fft_processor_ipp fft (n);
    const std::vector<float> input (n, 0.0f);
    const Spectrum warm_up (fft.forward (input));

    return milliseconds_per_run (
        [&] (int)
        {
            // The copy belongs to the measured work: a stage keeps every spectrum it transforms.
            const Spectrum copy (fft.forward (input));
        });
}

double measure_cmad (std::size_t n)
{
    const auto bytes_per_run = 3 * n * sizeof (Spectrum::value_type);
    const auto runs = std::clamp<std::size_t> (cmad_memory_budget_bytes / bytes_per_run,
                                               fewest_cmad_runs,
                                               timed_runs);

    // Every run gets buffers of its own, so that no run finds its data already in the cache.
    std::vector<Spectrum> destinations (runs, Spectrum (n));
    const std::vector<Spectrum> first_sources (runs, Spectrum (n));
    const std::vector<Spectrum> second_sources (runs, Spectrum (n));

    return milliseconds_per_run (
        [&] (int run)
        {
            const auto k = static_cast<std::size_t> (run);
            Fft_processor_ipp::multiply_accumulate (destinations[k],
                                                    first_sources[k],
                                                    second_sources[k],
                                                    0,
                                                    n);
        },
        static_cast<int> (runs));
}

// Measurements run on several threads at once (every instance prepares on its own host thread).
std::atomic<float> mad_result_sink{ 0.0f };

double measure_mad (std::size_t n)
{
    std::vector<float> y (n, 0.0f);
    const std::vector<float> x (n, 0.0f);
    const auto s = static_cast<float> (pi);

    const auto ms = milliseconds_per_run (
        [&] (int)
        {
            for (std::size_t i = 0; i < n; ++i)
                y[i] = s * x[i] + y[i];
        });

    // Reading the results keeps the optimiser from discarding the timed loop.
    mad_result_sink.store (std::accumulate (y.begin(), y.end(), 0.0f), std::memory_order_relaxed);
    return ms;
}
} // namespace

double Partition_planer::fft_cost (std::size_t n)
{
    return stored_or_measured (&Partition_planer_wisdom::fft_costs, n, measure_fft);
}

double Partition_planer::cmad_cost (std::size_t n)
{
    return stored_or_measured (&Partition_planer_wisdom::cmad_costs, n, measure_cmad);
}

double Partition_planer::mad_cost (std::size_t n)
{
    return stored_or_measured (&Partition_planer_wisdom::mad_costs, n, measure_mad);
}
} // namespace kestrix
