// What the processor answers the framework's wrappers: layouts per plug-in format, the program's
// name, the tail, and the floating-point mode of the audio callback.

#include "ProcessorFixture.h"

#include <cmath>
#include <xmmintrin.h>

namespace
{
using namespace processor_test;
using test_support::StreamCapture;
using Set = juce::AudioChannelSet;

/** A processor as the framework's wrapper of one plug-in format creates it. */
std::unique_ptr<PhasewrightAudioProcessor> createFor (juce::AudioProcessor::WrapperType type)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    auto processor = std::make_unique<PhasewrightAudioProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

struct FormatLayouts
{
    const char* name;
    juce::AudioProcessor::WrapperType wrapper;
    bool acceptsSurround;
    int largestChannelCount;
};

class LayoutsPerFormat : public ::testing::TestWithParam<FormatLayouts>
{
protected:
    juce::ScopedJuceInitialiser_GUI juce;
};

// A VST 2.4 host that never negotiates a speaker arrangement wires the plug-in with the channel
// counts that the wrapper announces: the largest the processor accepts.
TEST_P (LayoutsPerFormat, AcceptMatchingLayoutsWithinWhatTheFormatsHostsWire)
{
    const auto& format = GetParam();
    const auto processor = createFor (format.wrapper);

    struct Case
    {
        const char* name;
        Set input;
        Set output;
        bool accepted;
    };

    for (const auto& c :
         { Case{ "mono/mono", Set::mono(), Set::mono(), true },
           Case{ "stereo/stereo", Set::stereo(), Set::stereo(), true },
           Case{ "5.1/5.1", Set::create5point1(), Set::create5point1(), format.acceptsSurround },
           Case{ "7.1/7.1", Set::create7point1(), Set::create7point1(), format.acceptsSurround },
           Case{ "stereo/mono", Set::stereo(), Set::mono(), false },
           Case{ "disabled/disabled", Set::disabled(), Set::disabled(), false } })
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (processor->checkBusesLayoutSupported (layout), c.accepted) << c.name;
    }

    constexpr int vst2ChannelLimit = 64;
    EXPECT_EQ (processor->getBus (true, 0)->getMaxSupportedChannels (vst2ChannelLimit),
               format.largestChannelCount);
    EXPECT_EQ (processor->getBus (false, 0)->getMaxSupportedChannels (vst2ChannelLimit),
               format.largestChannelCount);
}

INSTANTIATE_TEST_SUITE_P (
    Formats,
    LayoutsPerFormat,
    ::testing::Values (FormatLayouts{ "Vst2", juce::AudioProcessor::wrapperType_VST, false, 2 },
                       FormatLayouts{ "Vst3", juce::AudioProcessor::wrapperType_VST3, true, 64 },
                       FormatLayouts{
                           "Undefined", juce::AudioProcessor::wrapperType_Undefined, true, 64 }),
    [] (const auto& testParam) { return std::string (testParam.param.name); });

using HostAnswers = PreparedProcessor;

TEST_F (HostAnswers, TheOneProgramIsNamedDefault)
{
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getProgramName (0), "Default");
}

TEST_F (HostAnswers, TheTailIsTheLoadedIrAtTheCurrentRate)
{
    StreamCapture log (std::clog);
    StreamCapture out (std::cout);

    for (auto rate : { 44100.0, 96000.0 })
    {
        for (auto phase : { Full_Range, Minimum_Phase })
        {
            processor.phaseModel = phase;
            prepare (rate, 512);
            const auto h = resampledIr (irName (WRN, Natural_Bass, phase), rate);
            EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), (double) h.size() / rate)
                << rate << " Hz, " << phase;
        }
    }

    processor.releaseResources();
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
}

// The framework's VST 2.4 wrapper asks before any preparation, and marks a plug-in without a
// tail as one that hosts may stop calling when its input falls silent.
TEST_F (HostAnswers, BeforeThePreparationTheTailIsThatOfTheChosenIr)
{
    constexpr double embeddedRate = 96000.0;

    for (auto speaker : { WRN, CRN })
    {
        processor.speakerModel = speaker;
        const auto h = resampledIr (irName (speaker, Natural_Bass, Full_Range), embeddedRate);
        EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), (double) h.size() / embeddedRate);
    }

    processor.speakerModel = -1;
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
}

TEST_F (HostAnswers, TheTailIsZeroWhileNoIrIsLoaded)
{
    StreamCapture log (std::clog);
    StreamCapture out (std::cout);
    StreamCapture err (std::cerr);
    prepare (48000.0, 512);
    ASSERT_GT (processor.getTailLengthSeconds(), 0.0);

    processor.speakerModel = -1;
    prepare (48000.0, 512);
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);

    processor.speakerModel = WRN;
    prepare (48000.0, 0);
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
}

bool isSubnormal (float x) { return std::fpclassify (x) == FP_SUBNORMAL; }

TEST_F (HostAnswers, DenormalInputGivesNoDenormalOutputAndTheCallersModeStays)
{
    StreamCapture log (std::clog);
    StreamCapture out (std::cout);
    prepare (48000.0, 512);

    // The caller's mode, as a host that never set flush-to-zero leaves it.
    const auto callersMode = _mm_getcsr();
    ASSERT_FALSE (juce::FloatVectorOperations::areDenormalsDisabled());

    // Far below the smallest normal float: every product with it is subnormal unless the
    // arithmetic treats it as zero.
    constexpr float denormal = 1.0e-39f;
    ASSERT_TRUE (isSubnormal (denormal));
    const std::vector<float> input (4096, denormal);

    for (const auto enabled : { true, false })
    {
        processor.processingEnabled = enabled;
        const auto output = run (input, 512);

        for (int c = 0; c < output.getNumChannels(); ++c)
            for (int i = 0; i < output.getNumSamples(); ++i)
                ASSERT_FALSE (isSubnormal (output.getSample (c, i)))
                    << (enabled ? "processed" : "unprocessed") << " channel " << c << " sample "
                    << i;
    }

    EXPECT_EQ (_mm_getcsr(), callersMode);
}
} // namespace
