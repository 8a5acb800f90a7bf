/*
 * Builds embedded resource names from the model enumerations, decodes a resource's WAV bytes by
 * hand, and produces the resampled impulse responses and scaled reference outputs that tests
 * compare against.
 */
#include "EmbeddedImpulseResponses.h"

#include "ConvolutionReference.h"
#include "TestSignals.h"

#include "engine/Impulse_response_resampler.h"
#include "processor/EmbeddedResources.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>

namespace test_support
{
std::string irName (SpeakerModel speaker, BassModel bass, PhaseModel phase)
{
    std::ostringstream name;
    // Relies on the enums' stream insertion for their text; the parts join with underscores and
    // end in "_wav".
    name << speaker << "_" << bass << "_" << phase << "_wav";
    return name.str();
}

std::vector<float> decodeEmbeddedWav (const char* data, int size)
{
    constexpr int headerSize = 44;
    constexpr double fullScale = 2147483648.0;

    std::vector<float> samples;

    // A size under 48 yields no samples, and a trailing run of fewer than four bytes is dropped.
    for (int offset = headerSize; offset + 4 <= size; offset += 4)
    {
        std::uint32_t bits = 0;

        // Reading byte 3 first puts the last byte in the top bits, so samples are read
        // little-endian; memcpy then takes the bits as a signed 32-bit value.
        for (int byte = 3; byte >= 0; --byte)
            bits = (bits << 8) | static_cast<unsigned char> (data[offset + byte]);

        std::int32_t value;
        std::memcpy (&value, &bits, sizeof value);
        samples.push_back (static_cast<float> (value / fullScale));
    }

    return samples;
}

std::vector<double> correctedOutput (const std::vector<float>& x, const std::vector<float>& h)
{
    auto y = directConvolution (x, h);

    for (auto& sample : y)
        sample *= outputGain;

    return y;
}

std::vector<float> resampledIr (const std::string& name, double rate)
{
    // Every resource is taken as recorded at this rate before resampling.
    constexpr double embeddedRate = 96000.0;

    int size = 0;
    const auto* data = EmbeddedResources::getResource (name.c_str(), size);
    const auto samples = decodeEmbeddedWav (data, size);

    juce::AudioBuffer<float> ir (1, static_cast<int> (samples.size()));
    std::copy (samples.begin(), samples.end(), ir.getWritePointer (0));
    return channelSamples (kestrix::resample_impulse_response (ir, embeddedRate, rate), 0);
}
} // namespace test_support
