#pragma once

#include "ConvolutionReference.h"

#include "engine/Convolution_engine.h"
#include "engine/Convolution_stage.h"
#include "engine/Fft_processor_ipp.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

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

/** Feeds `x` to `process_call` in calls whose sizes run through `call_sizes` again and again,
    on a one-channel buffer resized for each call, and returns what came out. The last call
    stops at the end of `x`. */
template <typename Process>
std::vector<float> run_in_pattern (const std::vector<float>& x,
                                   const std::vector<std::size_t>& call_sizes,
                                   Process&& process_call)
{
    std::vector<float> y (x.size(), 0.0f);
    const auto largest = *std::max_element (call_sizes.begin(), call_sizes.end());

    if (largest == 0)
        return y;

    juce::AudioBuffer<float> buffer (1, static_cast<int> (largest));
    std::size_t start = 0;

    for (std::size_t call = 0; start < x.size(); ++call)
    {
        const auto size = std::min (call_sizes[call % call_sizes.size()], x.size() - start);
        buffer.setSize (1, static_cast<int> (size), false, false, true);
        std::copy_n (x.begin() + static_cast<std::ptrdiff_t> (start),
                     size,
                     buffer.getWritePointer (0));
        process_call (buffer);
        std::copy_n (buffer.getReadPointer (0),
                     size,
                     y.begin() + static_cast<std::ptrdiff_t> (start));
        start += size;
    }

    return y;
}

/** Feeds `x` to `process_call` in calls of `call_size` samples on a one-channel buffer and
    returns what came out. */
template <typename Process>
std::vector<float>
run_in_calls (const std::vector<float>& x, std::size_t call_size, Process&& process_call)
{
    std::vector<float> y (x.size(), 0.0f);
    juce::AudioBuffer<float> buffer (1, static_cast<int> (call_size));

    for (std::size_t start = 0; start + call_size <= x.size(); start += call_size)
    {
        std::copy_n (x.begin() + static_cast<std::ptrdiff_t> (start),
                     call_size,
                     buffer.getWritePointer (0));
        process_call (buffer);
        std::copy_n (buffer.getReadPointer (0),
                     call_size,
                     y.begin() + static_cast<std::ptrdiff_t> (start));
    }

    return y;
}
} // namespace engine_test
