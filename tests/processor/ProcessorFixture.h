#pragma once

#include "ConvolutionReference.h"
#include "EmbeddedImpulseResponses.h"
#include "ProcessInCalls.h"
#include "StreamCapture.h"
#include "TestSignals.h"
#include "processor/EmbeddedResources.h"
#include "processor/PhasewrightAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace processor_test
{
using test_support::irName;
using test_support::outputGain;
using test_support::resampledIr;

/** The length in samples at `rate` of the tail the processor reports to hosts: the length of the
    impulse response it convolves with, 0 without one. */
inline std::size_t tailInSamples (const juce::AudioProcessor& processor, double rate)
{
    return static_cast<std::size_t> (std::lround (processor.getTailLengthSeconds() * rate));
}

/** Prepares a processor as a host does: rate and block size first, then prepareToPlay. */
inline void prepareLikeAHost (juce::AudioProcessor& processor, double rate, int blockSize)
{
    processor.setRateAndBufferSizeDetails (rate, blockSize);
    processor.prepareToPlay (rate, blockSize);
}

/** A stereo processor prepared like a host prepares it. */
class PreparedProcessor : public ::testing::Test
{
protected:
    void prepare (double rate, int blockSize) { prepareLikeAHost (processor, rate, blockSize); }

    /** Runs `input` (one signal on every channel) through in blocks of `blockSize`. */
    juce::AudioBuffer<float> run (const std::vector<float>& input, int blockSize, int channels = 2)
    {
        return test_support::processInCalls (test_support::onEveryChannel (input, channels),
                                             { blockSize },
                                             [this] (juce::AudioBuffer<float>& block)
                                             { processor.processBlock (block, midi); });
    }

    juce::ScopedJuceInitialiser_GUI juce;
    PhasewrightAudioProcessor processor;
    juce::MidiBuffer midi;
};
} // namespace processor_test
