#include "engine/Convolution_engine.h"
#include "tests/support/EngineInspectors.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace
{
using Stage = kestrix::Convolution_stage<kestrix::Fft_processor_ipp>;

constexpr double sample_rate = 48000.0;
constexpr int num_channels = 2;

// Partitions grow by doubling up to this length; the rest of the impulse response is cut into
// partitions of the last length.
constexpr std::size_t longest_partition = 8192;

std::vector<float> random_signal (std::size_t length, unsigned seed)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> distribution (-1.0f, 1.0f);
    std::vector<float> samples (length);

    for (auto& sample : samples)
        sample = distribution (generator);

    return samples;
}

/** A chain of stages whose partitions double in length (two of one block, then one of each
    doubled length), each stage starting at Q with start offset Q + B - N. */
kestrix::Convolution_engine::Chain build_chain (const std::vector<float>& ir, std::size_t block)
{
    kestrix::Convolution_engine::Chain chain;
    std::size_t position = 0;
    std::size_t length = block;

    while (position < ir.size())
    {
        auto stage = std::make_shared<Stage> (length, position + block - length, block);
        const bool last_size = 2 * length > std::max (longest_partition, block);
        const std::size_t count = position == 0 ? 2 : 1;

        for (std::size_t p = 0; (p < count || last_size) && position < ir.size();
             ++p, position += length)
        {
            juce::AudioBuffer<float> partition (1, static_cast<int> (length));
            partition.clear();

            for (std::size_t i = 0; i < length && position + i < ir.size(); ++i)
                partition.setSample (0, static_cast<int> (i), ir[position + i]);

            stage->add_partition (partition, 0);
        }

        chain.push_back (stage);

        if (! last_size)
            length *= 2;
    }

    return chain;
}

/** One `process` call of a stereo engine (the chain of a mono impulse response and its copy)
    for an impulse response of range(0) samples at block size range(1). */
void process_one_block (benchmark::State& state)
{
    const auto ir_length = static_cast<std::size_t> (state.range (0));
    const auto block = static_cast<int> (state.range (1));

    kestrix::Convolution_engine engine (sample_rate, block);
    const auto ir = random_signal (ir_length, 1);

    for (int channel = 0; channel < num_channels; ++channel)
        kestrix::Convolution_engine_inspector::chains (engine).push_back (
            build_chain (ir, static_cast<std::size_t> (block)));

    juce::AudioBuffer<float> buffer (num_channels, block);
    const auto input = random_signal (static_cast<std::size_t> (block), 2);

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
