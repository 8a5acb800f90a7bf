#include "util/Audio_format_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace
{
// The framework deletes its shutdown objects when it stops; a test runner has to do the same so
// that the shared manager does not outlive the statics it relies on.
class FrameworkShutdown : public ::testing::Environment
{
public:
    void TearDown() override { juce::DeletedAtShutdown::deleteAll(); }
};

const auto* const frameworkShutdown = ::testing::AddGlobalTestEnvironment (new FrameworkShutdown());

// Exactly what the framework registers as its basic formats on this platform.
juce::StringArray basicFormatNames()
{
    juce::AudioFormatManager reference;
    reference.registerBasicFormats();

    juce::StringArray names;
    for (auto* format : reference)
        names.add (format->getFormatName());
    return names;
}

juce::StringArray formatNamesOf (const juce::AudioFormatManager& manager)
{
    juce::StringArray names;
    for (auto* format : manager)
        names.add (format->getFormatName());
    return names;
}

// The framework's WAV writer stores 32-bit samples as floats, so the integer layout of the
// embedded impulse responses is written out by hand.
juce::MemoryBlock makeIntegerWav (const std::vector<std::int32_t>& samples, int sampleRate)
{
    constexpr int bytesPerSample = 4;
    const auto dataBytes = static_cast<int> (samples.size()) * bytesPerSample;

    juce::MemoryBlock data;
    juce::MemoryOutputStream out (data, false);
    out.write ("RIFF", 4);
    out.writeInt (36 + dataBytes);
    out.write ("WAVE", 4);
    out.write ("fmt ", 4);
    out.writeInt (16);
    out.writeShort (1); // integer PCM
    out.writeShort (1); // mono
    out.writeInt (sampleRate);
    out.writeInt (sampleRate * bytesPerSample);
    out.writeShort (bytesPerSample);
    out.writeShort (32);
    out.write ("data", 4);
    out.writeInt (dataBytes);
    for (auto sample : samples)
        out.writeInt (sample);
    out.flush();
    return data;
}
} // namespace

TEST (AudioFormatManager, InstanceIsSharedAndHasTheBasicFormatsWithWavAsDefault)
{
    auto* first = ux::Audio_format_manager::getInstance();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (ux::Audio_format_manager::getInstance(), first);

    EXPECT_EQ (formatNamesOf (*first), basicFormatNames());
    ASSERT_GT (first->getNumKnownFormats(), 0);
    EXPECT_NE (dynamic_cast<juce::WavAudioFormat*> (first->getKnownFormat (0)), nullptr);
    EXPECT_EQ (first->getDefaultFormat(), first->getKnownFormat (0));
}

TEST (AudioFormatManager, ConcurrentFirstCallsBuildOneInstance)
{
    constexpr int rounds = 20;
    constexpr int threadCount = 8;

    for (int round = 0; round < rounds; ++round)
    {
        // Start every round without an instance so that the threads race for its creation.
        delete ux::Audio_format_manager::getInstance();

        std::atomic<bool> go{ false };
        std::vector<ux::Audio_format_manager*> seen (threadCount, nullptr);
        std::vector<int> formatCounts (threadCount, -1);
        std::vector<std::thread> threads;

        for (int t = 0; t < threadCount; ++t)
        {
            threads.emplace_back (
                [&, t]
                {
                    while (! go.load())
                        std::this_thread::yield();

                    seen[static_cast<std::size_t> (t)] = ux::Audio_format_manager::getInstance();
                    formatCounts[static_cast<std::size_t> (t)] =
                        seen[static_cast<std::size_t> (t)]->getNumKnownFormats();
                });
        }

        go = true;
        for (auto& thread : threads)
            thread.join();

        const auto expectedCount = basicFormatNames().size();
        for (int t = 0; t < threadCount; ++t)
        {
            ASSERT_NE (seen[static_cast<std::size_t> (t)], nullptr) << "round " << round;
            EXPECT_EQ (seen[static_cast<std::size_t> (t)], seen[0]) << "round " << round;
            EXPECT_EQ (formatCounts[static_cast<std::size_t> (t)], expectedCount)
                << "round " << round;
        }
    }
}

TEST (AudioFormatManager, ReadsMono32BitIntegerWavAt96kHz)
{
    constexpr int length = 257;
    constexpr int fractionBits = 20;
    std::vector<std::int32_t> integers;
    std::vector<float> expected;
    juce::Random random (101);
    for (int i = 0; i < length; ++i)
    {
        // Multiples of 2^-20 of full scale, which a float holds exactly.
        const auto steps = random.nextInt ({ -(1 << fractionBits), 1 << fractionBits });
        integers.push_back (steps * (1 << (31 - fractionBits)));
        expected.push_back (std::ldexp (static_cast<float> (steps), -fractionBits));
    }

    const auto wavData = makeIntegerWav (integers, 96000);

    std::unique_ptr<juce::AudioFormatReader> reader (
        ux::Audio_format_manager::getInstance()->createReaderFor (
            std::make_unique<juce::MemoryInputStream> (wavData, false)));
    ASSERT_NE (reader, nullptr);

    EXPECT_EQ (reader->getFormatName(), juce::WavAudioFormat().getFormatName());
    EXPECT_EQ (reader->numChannels, 1u);
    EXPECT_EQ (reader->sampleRate, 96000.0);
    EXPECT_EQ (reader->bitsPerSample, 32u);
    EXPECT_FALSE (reader->usesFloatingPointData);
    ASSERT_EQ (reader->lengthInSamples, length);

    juce::AudioBuffer<float> loaded (1, length);
    ASSERT_TRUE (reader->read (&loaded, 0, length, 0, true, false));
    for (int i = 0; i < length; ++i)
        ASSERT_EQ (loaded.getSample (0, i), expected[static_cast<std::size_t> (i)])
            << "sample " << i;
}

TEST (AudioFormatManager, DataOfNoKnownFormatGivesNoReader)
{
    const juce::String notAudio ("this is not an audio file, only some text of a modest length");
    auto stream = std::make_unique<juce::MemoryInputStream> (notAudio.toRawUTF8(),
                                                             notAudio.getNumBytesAsUTF8(),
                                                             false);

    std::unique_ptr<juce::AudioFormatReader> reader (
        ux::Audio_format_manager::getInstance()->createReaderFor (std::move (stream)));
    EXPECT_EQ (reader, nullptr);
}

TEST (AudioFormatManager, ShutdownDeletesTheInstanceAndALaterCallBuildsAFreshOne)
{
    auto* old = ux::Audio_format_manager::getInstance();
    ASSERT_NE (old, nullptr);

    // Marks the old object, so that a survivor (or a stale pointer) would show an extra format.
    old->registerFormat (new juce::WavAudioFormat(), false);
    ASSERT_EQ (old->getNumKnownFormats(), basicFormatNames().size() + 1);

    juce::DeletedAtShutdown::deleteAll();

    auto* fresh = ux::Audio_format_manager::getInstance();
    ASSERT_NE (fresh, nullptr);
    EXPECT_EQ (formatNamesOf (*fresh), basicFormatNames());
    EXPECT_EQ (ux::Audio_format_manager::getInstance(), fresh);
}

TEST (AudioFormatManager, DeletingAnotherManagerKeepsTheSharedOne)
{
    auto* shared = ux::Audio_format_manager::getInstance();
    shared->registerFormat (new juce::WavAudioFormat(), false);
    const auto markedCount = shared->getNumKnownFormats();

    {
        ux::Audio_format_manager other;
        EXPECT_NE (&other, shared);
    }

    EXPECT_EQ (ux::Audio_format_manager::getInstance(), shared);
    EXPECT_EQ (shared->getNumKnownFormats(), markedCount);

    delete shared;
}
