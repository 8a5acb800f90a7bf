#include "ConvolutionReference.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

namespace test_support
{
std::vector<double> directConvolution (const std::vector<float>& x, const std::vector<float>& h)
{
    std::vector<double> y (x.size(), 0.0);

    for (std::size_t n = 0; n < x.size(); ++n)
    {
        if (x[n] == 0.0f)
            continue;

        const auto taps = std::min (h.size(), x.size() - n);

        for (std::size_t k = 0; k < taps; ++k)
            y[n + k] += static_cast<double> (x[n]) * static_cast<double> (h[k]);
    }

    return y;
}

juce::AudioBuffer<float> onEveryChannel (const std::vector<float>& x, int channels)
{
    const auto length = static_cast<int> (x.size());
    juce::AudioBuffer<float> buffer (channels, length);

    for (int c = 0; c < channels; ++c)
        buffer.copyFrom (c, 0, x.data(), length);

    return buffer;
}

std::vector<float> channelSamples (const juce::AudioBuffer<float>& buffer, int channel)
{
    const auto* samples = buffer.getReadPointer (channel);
    return { samples, samples + buffer.getNumSamples() };
}

double relativeError (const std::vector<float>& actual,
                      const std::vector<double>& expected,
                      std::size_t latency)
{
    double peak = 0.0;
    double worst = 0.0;

    for (std::size_t t = 0; t < std::max (actual.size(), expected.size()); ++t)
    {
        const double got = t < actual.size() ? static_cast<double> (actual[t]) : 0.0;
        const double wanted =
            t >= latency && t - latency < expected.size() ? expected[t - latency] : 0.0;
        peak = std::max (peak, std::abs (wanted));
        worst = std::max (worst, std::abs (got - wanted));
    }

    return peak > 0.0 ? worst / peak : worst;
}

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
    constexpr std::size_t burstLength = 64;
    constexpr std::size_t impulseSpacing = 1500;

    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> amplitude (-0.5f, 0.5f);
    std::vector<float> x (length, 0.0f);

    for (std::size_t n = 0; n < std::min (burstLength, length); ++n)
        x[n] = amplitude (generator);

    for (std::size_t n = burstLength + impulseSpacing / 3; n < length; n += impulseSpacing)
        x[n] = amplitude (generator);

    return x;
}

std::vector<float> decodeEmbeddedWav (const char* data, int size)
{
    constexpr int headerSize = 44;
    constexpr double fullScale = 2147483648.0;

    std::vector<float> samples;

    for (int offset = headerSize; offset + 4 <= size; offset += 4)
    {
        std::uint32_t bits = 0;

        for (int byte = 3; byte >= 0; --byte)
            bits = (bits << 8) | static_cast<unsigned char> (data[offset + byte]);

        std::int32_t value;
        std::memcpy (&value, &bits, sizeof value);
        samples.push_back (static_cast<float> (value / fullScale));
    }

    return samples;
}
} // namespace test_support
