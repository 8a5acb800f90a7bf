#pragma once

#include "engine/Convolution_engine.h"
#include "engine/Convolution_stage.h"
#include "engine/Fft_processor_ipp.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstddef>
#include <memory>
#include <vector>

// Chains of convolution stages cut by hand from an impulse response, so that the engine's tests
// and benchmarks can drive the stages without the planner. Header-only and free of the test
// framework, so that the benchmarks include it too.
namespace engine_test
{
using Stage = kestrix::Convolution_stage<kestrix::Fft_processor_ipp>;

// Single-precision transforms and sums of a few hundred partitions stay well below this; an
// error in alignment, overlap or accumulation is of the order of the signal itself.
constexpr double single_precision_tolerance = 5.0e-6;

/** A run of `count` partitions of `size` host blocks, as the planner would lay them out. */
struct Level
{
    std::size_t count;
    std::size_t size;
};

inline std::size_t covered_length (const std::vector<Level>& levels, std::size_t block_size)
{
    std::size_t covered = 0;

    for (const auto& level : levels)
        covered += level.count * level.size * block_size;

    return covered;
}

/** Cuts `ir` into the stages of `levels` (each level starting at impulse-response position Q
    with start offset Q + B - N); samples beyond the end of `ir` are zero. */
inline kestrix::Convolution_engine::Chain
build_chain (const std::vector<float>& ir, const std::vector<Level>& levels, std::size_t block_size)
{
    kestrix::Convolution_engine::Chain chain;
    std::size_t position = 0;

    for (const auto& level : levels)
    {
        const auto length = level.size * block_size;
        auto stage = std::make_shared<Stage> (length, position + block_size - length, block_size);

        for (std::size_t p = 0; p < level.count; ++p, position += length)
        {
            juce::AudioBuffer<float> partition (1, static_cast<int> (length));
            partition.clear();

            for (std::size_t i = 0; i < length && position + i < ir.size(); ++i)
                partition.setSample (0, static_cast<int> (i), ir[position + i]);

            stage->add_partition (partition, 0);
        }

        chain.push_back (stage);
    }

    return chain;
}
} // namespace engine_test
