// What hosts do to a plug-in that JUCE's forgiving hosting code and the project's other tests
// do not: odd rates and block sizes, surround layouts, broken input, state changes racing the
// audio thread, many instances and many load cycles. Everything runs through the built
// deliverables.
#include "ConvolutionReference.h"
#include "DeliverableTest.h"
#include "EmbeddedImpulseResponses.h"
#include "ProcessInCalls.h"
#include "StateBlockText.h"
#include "TestSignals.h"
#include "processor/ModelEnumerations.h"
#include "tools/phasewright-host/PluginHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

namespace
{
using host_test::Deliverable;
using host_test::vst2;
using host_test::vst3;
using test_support::blockOf;
using test_support::stateFor;

constexpr double tolerance = 1.0e-4;
constexpr double defaultRate = 48000.0;
constexpr int defaultBlock = 512;

std::vector<float> defaultIr (double rate)
{
    return test_support::resampledIr (test_support::irName (WRN, Natural_Bass, Full_Range), rate);
}

/** `samples` rounded up to whole blocks of the prepared size: a shorter last call is a case of
    its own (see the block-size test). */
size_t wholeBlocks (size_t samples, int blockSize = defaultBlock)
{
    const auto block = (size_t) blockSize;
    return (samples + block - 1) / block * block;
}

/** The longest partition the planner may give an impulse response of `irLength` samples in
    blocks of `blockSize`: it adds a partition of e blocks only after e blocks are covered, and
    stops once the response is, so e stays a power of two below the response's whole blocks.
    Which partitions it chooses depends on the costs it measures on the running machine. */
size_t longestPossiblePartition (size_t irLength, int blockSize = defaultBlock)
{
    const auto block = (size_t) blockSize;
    const auto lastStart = std::max<size_t> (irLength / block, 2) - 1;
    size_t blocks = 1;

    while (blocks * 2 <= lastStart)
        blocks *= 2;

    return blocks * block;
}

bool allFinite (const juce::AudioBuffer<float>& audio)
{
    for (int c = 0; c < audio.getNumChannels(); ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            if (! std::isfinite (audio.getSample (c, i)))
                return false;

    return true;
}

/** Runs `audio` through the instance in place, in calls of the sizes `callSizes` gives in
    turn (0 included), as a host that splits its blocks does. */
void processInCalls (juce::AudioPluginInstance& instance,
                     juce::AudioBuffer<float>& audio,
                     const std::vector<int>& callSizes)
{
    juce::MidiBuffer midi;
    audio = test_support::processInCalls (audio,
                                          callSizes,
                                          [&] (juce::AudioBuffer<float>& call)
                                          { instance.processBlock (call, midi); });
}

void prepare (juce::AudioPluginInstance& instance, int channels, double rate, int blockSize)
{
    instance.setPlayConfigDetails (channels, channels, rate, blockSize);
    instance.prepareToPlay (rate, blockSize);
}

class HostTorture : public host_test::DeliverableTest
{
protected:
    std::unique_ptr<juce::AudioPluginInstance> load (double rate = defaultRate,
                                                     int blockSize = defaultBlock)
    {
        return DeliverableTest::load (rate, blockSize);
    }
};

TEST_P (HostTorture, EveryRateFrom8To384kHzGivesTheReference)
{
    for (auto rate : { 8000.0,
                       11025.0,
                       16000.0,
                       22050.0,
                       32000.0,
                       44100.0,
                       48000.0,
                       88200.0,
                       96000.0,
                       176400.0,
                       192000.0,
                       352800.0,
                       384000.0 })
    {
        auto instance = load (rate);
        ASSERT_NE (instance, nullptr);
        const auto h = defaultIr (rate);
        const auto x =
            test_support::sparseTestSignal (wholeBlocks (h.size() + 4 * defaultBlock), 3);
        auto audio = test_support::onEveryChannel (x);
        host::processInBlocks (*instance, audio, rate, defaultBlock);

        EXPECT_TRUE (allFinite (audio)) << rate << " Hz";
        EXPECT_LT (test_support::relativeError (test_support::channelSamples (audio, 0),
                                                test_support::correctedOutput (x, h)),
                   tolerance)
            << rate << " Hz";
    }
}

/** A prepared block size and the sizes of the calls a host then makes. */
struct Call_pattern
{
    const char* name;
    int preparedSize;
    std::vector<int> callSizes;
};

TEST_P (HostTorture, BlockSizesFrom1To8192AndCallsOfZeroGiveTheReference)
{
    const std::vector<Call_pattern> patterns{
        { "1 sample", 1, { 1 } },
        { "2 samples", 2, { 2 } },
        { "3 samples", 3, { 3 } },
        { "64", 64, { 64 } },
        { "512", 512, { 512 } },
        { "8192", 8192, { 8192 } },
        { "512 with calls of 0 between", 512, { 512, 0, 512, 0, 0 } },
        { "512 split at loop points", 512, { 256, 256, 1, 511, 512, 100, 412 } },
        { "4096 called with 1 to 4096", 4096, { 1, 7, 64, 333, 4096, 1000, 2048 } },
        // Calls longer than the prepared size break the VST 3 contract, but hosts make them;
        // no sample may be lost or processed twice.
        { "512 called with 0, 1, 511, 512 and 513", 512, { 0, 1, 511, 512, 513 } },
        { "256 called with up to 32 times as much", 256, { 256, 1024, 8192, 1, 512 } },
    };

    const auto h = defaultIr (defaultRate);
    const auto x = test_support::sparseTestSignal (wholeBlocks (h.size() + 3 * 8192, 8192), 5);
    const auto expected = test_support::correctedOutput (x, h);

    for (const auto& pattern : patterns)
    {
        auto instance = load (defaultRate, pattern.preparedSize);
        ASSERT_NE (instance, nullptr);
        prepare (*instance, 2, defaultRate, pattern.preparedSize);
        auto audio = test_support::onEveryChannel (x);
        processInCalls (*instance, audio, pattern.callSizes);

        EXPECT_TRUE (allFinite (audio)) << pattern.name;

        for (int c = 0; c < 2; ++c)
            EXPECT_LT (
                test_support::relativeError (test_support::channelSamples (audio, c), expected),
                tolerance)
                << pattern.name << ", channel " << c;
    }
}

/** A surround layout, with a name for the test output. */
struct Layout_case
{
    const char* name;
    juce::AudioChannelSet set;
};

TEST (HostTortureVst3, EveryChannelOfMonoStereoAnd5_1And7_1IsCorrected)
{
    juce::ScopedJuceInitialiser_GUI juce;
    host::PluginHost pluginHost;
    const auto h = defaultIr (defaultRate);

    for (const auto& layout : { Layout_case{ "mono", juce::AudioChannelSet::mono() },
                                Layout_case{ "stereo", juce::AudioChannelSet::stereo() },
                                Layout_case{ "5.1", juce::AudioChannelSet::create5point1() },
                                Layout_case{ "7.1", juce::AudioChannelSet::create7point1() } })
    {
        juce::String error;
        auto instance = pluginHost.load (juce::File (vst3.path), defaultRate, defaultBlock, error);
        ASSERT_NE (instance, nullptr) << error;

        juce::AudioProcessor::BusesLayout buses;
        buses.inputBuses.add (layout.set);
        buses.outputBuses.add (layout.set);
        ASSERT_TRUE (instance->setBusesLayout (buses)) << layout.name;
        instance->prepareToPlay (defaultRate, defaultBlock);

        const auto channels = layout.set.size();
        const auto length = wholeBlocks (h.size() + 4 * defaultBlock);
        juce::AudioBuffer<float> audio (channels, (int) length);
        std::vector<std::vector<float>> inputs;

        for (int c = 0; c < channels; ++c)
        {
            inputs.push_back (test_support::sparseTestSignal (length, 100 + (unsigned) c));
            audio.copyFrom (c, 0, inputs.back().data(), (int) length);
        }

        processInCalls (*instance, audio, { defaultBlock });

        for (int c = 0; c < channels; ++c)
            EXPECT_LT (
                test_support::relativeError (test_support::channelSamples (audio, c),
                                             test_support::correctedOutput (inputs[(size_t) c], h)),
                tolerance)
                << layout.name << ", channel " << c;
    }
}

TEST_P (HostTorture, RecoversFromNanAndInfinityWithinOneImpulseResponse)
{
    const auto h = defaultIr (defaultRate);
    const auto bad = (size_t) 5 * defaultBlock + 17;

    for (auto poison : { std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity() })
    {
        auto instance = load();
        ASSERT_NE (instance, nullptr);
        prepare (*instance, 2, defaultRate, defaultBlock);

        auto x = test_support::randomSignal (wholeBlocks (bad + 3 * h.size()), 21, 0.5f);
        const auto clean = x;
        x[bad] = poison;
        auto audio = test_support::onEveryChannel (x);
        processInCalls (*instance, audio, { defaultBlock });

        // A transform spreads the bad sample over the whole output block of every partition it
        // meets, and the last partition may reach past the response by its own length. So the
        // output depends on clean input only once the response, twice the longest partition and
        // the block that held the bad sample have passed.
        const auto recovered =
            bad + h.size() + 2 * longestPossiblePartition (h.size()) + (size_t) defaultBlock;
        ASSERT_LT (recovered + (size_t) defaultBlock, x.size());
        const auto expected = test_support::correctedOutput (clean, h);

        for (int c = 0; c < 2; ++c)
        {
            const auto actual = test_support::channelSamples (audio, c);
            const std::vector<float> tail (actual.begin() + (long) recovered, actual.end());
            const std::vector<double> wanted (expected.begin() + (long) recovered, expected.end());
            EXPECT_TRUE (
                std::all_of (tail.begin(), tail.end(), [] (float v) { return std::isfinite (v); }))
                << poison << ", channel " << c;
            EXPECT_LT (test_support::relativeError (tail, wanted), tolerance)
                << poison << ", channel " << c;
        }
    }
}

TEST_P (HostTorture, ModelChangesFromAnotherThreadWhileProcessing)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    prepare (*instance, 2, defaultRate, defaultBlock);

    std::atomic<bool> stop{ false };
    std::atomic<bool> everFinite{ true };
    std::atomic<int> blocks{ 0 };

    std::thread audioThread (
        [&]
        {
            juce::AudioBuffer<float> block (2, defaultBlock);
            juce::MidiBuffer midi;
            auto x = test_support::randomSignal (defaultBlock, 31, 0.5f);

            while (! stop)
            {
                for (int c = 0; c < 2; ++c)
                    block.copyFrom (c, 0, x.data(), defaultBlock);

                instance->processBlock (block, midi);

                if (! allFinite (block))
                    everFinite = false;

                ++blocks;
            }
        });

    // The host's message thread changes the models every few milliseconds.
    const std::vector<std::string> states{ stateFor (CRN, Linear, Minimum_Phase),
                                           stateFor (HRN, Natural_Bass, Linear_500Hz),
                                           stateFor (FNC, Linear, Full_Range),
                                           stateFor (WRN, Natural_Bass, Minimum_Phase) };
    constexpr int changes = 60;
    constexpr int pauseMs = 4;

    for (int i = 0; i < changes; ++i)
    {
        host::setPluginState (*instance, blockOf (states[(size_t) i % states.size()]));
        std::this_thread::sleep_for (std::chrono::milliseconds (pauseMs));
    }

    stop = true;
    audioThread.join();

    EXPECT_TRUE (everFinite);
    EXPECT_GT (blocks.load(), 0);

    // The last change holds: after the old input has rung out, an impulse gives its response.
    const auto lastState = states[(changes - 1) % states.size()];
    EXPECT_EQ (host::getPluginState (*instance).toString().toStdString(), lastState);
    const auto h =
        test_support::resampledIr (test_support::irName (WRN, Natural_Bass, Minimum_Phase),
                                   defaultRate);
    const auto ringOut = (h.size() / defaultBlock + 4) * defaultBlock;
    juce::AudioBuffer<float> silence (2, (int) ringOut);
    silence.clear();
    processInCalls (*instance, silence, { defaultBlock });

    const auto x = test_support::sparseTestSignal (wholeBlocks (h.size() + 4 * defaultBlock), 41);
    auto audio = test_support::onEveryChannel (x);
    processInCalls (*instance, audio, { defaultBlock });
    EXPECT_LT (test_support::relativeError (test_support::channelSamples (audio, 0),
                                            test_support::correctedOutput (x, h)),
               tolerance);
}

TEST_P (HostTorture, SixteenInstancesPrepareAndProcessAtOnce)
{
    constexpr int instances = 16;
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> loaded;

    for (int i = 0; i < instances; ++i)
    {
        loaded.push_back (load());
        ASSERT_NE (loaded.back(), nullptr);
    }

    const auto h = defaultIr (defaultRate);
    const auto x = test_support::sparseTestSignal (wholeBlocks (h.size() + 4 * defaultBlock), 51);
    std::vector<juce::AudioBuffer<float>> outputs (instances);
    std::vector<std::thread> threads;

    std::atomic<int> finished{ 0 };

    // Each instance on its own thread, as hosts that prepare and render tracks in parallel do:
    // they meet in the shared cost store and FFT plans.
    for (int i = 0; i < instances; ++i)
        threads.emplace_back (
            [&, i]
            {
                prepare (*loaded[(size_t) i], 2, defaultRate, defaultBlock);
                outputs[(size_t) i] = test_support::onEveryChannel (x);
                processInCalls (*loaded[(size_t) i], outputs[(size_t) i], { defaultBlock });
                ++finished;
            });

    // JUCE's VST 3 hosting prepares under the message-manager lock, so the message thread
    // keeps running meanwhile, as a host's does.
    while (finished < instances)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

    for (auto& thread : threads)
        thread.join();

    const auto expected = test_support::correctedOutput (x, h);

    for (int i = 0; i < instances; ++i)
        EXPECT_LT (
            test_support::relativeError (test_support::channelSamples (outputs[(size_t) i], 1),
                                         expected),
            tolerance)
            << "instance " << i;
}

long residentKilobytes()
{
    std::ifstream status ("/proc/self/status");
    std::string line;

    while (std::getline (status, line))
        if (line.rfind ("VmRSS:", 0) == 0)
            return std::stol (line.substr (6));

    return -1;
}

TEST_P (HostTorture, TwoHundredLoadCyclesDoNotGrowTheMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer holds freed memory in quarantine, so the resident size grows by design;
    // its leak checker covers this build.
    GTEST_SKIP() << "LeakSanitizer checks the load cycles in this build";
#endif
    constexpr int warmUpCycles = 20;
    constexpr int cycles = 200;
    constexpr long allowedGrowthKilobytes = 4 * 1024;

    auto cycle = [this]
    {
        auto instance = load();
        ASSERT_NE (instance, nullptr);
        prepare (*instance, 2, defaultRate, defaultBlock);
        juce::AudioBuffer<float> block (2, defaultBlock);
        block.clear();
        juce::MidiBuffer midi;
        instance->processBlock (block, midi);
        instance->releaseResources();
    };

    for (int i = 0; i < warmUpCycles; ++i)
        cycle();

    const auto before = residentKilobytes();

    for (int i = warmUpCycles; i < cycles; ++i)
        cycle();

    const auto after = residentKilobytes();
    ASSERT_GT (before, 0);
    EXPECT_LT (after - before, allowedGrowthKilobytes)
        << "resident size " << before << " kB after " << warmUpCycles << " cycles, " << after
        << " kB after " << cycles;
}

INSTANTIATE_TEST_SUITE_P (Both, HostTorture, ::testing::Values (vst3, vst2), host_test::formatName);
} // namespace
