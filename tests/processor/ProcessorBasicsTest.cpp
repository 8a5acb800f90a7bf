/*
 * Checks the host-facing answers of PhasewrightAudioProcessor that need no preparation. These are
 * its name, MIDI and editor flags, zero latency, empty parameter list, single stereo bus pair and
 * one unchangeable program. It also checks the starting values of the atomic settings and which
 * bus layouts are accepted. A last test checks that the plug-in factory function builds this
 * processor type.
 */
#include "processor/PhasewrightAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
using Set = juce::AudioChannelSet;

class ProcessorBasics : public ::testing::Test
{
protected:
    // Declared before the processor, so the framework is initialised before the processor is built
    // and shut down only after it is destroyed.
    juce::ScopedJuceInitialiser_GUI juce;
    PhasewrightAudioProcessor processor;
};

TEST_F (ProcessorBasics, ReportsItsFixedAnswers)
{
    EXPECT_EQ (processor.getName(), "Zelk Phasewright");
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getLatencySamples(), 0);
    // No host parameters: the settings are the atomic fields checked in
    // StartsWithTheDefaultSettings.
    EXPECT_TRUE (processor.getParameters().isEmpty());
}

TEST_F (ProcessorBasics, HasOneStereoInputAndOneStereoOutputBus)
{
    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (processor.getMainBusNumOutputChannels(), 2);
}

TEST_F (ProcessorBasics, HasOneProgramThatCannotChange)
{
    EXPECT_EQ (processor.getNumPrograms(), 1);

    for (auto index : { 0, 5, -1 })
    {
        // Only index 0 has a name; 5 and -1 give an empty text. Selecting or renaming any index
        // changes neither the current program nor the name of program 0.
        EXPECT_EQ (processor.getProgramName (index), index == 0 ? "Default" : "");
        processor.setCurrentProgram (index);
        processor.changeProgramName (index, "renamed");
        EXPECT_EQ (processor.getCurrentProgram(), 0);
    }

    EXPECT_EQ (processor.getProgramName (0), "Default");
}

TEST_F (ProcessorBasics, StartsWithTheDefaultSettings)
{
    EXPECT_FALSE (processor.hardBypass.load());
    EXPECT_TRUE (processor.processingEnabled.load());
    EXPECT_EQ (processor.speakerModel.load(), WRN);
    EXPECT_EQ (processor.bassModel.load(), Natural_Bass);
    EXPECT_EQ (processor.phaseModel.load(), Full_Range);
}

struct LayoutCase
{
    const char* name;
    Set input;
    Set output;
    bool accepted;
};

TEST_F (ProcessorBasics, AcceptsAnyLayoutWhoseInputMatchesItsOutput)
{
    // Equal sets are accepted at any width, 5.1 included. Unequal sets, even 5.0 into 5.1, are
    // refused, and so is a disabled pair.
    const LayoutCase cases[] = {
        { "mono/mono", Set::mono(), Set::mono(), true },
        { "stereo/stereo", Set::stereo(), Set::stereo(), true },
        { "5.1/5.1", Set::create5point1(), Set::create5point1(), true },
        { "stereo/mono", Set::stereo(), Set::mono(), false },
        { "5.0/5.1", Set::create5point0(), Set::create5point1(), false },
        { "disabled/disabled", Set::disabled(), Set::disabled(), false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.accepted) << c.name;
    }
}

TEST (PluginFilter, CreatesAPhasewrightProcessor)
{
    juce::ScopedJuceInitialiser_GUI juce;
    // The factory returns a raw pointer; the unique_ptr owns and deletes it.
    std::unique_ptr<juce::AudioProcessor> created (createPluginFilter());
    EXPECT_NE (dynamic_cast<PhasewrightAudioProcessor*> (created.get()), nullptr);
}
} // namespace
