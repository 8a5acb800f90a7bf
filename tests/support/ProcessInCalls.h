#pragma once

#include "TestSignals.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace test_support
{
/** Feeds `input` to `process` as a host hands audio over: in calls whose sizes run through
    `callSizes` again and again (calls of 0 samples included; the last call stops at the end of
    the input), each on a buffer of all the input's channels that holds just the samples of that
    call and that `process` changes in place. Returns what came out.

    The call buffer is made for the largest call before the first one, so a `process` that
    counts its own allocations sees none of the helper's. Call sizes that are all 0 feed
    nothing and give silence. */
template <typename Process>
juce::AudioBuffer<float> processInCalls (const juce::AudioBuffer<float>& input,
                                         const std::vector<int>& callSizes,
                                         Process&& process)
{
    const auto channels = input.getNumChannels();
    const auto length = input.getNumSamples();
    juce::AudioBuffer<float> output (channels, length);
    output.clear();

    const auto largest =
        callSizes.empty() ? 0 : *std::max_element (callSizes.begin(), callSizes.end());

    if (largest <= 0)
        return output;

    juce::AudioBuffer<float> call (channels, largest);
    std::size_t next = 0;

    for (int start = 0; start < length;)
    {
        const auto size =
            std::min (std::max (callSizes[next++ % callSizes.size()], 0), length - start);
        call.setSize (channels, size, false, false, true);

        for (int c = 0; c < channels; ++c)
            call.copyFrom (c, 0, input, c, start, size);

        process (call);

        for (int c = 0; c < channels; ++c)
            output.copyFrom (c, start, call, c, 0, size);

        start += size;
    }

    return output;
}

/** processInCalls on one channel holding `input`. */
template <typename Process>
std::vector<float> processInCalls (const std::vector<float>& input,
                                   const std::vector<int>& callSizes,
                                   Process&& process)
{
    return channelSamples (
        processInCalls (onEveryChannel (input, 1), callSizes, std::forward<Process> (process)),
        0);
}
} // namespace test_support
