#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstddef>
#include <vector>

namespace test_support
{
/** `length` samples drawn uniformly from [-amplitude, amplitude], the same for the same seed. */
std::vector<float> randomSignal (std::size_t length, unsigned seed, float amplitude = 1.0f);

/** A test signal that excites every tap of a long impulse response at little reference cost:
    a burst of noise at the start and another at a random place, and one random impulse at a
    random place in each stretch of the signal (stretches of at most 1500 samples, at least 24
    of them), so that every stage of a convolution and every phase of a block sees input. The
    same for the same seed. */
std::vector<float> sparseTestSignal (std::size_t length, unsigned seed);

/** A buffer whose channel c holds sparseTestSignal (length, seed + c): channels that differ,
    so that a swapped or mixed channel shows. */
juce::AudioBuffer<float> sparseTestSignals (int channels, std::size_t length, unsigned seed);

/** The samples of one channel of a buffer. */
std::vector<float> channelSamples (const juce::AudioBuffer<float>& buffer, int channel);

/** A buffer of `channels` channels, each holding the samples of `x`. */
juce::AudioBuffer<float> onEveryChannel (const std::vector<float>& x, int channels = 2);
} // namespace test_support
