#pragma once

#include "ConvolutionReference.h"
#include "StreamCapture.h"
#include "processor/EmbeddedResources.h"
#include "processor/PhasewrightAudioProcessor.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace processor_test
{
constexpr float outputGain = 0.3548134f;

inline std::string irName (SpeakerModel speaker, BassModel bass, PhaseModel phase)
{
    std::ostringstream name;
    name << speaker << "_" << bass << "_" << phase << "_wav";
    return name.str();
}

/** The embedded impulse response decoded from its bytes and resampled to `rate`. */
inline std::vector<float> resampledIr (const std::string& name, double rate)
{
    int size = 0;
    const auto* data = EmbeddedResources::getResource (name.c_str(), size);
    const auto samples = test_support::decodeEmbeddedWav (data, size);

    juce::AudioBuffer<float> ir (1, static_cast<int> (samples.size()));
    std::copy (samples.begin(), samples.end(), ir.getWritePointer (0));
    return test_support::channelSamples (kestrix::resample_impulse_response (ir, 96000.0, rate), 0);
}

/** A stereo processor prepared like a host prepares it. */
class PreparedProcessor : public ::testing::Test
{
protected:
    void prepare (double rate, int blockSize)
    {
        processor.setRateAndBufferSizeDetails (rate, blockSize);
        processor.prepareToPlay (rate, blockSize);
    }

    /** Runs `input` (one signal on every channel) through in blocks of `blockSize`. */
    juce::AudioBuffer<float> run (const std::vector<float>& input, int blockSize, int channels = 2)
    {
        const auto length = static_cast<int> (input.size());
        juce::AudioBuffer<float> output (channels, length);

        for (int start = 0; start < length; start += blockSize)
        {
            const auto n = std::min (blockSize, length - start);
            juce::AudioBuffer<float> block (channels, n);

            for (int c = 0; c < channels; ++c)
                block.copyFrom (c, 0, input.data() + start, n);

            processor.processBlock (block, midi);

            for (int c = 0; c < channels; ++c)
                output.copyFrom (c, start, block, c, 0, n);
        }

        return output;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    PhasewrightAudioProcessor processor;
    juce::MidiBuffer midi;
};
} // namespace processor_test
