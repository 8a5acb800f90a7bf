// Questions that hosts and plug-in validators ask the built deliverables once they are prepared.

#include "DeliverableTest.h"
#include "EmbeddedImpulseResponses.h"
#include "tools/phasewright-host/PluginHost.h"

#include <gtest/gtest.h>

namespace
{
using host_test::Deliverable;
using host_test::vst2;
using host_test::vst3;

class HostQueries : public host_test::DeliverableTest
{
protected:
    std::unique_ptr<juce::AudioPluginInstance> loadPrepared (double rate)
    {
        constexpr int blockSize = 512;
        return DeliverableTest::loadPrepared (rate, blockSize);
    }
};

// Steinberg's validator reads the VST 3 program list through the unit information; JUCE's
// hosting shows a VST 3 program list only when it has more than one program.
TEST_P (HostQueries, TheOneProgramHasAName)
{
    auto instance = loadPrepared (48000.0);
    ASSERT_NE (instance, nullptr);

    if (juce::String (GetParam().format) == vst3.format)
    {
        EXPECT_EQ (host::vst3ProgramListNames (*instance), juce::StringArray ({ "Default" }));
        return;
    }

    ASSERT_EQ (instance->getNumPrograms(), 1);
    EXPECT_EQ (instance->getProgramName (0), "Default");
    EXPECT_EQ (instance->getCurrentProgram(), 0);
}

// A host that stops processing when the input ends, or renders a frozen track, keeps the
// output running for the reported tail: the whole impulse response.
TEST_P (HostQueries, TheTailIsTheImpulseResponseAtTheHostsRate)
{
    for (auto rate : { 44100.0, 96000.0 })
    {
        auto instance = loadPrepared (rate);
        ASSERT_NE (instance, nullptr);
        const auto irLength =
            test_support::resampledIr (test_support::irName (WRN, Natural_Bass, Full_Range), rate)
                .size();

        // VST 2.4 and VST 3 both report the tail in whole samples.
        EXPECT_NEAR (instance->getTailLengthSeconds() * rate, (double) irLength, 0.5) << rate;
    }
}

INSTANTIATE_TEST_SUITE_P (Both, HostQueries, ::testing::Values (vst3, vst2), host_test::formatName);
} // namespace
