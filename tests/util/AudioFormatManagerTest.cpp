/*
 * Tests the shared audio format manager returned by ux::Audio_format_manager::getInstance. They
 * check that every caller gets one object, that it holds the framework's basic formats with WAV
 * first and as default, and that concurrent first calls build only one instance. They also check
 * that deleting the instance, directly or through DeletedAtShutdown::deleteAll, lets a later call
 * build a fresh one. The expected format list is always read from a plain
 * juce::AudioFormatManager, so the tests follow whatever the platform registers rather than a
 * fixed list.
 */
#include "util/Audio_format_manager.h"

#include <gtest/gtest.h>

#include <atomic>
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

// Calling this during static initialisation puts the environment in place before any test runs;
// gtest owns the pointer, and the variable exists only to force the call.
const auto* const frameworkShutdown = ::testing::AddGlobalTestEnvironment (new FrameworkShutdown());

// Exactly what the framework registers as its basic formats on this platform.
juce::StringArray basicFormatNames()
{
    // A throwaway manager is built on every call, so the expected list never depends on the shared
    // instance's current state.
    juce::AudioFormatManager reference;
    reference.registerBasicFormats();

    juce::StringArray names;
    for (auto* format : reference)
        names.add (format->getFormatName());
    return names;
}

// Names are collected in iteration order, so comparing with basicFormatNames checks the order as
// well as the content.
juce::StringArray formatNamesOf (const juce::AudioFormatManager& manager)
{
    juce::StringArray names;
    for (auto* format : manager)
        names.add (format->getFormatName());
    return names;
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

        // Every thread spins on this flag, so their first getInstance calls start close together
        // instead of being staggered by thread start-up.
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

                    // Each thread writes only its own slot, so the vectors need no lock; the joins
                    // below make the writes visible to the checks.
                    seen[static_cast<std::size_t> (t)] = ux::Audio_format_manager::getInstance();
                    // Reading the count inside the racing thread shows whether any caller could
                    // see the instance before all basic formats were registered; -1 would mean the
                    // thread never ran.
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

TEST (AudioFormatManager, ShutdownDeletesTheInstanceAndALaterCallBuildsAFreshOne)
{
    auto* old = ux::Audio_format_manager::getInstance();
    ASSERT_NE (old, nullptr);

    // Marks the old object, so that a survivor (or a stale pointer) would show an extra format.
    old->registerFormat (new juce::WavAudioFormat(), false);
    // WAV is registered a second time, not as default, so the count rises by exactly one and marks
    // this object.
    ASSERT_EQ (old->getNumKnownFormats(), basicFormatNames().size() + 1);

    juce::DeletedAtShutdown::deleteAll();

    auto* fresh = ux::Audio_format_manager::getInstance();
    ASSERT_NE (fresh, nullptr);
    // Holding exactly the basic formats shows that fresh is not the marked object that deleteAll
    // was expected to remove.
    EXPECT_EQ (formatNamesOf (*fresh), basicFormatNames());
    EXPECT_EQ (ux::Audio_format_manager::getInstance(), fresh);
}

TEST (AudioFormatManager, DeletingAnotherManagerKeepsTheSharedOne)
{
    auto* shared = ux::Audio_format_manager::getInstance();
    shared->registerFormat (new juce::WavAudioFormat(), false);
    const auto markedCount = shared->getNumKnownFormats();

    {
        // A manager built directly must be a separate object, and destroying it must leave the
        // shared instance in place with its extra format.
        ux::Audio_format_manager other;
        EXPECT_NE (&other, shared);
    }

    EXPECT_EQ (ux::Audio_format_manager::getInstance(), shared);
    EXPECT_EQ (shared->getNumKnownFormats(), markedCount);

    // Deleting the marked instance means later tests get a freshly built one from getInstance.
    delete shared;
}
