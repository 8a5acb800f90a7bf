#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <random>

namespace engine_test
{
/** How a test impulse response decays and where its peak stands. */
struct Ir_shape
{
    float decay;        // the envelope falls to exp (-decay) at the end
    float noise_mean;   // a mean above zero gives a mostly positive response
    float noise_spread; // standard deviation of the noise under the envelope
    int peak_divisor;   // the unit peak stands at length / peak_divisor
};

/** Gaussian noise under an exponential envelope plus a unit peak, the same for the same seed;
    channels draw from one generator in turn, so they differ. */
inline juce::AudioBuffer<float>
decaying_ir (const Ir_shape& shape, int channels, int length, unsigned seed)
{
    std::mt19937 random (seed);
    std::normal_distribution<float> noise (0.0f, shape.noise_spread);
    juce::AudioBuffer<float> ir (channels, length);

    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < length; ++i)
            ir.setSample (c,
                          i,
                          std::exp (-shape.decay * (float) i / (float) length)
                                  * (shape.noise_mean + noise (random))
                              + (i == length / shape.peak_divisor ? 1.0f : 0.0f));

    return ir;
}
} // namespace engine_test
