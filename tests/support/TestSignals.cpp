/*
 * Generates reproducible test signals from a seeded Mersenne Twister and moves samples between
 * plain vectors and multichannel JUCE buffers. The sparse signal draws its bursts before its
 * per-stretch impulses, so the same seed and length give the same samples.
 */
#include "TestSignals.h"

#include <algorithm>
#include <random>

namespace test_support
{
std::vector<float> randomSignal (std::size_t length, unsigned seed, float amplitude)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> distribution (-amplitude, amplitude);
    std::vector<float> samples (length);

    for (auto& sample : samples)
        sample = distribution (generator);

    return samples;
}

std::vector<float> sparseTestSignal (std::size_t length, unsigned seed)
{
    constexpr std::size_t burstLength = 200;
    constexpr std::size_t longestStretch = 1500;
    constexpr std::size_t fewestStretches = 24;
    constexpr float amplitudeLimit = 0.5f;

    std::vector<float> x (length, 0.0f);

    // Returning here keeps length - 1 below from wrapping into a huge upper bound.
    if (length == 0)
        return x;

    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> amplitude (-amplitudeLimit, amplitudeLimit);

    const auto burstAt = [&] (std::size_t start)
    {
        // A burst starting near the end is cut short at length, not wrapped.
        for (auto n = start; n < std::min (start + burstLength, length); ++n)
            x[n] = amplitude (generator);
    };

    burstAt (0);
    burstAt (std::uniform_int_distribution<std::size_t> (0, length - 1) (generator));

    // At 48000 samples this gives 2000, clamped to 1500, so 32 stretches; under 24 samples it is
    // 1, so every sample gets an impulse.
    const auto stretch = std::clamp (length / fewestStretches, std::size_t{ 1 }, longestStretch);

    for (std::size_t start = 0; start < length; start += stretch)
    {
        const auto end = std::min (start + stretch, length);
        // An impulse may land inside a burst and overwrite one of its samples.
        x[std::uniform_int_distribution<std::size_t> (start, end - 1) (generator)] =
            amplitude (generator);
    }

    return x;
}

juce::AudioBuffer<float> sparseTestSignals (int channels, std::size_t length, unsigned seed)
{
    juce::AudioBuffer<float> buffer (channels, static_cast<int> (length));

    for (int c = 0; c < channels; ++c)
    {
        // Seeds differ by channel, so the channels differ while each stays reproducible.
        const auto x = sparseTestSignal (length, seed + static_cast<unsigned> (c));
        buffer.copyFrom (c, 0, x.data(), static_cast<int> (length));
    }

    return buffer;
}

std::vector<float> channelSamples (const juce::AudioBuffer<float>& buffer, int channel)
{
    const auto* samples = buffer.getReadPointer (channel);
    return { samples, samples + buffer.getNumSamples() };
}

juce::AudioBuffer<float> onEveryChannel (const std::vector<float>& x, int channels)
{
    const auto length = static_cast<int> (x.size());
    juce::AudioBuffer<float> buffer (channels, length);

    for (int c = 0; c < channels; ++c)
        buffer.copyFrom (c, 0, x.data(), length);

    return buffer;
}
} // namespace test_support
