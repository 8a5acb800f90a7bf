#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstddef>
#include <vector>

namespace test_support
{
/** y[t] = sum over k of h[k] * x[t - k] for t = 0 ... x.size() - 1, in double precision, by
    direct summation. Zero input samples are skipped, so sparse test signals against long
    impulse responses stay cheap. */
std::vector<double> directConvolution (const std::vector<float>& x, const std::vector<float>& h);

/** The samples of one channel of a buffer. */
std::vector<float> channelSamples (const juce::AudioBuffer<float>& buffer, int channel);

/** A buffer of `channels` channels, each holding the samples of `x`. */
juce::AudioBuffer<float> onEveryChannel (const std::vector<float>& x, int channels = 2);

/** Largest absolute difference between `actual` and `expected` delayed by `latency` samples,
    relative to the largest magnitude of the delayed `expected`. The comparison runs over the
    longer of the two vectors; a sample missing from either side counts as zero. */
double relativeError (const std::vector<float>& actual,
                      const std::vector<double>& expected,
                      std::size_t latency = 0);

/** `length` samples drawn uniformly from [-amplitude, amplitude], the same for the same seed. */
std::vector<float> randomSignal (std::size_t length, unsigned seed, float amplitude = 1.0f);

/** A test signal that excites every tap of a long impulse response at little reference cost:
    a short burst of noise, then single random impulses far apart, then silence. */
std::vector<float> sparseTestSignal (std::size_t length, unsigned seed);

/** An embedded impulse-response WAV decoded from its bytes (44-byte header, 32-bit signed
    little-endian samples scaled by 2^-31), independently of any WAV reader. */
std::vector<float> decodeEmbeddedWav (const char* data, int size);
} // namespace test_support
