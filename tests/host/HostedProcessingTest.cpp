/*
 * Checks the built VST 3 and VST 2.4 deliverables, loaded through the project's plug-in host,
 * against a reference convolution: every model combination at three rates, the state surviving a
 * save and reload through the host's project data, and the bypass. The parameterized tests run
 * once per format through the instantiation. The bypass test loads the VST 3 alone and compares
 * it, sample for sample, with an unbypassed twin fed the same noise.
 */
#include "ConvolutionReference.h"
#include "DeliverableTest.h"
#include "EmbeddedImpulseResponses.h"
#include "StateBlockText.h"
#include "TestSignals.h"
#include "processor/ModelEnumerations.h"
#include "tools/phasewright-host/PluginHost.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace
{
using host_test::Deliverable;
using host_test::vst2;
using host_test::vst3;
using test_support::blockOf;
using test_support::irName;
using test_support::resampledIr;
using test_support::stateFor;

constexpr int blockSize = 512;
constexpr double tolerance = 1.0e-4;

class HostedDeliverable : public host_test::DeliverableTest
{
protected:
    std::unique_ptr<juce::AudioPluginInstance> load (double rate)
    {
        return DeliverableTest::load (rate, blockSize);
    }
};

// Four speakers, two bass models and three phase models give 24 combinations per rate, 72 per
// format, all on one instance per rate.
TEST_P (HostedDeliverable, CorrectsEveryModelCombinationAtEveryRate)
{
    for (auto rate : { 44100.0, 48000.0, 96000.0 })
    {
        auto instance = load (rate);
        ASSERT_NE (instance, nullptr);

        for (auto speaker : { WRN, FNC, HRN, CRN })
            for (auto bass : { Natural_Bass, Linear })
                for (auto phase : { Full_Range, Linear_500Hz, Minimum_Phase })
                {
                    const auto name = irName (speaker, bass, phase);
                    host::setPluginState (*instance, blockOf (stateFor (speaker, bass, phase)));

                    const auto h = resampledIr (name, rate);
                    // The signal covers the response plus at least 2048 samples in whole blocks: a
                    // 10000-sample response gives (10000 + 2048) / 512 + 1 = 24 blocks, 12288
                    // samples.
                    const auto blocks = (h.size() + 2048) / blockSize + 1;
                    const auto x = test_support::sparseTestSignal (blocks * blockSize, 11);
                    auto audio = test_support::onEveryChannel (x);
                    host::processInBlocks (*instance, audio, rate, blockSize);

                    const auto expected = test_support::correctedOutput (x, h);

                    // ASSERT rather than EXPECT stops the test at the first failing combination
                    // instead of reporting dozens more.
                    for (int c = 0; c < 2; ++c)
                        ASSERT_LT (
                            test_support::relativeError (test_support::channelSamples (audio, c),
                                                         expected),
                            tolerance)
                            << name << " at " << rate << " Hz, channel " << c;
                }
    }
}

TEST_P (HostedDeliverable, KeepsItsStateThroughTheHostsProject)
{
    const auto state = stateFor (CRN, Linear, Minimum_Phase);
    auto first = load (48000.0);
    ASSERT_NE (first, nullptr);

    host::setPluginState (*first, blockOf (state));
    EXPECT_EQ (host::getPluginState (*first).toString().toStdString(), state);

    // What the host saves in its project, handed to a fresh instance.
    juce::MemoryBlock project;
    // The host's opaque state bytes, not the state text, carry the model to the second instance.
    first->getStateInformation (project);
    auto second = load (48000.0);
    ASSERT_NE (second, nullptr);
    second->setStateInformation (project.getData(), (int) project.getSize());

    EXPECT_EQ (host::getPluginState (*second).toString().toStdString(), state);
}

INSTANTIATE_TEST_SUITE_P (Both,
                          HostedDeliverable,
                          ::testing::Values (vst3, vst2),
                          host_test::formatName);

TEST (HostBypass, PassesAudioUnchangedAndFreezesTheState)
{
    juce::ScopedJuceInitialiser_GUI juce;
    host::PluginHost pluginHost;
    juce::String error;
    const juce::File vst3File (vst3.path);
    auto bypassed = pluginHost.load (vst3File, 48000.0, blockSize, error);
    // The twin is never bypassed, so it shows what the bypassed instance would output had it kept
    // correcting throughout.
    auto twin = pluginHost.load (vst3File, 48000.0, blockSize, error);
    ASSERT_NE (bypassed, nullptr) << error;
    ASSERT_NE (twin, nullptr) << error;

    for (auto* instance : { bypassed.get(), twin.get() })
    {
        instance->setPlayConfigDetails (2, 2, 48000.0, blockSize);
        instance->prepareToPlay (48000.0, blockSize);
    }

    // A fixed seed makes the noise repeatable; each noiseBlock call draws new samples from the
    // shared generator.
    std::mt19937 generator (5);
    std::uniform_real_distribution<float> amplitude (-0.5f, 0.5f);
    auto noiseBlock = [&]
    {
        std::vector<float> x (blockSize);

        for (auto& sample : x)
            sample = amplitude (generator);

        return test_support::onEveryChannel (x);
    };

    juce::MidiBuffer midi;
    auto* bypass = bypassed->getBypassParameter();
    ASSERT_NE (bypass, nullptr);

    // Both instances receive identical blocks, so their internal histories match before the bypass
    // starts.
    for (int i = 0; i < 30; ++i)
    {
        auto a = noiseBlock();
        auto b = a;
        bypassed->processBlock (a, midi);
        twin->processBlock (b, midi);
    }

    // A normalised value of 1 turns the bypass on.
    bypass->setValueNotifyingHost (1.0f);

    for (int i = 0; i < 10; ++i)
    {
        const auto input = noiseBlock();
        auto block = input;
        bypassed->processBlock (block, midi);

        // Exact equality, not a tolerance: a bypassed block must come out bit for bit as it went
        // in.
        for (int c = 0; c < 2; ++c)
            ASSERT_EQ (test_support::channelSamples (block, c),
                       test_support::channelSamples (input, c));
    }

    // The blocks the bypass passed on never reached the engine or the delay lines: once the
    // bypass ends, the output continues as if they had never been played.
    bypass->setValueNotifyingHost (0.0f);

    // The twin never saw the ten bypassed blocks, so equal output here shows the bypassed instance
    // kept none of them.
    for (int i = 0; i < 30; ++i)
    {
        auto a = noiseBlock();
        auto b = a;
        bypassed->processBlock (a, midi);
        twin->processBlock (b, midi);

        for (int c = 0; c < 2; ++c)
            ASSERT_EQ (test_support::channelSamples (a, c), test_support::channelSamples (b, c));
    }
}
} // namespace
