#include "engine/Impulse_response_intake.h"

#include "engine/Convolution_engine.h"
#include "engine/Partition_planer.h"
#include "engine/Resampled_ir_cache.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace kestrix
{
namespace
{
using Stage = Convolution_stage<Fft_processor_ipp>;
using Typed_chain = std::vector<std::shared_ptr<Stage>>;

constexpr float no_taper_skew = 1.0f;
constexpr double milliseconds_per_second = 1000.0;
constexpr double percent = 100.0;

void print_estimate (const Partition_plan& plan, double sample_rate)
{
    const auto block_duration =
        static_cast<double> (plan.block_size) * milliseconds_per_second / sample_rate;

    std::cout << "estimated duration = " << plan.duration << " ms of " << block_duration << " ms, "
              << plan.duration * percent / block_duration << "%" << std::endl;
}

void apply_taper (juce::AudioBuffer<float>& ir, float skew)
{
    const auto length = ir.getNumSamples();

    for (int i = 0; i < length; ++i)
    {
        const auto factor =
            taper_factor (static_cast<float> (i) / static_cast<float> (length), skew);

        for (int channel = 0; channel < ir.getNumChannels(); ++channel)
            ir.getWritePointer (channel)[i] *= factor;
    }
}

void add_squares (const juce::AudioBuffer<float>& partition, float& energy)
{
    const auto* samples = partition.getReadPointer (0);

    for (int i = 0; i < partition.getNumSamples(); ++i)
        energy += samples[i] * samples[i];
}

std::size_t partition_length_of (const Partition_level& level, std::size_t block_size)
{
    return static_cast<std::size_t> (level.size) * block_size;
}

/** Cuts every channel of `ir` into the plan's partitions, level by level, and fills one chain of
    stages per channel; adds each channel's energy to `energies`. */
std::vector<Typed_chain> build_chains (const juce::AudioBuffer<float>& ir,
                                       const Partition_plan& plan,
                                       std::vector<float>& energies)
{
    const auto block_size = plan.block_size;
    const auto length = static_cast<std::size_t> (ir.getNumSamples());
    std::vector<Typed_chain> chains ((std::size_t) ir.getNumChannels());

    std::size_t level = 0;
    auto partition_length = partition_length_of (plan.levels[level], block_size);

    for (auto& chain : chains)
        chain.push_back (std::make_shared<Stage> (partition_length, 0, block_size));

    juce::AudioBuffer<float> partition;
    std::size_t position = 0;

    while (position < length)
    {
        partition.setSize (1, (int) partition_length, false, false, true);
        const auto available = std::min (partition_length, length - position);

        for (std::size_t j = 0; j < chains.size(); ++j)
        {
            const auto channel = static_cast<int> (j);
            partition.clear();
            partition.copyFrom (0, 0, ir, channel, (int) position, (int) available);
            chains[j].back()->add_partition (partition, channel);
            add_squares (partition, energies[j]);
        }

        position += partition_length;

        const auto level_is_full = chains.front().back()->num_partitions()
                                   == static_cast<std::size_t> (plan.levels[level].count);

        if (position < length && level_is_full && level + 1 < plan.levels.size())
        {
            ++level;
            const auto next_length = partition_length_of (plan.levels[level], block_size);

            // The plan starts every partition of e blocks at block e or later, so the new
            // stage's input delay is at least one block.
            jassert (position + block_size >= next_length);
            const auto start_offset = position + block_size - next_length;

            for (auto& chain : chains)
                chain.push_back (std::make_shared<Stage> (next_length, start_offset, block_size));
        }

        partition_length = partition_length_of (plan.levels[level], block_size);
    }

    // Only an impulse response without samples leaves the first stage without a partition.
    for (auto& chain : chains)
        if (chain.back()->num_partitions() == 0)
            chain.pop_back();

    return chains;
}

void print_chains (std::size_t chain_count, const std::vector<float>& energies)
{
    std::cout << chain_count << " convolvers." << std::endl;
    std::cout << "levels (squared):" << std::endl;

    for (std::size_t i = 0; i < energies.size(); ++i)
        std::cout << i << ": " << energies[i] << std::endl;
}

Typed_chain clone (const Typed_chain& chain)
{
    Typed_chain copy;

    for (const auto& stage : chain)
        copy.push_back (std::make_shared<Stage> (*stage));

    return copy;
}
} // namespace

float taper_factor (float position, float skew)
{
    // The fade is (1 - position)^k with k = 256^(1 - 2 skew): from k = 256 at skew 0 (gone
    // almost at once) through the straight fade at skew 0.5 to a fade held until the very end.
    constexpr float log2_steepest = 8.0f;

    if (skew == no_taper_skew)
        return 1.0f;

    const auto remaining = 1.0f - juce::jlimit (0.0f, 1.0f, position);
    const auto exponent = 2.0f * skew * log2_steepest;
    const auto k = static_cast<float> (std::pow (2.0, static_cast<double> (log2_steepest))
                                       / std::pow (2.0, static_cast<double> (exponent)));
    const auto f = std::pow (remaining, k);
    return 1.0f - juce::jlimit (0.0f, 1.0f, 1.0f - f);
}

bool Convolution_engine::set_impulse_response (const juce::AudioBuffer<float>& ir,
                                               double ir_sample_rate,
                                               int num_output_channels,
                                               float taper_skew)
{
    if (engine_block_size == 0)
        return false;

    return load_impulse_response (ir, ir_sample_rate, num_output_channels, taper_skew);
}

// Everything is built aside and only then replaces the engine's chains, plan and length, so an
// exception (std::bad_alloc, or the resampler refusing the rates) leaves the engine as it was.
bool Convolution_engine::load_impulse_response (juce::AudioBuffer<float> ir,
                                                double ir_sample_rate,
                                                int num_output_channels,
                                                float taper_skew)
{
    // Without a block size there is nothing to plan for; the caller is told, as by
    // set_impulse_response, instead of the planner dividing by zero.
    if (engine_block_size == 0)
        return false;

    if (ir.getNumChannels() == 0 || ! (ir_sample_rate > 0.0) || ! (engine_sample_rate > 0.0))
    {
        convolvers.clear();
        impulse_response_length = 0;
        return true;
    }

    const auto resampled =
        Resampled_ir_cache::instance().get (ir, ir_sample_rate, engine_sample_rate);
    const auto length = static_cast<std::size_t> (resampled->getNumSamples());
    auto new_plan = Partition_planer::plan (length, engine_block_size);
    print_estimate (new_plan, engine_sample_rate);

    // The cached impulse response is shared, so only a tapered one needs a copy of its own.
    juce::AudioBuffer<float> tapered;

    if (taper_skew != no_taper_skew)
    {
        tapered.makeCopyOf (*resampled);
        apply_taper (tapered, taper_skew);
    }

    const auto& cut = taper_skew != no_taper_skew ? tapered : *resampled;
    std::vector<float> energies ((std::size_t) cut.getNumChannels(), 0.0f);
    auto chains = build_chains (cut, new_plan, energies);
    print_chains (chains.size(), energies);

    while (chains.size() < static_cast<std::size_t> (std::max (num_output_channels, 0)))
        chains.push_back (clone (chains.front()));

    std::vector<Chain> new_convolvers;

    for (const auto& chain : chains)
        new_convolvers.emplace_back (chain.begin(), chain.end());

    // `process` adds into this buffer; sizing it now keeps the audio thread from doing so.
    result.setSize (std::max (num_output_channels, static_cast<int> (new_convolvers.size())),
                    static_cast<int> (engine_block_size));

    convolvers = std::move (new_convolvers);
    plan = std::move (new_plan);
    impulse_response_length = length;

    if (partition_provider)
        set_partition_provider (partition_provider);

    return true;
}
} // namespace kestrix
