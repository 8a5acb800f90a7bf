#include "engine/Convolution_engine.h"
#include "tests/support/EngineInspectors.h"
#include "tests/support/HandBuiltChain.h"
#include "tests/support/TestSignals.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
constexpr double sample_rate = 48000.0;
constexpr int num_channels = 2;

// Partitions grow by doubling up to this length; the rest of the impulse response is cut into
// partitions of the last length.
constexpr std::size_t longest_partition = 8192;

/** A chain whose partitions double in length (two of one block, then one of each doubled
    length) up to the longest partition, the rest of the impulse response in partitions of the
    last length. */
kestrix::Convolution_engine::Chain build_chain (const std::vector<float>& ir, std::size_t block)
{
    std::vector<engine_test::Level> levels;
    std::size_t covered = 0;

    for (std::size_t size = 1; covered < ir.size(); size *= 2)
    {
        const auto length = size * block;
        const auto needed = (ir.size() - covered + length - 1) / length;
        const bool last_size = 2 * length > std::max (longest_partition, block);
        const std::size_t leading = covered == 0 ? 2 : 1;

        levels.push_back ({ last_size ? needed : std::min (needed, leading), size });
        covered += levels.back().count * length;
    }

    return engine_test::build_chain (ir, levels, block);
}

/** One `process` call of a stereo engine (the chain of a mono impulse response and its copy)
    for an impulse response of range(0) samples at block size range(1). */
void process_one_block (benchmark::State& state)
{
    const auto ir_length = static_cast<std::size_t> (state.range (0));
    const auto block = static_cast<int> (state.range (1));

    kestrix::Convolution_engine engine (sample_rate, block);
    const auto ir = test_support::randomSignal (ir_length, 1);

    for (int channel = 0; channel < num_channels; ++channel)
        kestrix::Convolution_engine_inspector::chains (engine).push_back (
            build_chain (ir, static_cast<std::size_t> (block)));

    juce::AudioBuffer<float> buffer (num_channels, block);
    const auto input = test_support::randomSignal (static_cast<std::size_t> (block), 2);

    for (auto _ : state)
    {
        for (int channel = 0; channel < num_channels; ++channel)
            buffer.copyFrom (channel, 0, input.data(), block);

        engine.process (buffer, num_channels);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.SetItemsProcessed (state.iterations() * block);
}

BENCHMARK (process_one_block)
    ->ArgNames ({ "ir", "block" })
    ->ArgsProduct ({ { 15000, 30000, 60000 }, { 64, 256, 1024 } });
} // namespace

BENCHMARK_MAIN();
