#include "EmbeddedImpulseResponses.h"

#include "ConvolutionReference.h"

#include "engine/Impulse_response_resampler.h"
#include "processor/EmbeddedResources.h"

#include <algorithm>
#include <sstream>

namespace test_support
{
std::string irName (SpeakerModel speaker, BassModel bass, PhaseModel phase)
{
    std::ostringstream name;
    name << speaker << "_" << bass << "_" << phase << "_wav";
    return name.str();
}

std::vector<float> resampledIr (const std::string& name, double rate)
{
    constexpr double embeddedRate = 96000.0;

    int size = 0;
    const auto* data = EmbeddedResources::getResource (name.c_str(), size);
    const auto samples = decodeEmbeddedWav (data, size);

    juce::AudioBuffer<float> ir (1, static_cast<int> (samples.size()));
    std::copy (samples.begin(), samples.end(), ir.getWritePointer (0));
    return channelSamples (kestrix::resample_impulse_response (ir, embeddedRate, rate), 0);
}
} // namespace test_support
