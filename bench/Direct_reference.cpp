#include "bench/Direct_reference.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace side_by_side
{
namespace
{
constexpr int stereo = 2;
constexpr int burst_length = 256;
constexpr int spikes = 32;
constexpr int trailing_blocks = 8;

/** A burst of noise at the start and one later, single spikes in between: every partition of the
    response sees signal, while the direct convolution stays cheap. */
std::vector<float> sparse_signal (int length, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> amplitude (-1.0f, 1.0f);
    std::uniform_int_distribution<int> position (0, length - burst_length - 1);
    std::vector<float> x ((std::size_t) length, 0.0f);
    const auto late_burst = position (random);

    for (int i = 0; i < burst_length; ++i)
    {
        x[(std::size_t) i] = amplitude (random);
        x[(std::size_t) (late_burst + i)] = amplitude (random);
    }

    for (int k = 0; k < spikes; ++k)
        x[(std::size_t) position (random)] = amplitude (random);

    return x;
}

std::vector<double> direct_convolution (const std::vector<float>& x, const float* h, int taps)
{
    std::vector<double> y (x.size(), 0.0);

    for (std::size_t n = 0; n < x.size(); ++n)
    {
        if (x[n] == 0.0f)
            continue;

        const auto end = std::min (x.size(), n + (std::size_t) taps);

        for (auto t = n; t < end; ++t)
            y[t] += (double) x[n] * (double) h[t - n];
    }

    return y;
}
} // namespace

double verification_error (Peer& peer, const juce::AudioBuffer<float>& ir, int block)
{
    const auto taps = ir.getNumSamples();
    const auto blocks = (taps + block - 1) / block + trailing_blocks;
    const auto length = blocks * block;

    std::vector<std::vector<float>> inputs;
    std::vector<std::vector<float>> outputs (stereo, std::vector<float> ((std::size_t) length));

    for (int c = 0; c < stereo; ++c)
        inputs.push_back (sparse_signal (length, 11u + (unsigned) c));

    juce::AudioBuffer<float> buffer (stereo, block);

    for (int b = 0; b < blocks; ++b)
    {
        for (int c = 0; c < stereo; ++c)
            buffer.copyFrom (c, 0, inputs[(std::size_t) c].data() + b * block, block);

        peer.process (buffer);

        for (int c = 0; c < stereo; ++c)
            std::copy (buffer.getReadPointer (c),
                       buffer.getReadPointer (c) + block,
                       outputs[(std::size_t) c].begin() + b * block);
    }

    double worst = 0.0;

    for (int c = 0; c < stereo; ++c)
    {
        auto expected = direct_convolution (inputs[(std::size_t) c], ir.getReadPointer (0), taps);
        double peak = 0.0;
        double error = 0.0;

        for (std::size_t i = 0; i < expected.size(); ++i)
        {
            expected[i] *= (double) peer.output_gain();
            peak = std::max (peak, std::abs (expected[i]));
            error = std::max (error, std::abs ((double) outputs[(std::size_t) c][i] - expected[i]));
        }

        worst = std::max (worst, peak > 0.0 ? error / peak : error);
    }

    return worst;
}
} // namespace side_by_side
