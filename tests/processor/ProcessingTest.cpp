#include "AllocationCounter.h"
#include "ProcessorFixture.h"
#include "ProcessorInspector.h"

namespace
{
using namespace processor_test;
using test_support::StreamCapture;

// Rounding in single-precision transforms of some ten thousand taps stays far below this; a
// misplaced or missing partition shows up at the size of the signal itself.
constexpr double singlePrecisionTolerance = 1.0e-4;

constexpr float noiseAmplitude = 0.5f;

void expectUnchanged (const juce::AudioBuffer<float>& output, const std::vector<float>& input)
{
    for (int c = 0; c < output.getNumChannels(); ++c)
        EXPECT_EQ (test_support::channelSamples (output, c), input) << "channel " << c;
}

using Processing = PreparedProcessor;

TEST_F (Processing, PassesBlocksUnchangedBeforePreparationAndAfterRelease)
{
    const auto input = test_support::randomSignal (2048, 1, noiseAmplitude);
    expectUnchanged (run (input, 512), input);

    prepare (48000.0, 512);
    processor.releaseResources();
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    expectUnchanged (run (input, 512), input);
}

TEST_F (Processing, ClearsOutputChannelsThatHaveNoInput)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::mono());
    ASSERT_TRUE (processor.setBusesLayout (layout));

    // A host may hand over more channels than the bus has; the ones beyond the inputs are
    // cleared even while nothing is prepared.
    juce::AudioBuffer<float> block (1, 64);
    block.clear();
    block.setSample (0, 3, 1.0f);
    processor.processBlock (block, midi);
    EXPECT_EQ (block.getSample (0, 3), 1.0f);
}

// The plug-in itself refuses layouts with more outputs than inputs, but the framework's wrappers
// still hand it every output channel; this one takes mono in and stereo out to show what happens
// to the output channel that no input feeds.
class MonoInStereoOutProcessor : public PhasewrightAudioProcessor
{
public:
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override
    {
        return layouts.getMainInputChannelSet() == juce::AudioChannelSet::mono()
               && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
    }
};

TEST (OutputChannelsWithoutInput, AreClearedWhetherPreparedBypassedOrNot)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::MidiBuffer midi;

    struct Case
    {
        const char* name;
        bool prepared;
        bool hardBypass;
    };

    for (const auto& c : { Case{ "unprepared", false, false },
                           Case{ "hard bypass", true, true },
                           Case{ "processing", true, false } })
    {
        MonoInStereoOutProcessor processor;
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::mono());
        layout.outputBuses.add (juce::AudioChannelSet::stereo());
        ASSERT_TRUE (processor.setBusesLayout (layout));

        if (c.prepared)
            prepareLikeAHost (processor, 48000.0, 256);

        processor.hardBypass = c.hardBypass;
        const auto input = test_support::randomSignal (256, 8, noiseAmplitude);
        auto block = test_support::onEveryChannel (input);
        processor.processBlock (block, midi);

        // The output channel without input holds only silence, scaled or not.
        EXPECT_EQ (test_support::channelSamples (block, 1), std::vector<float> (256, 0.0f))
            << c.name;

        if (! c.prepared || c.hardBypass)
        {
            EXPECT_EQ (test_support::channelSamples (block, 0), input) << c.name;
        }
    }
}

struct ConvolutionCase
{
    double rate;
    int blockSize;
};

class ProcessedOutput : public Processing, public ::testing::WithParamInterface<ConvolutionCase>
{
};

TEST_P (ProcessedOutput, IsTheGainTimesTheConvolutionWithTheResampledIr)
{
    const auto [rate, blockSize] = GetParam();
    prepare (rate, blockSize);

    const auto h = resampledIr ("WRN_Natural_Bass_Full_Range_wav", rate);
    ASSERT_EQ (tailInSamples (processor, rate), h.size());

    // Whole blocks that run a few thousand samples past the impulse response, so its tail is in.
    const auto blocks = (h.size() + 4000) / (std::size_t) blockSize + 1;
    const auto input = test_support::sparseTestSignal (blocks * (std::size_t) blockSize, 7);
    const auto output = run (input, blockSize);
    const auto expected = test_support::correctedOutput (input, h);

    for (int c = 0; c < 2; ++c)
        EXPECT_LT (test_support::relativeError (test_support::channelSamples (output, c), expected),
                   singlePrecisionTolerance)
            << "channel " << c;
}

INSTANTIATE_TEST_SUITE_P (RatesAndBlockSizes,
                          ProcessedOutput,
                          ::testing::Values (ConvolutionCase{ 44100.0, 64 },
                                             ConvolutionCase{ 44100.0, 333 },
                                             ConvolutionCase{ 48000.0, 512 },
                                             ConvolutionCase{ 48000.0, 333 },
                                             ConvolutionCase{ 96000.0, 64 },
                                             ConvolutionCase{ 96000.0, 512 }));

TEST_F (Processing, WithProcessingOffGivesTheInputDelayedByHalfTheIrLength)
{
    prepare (48000.0, 256);
    processor.processingEnabled = false;

    // The first block cross-fades to the dry path; from the second on the output is all dry.
    const auto input = test_support::randomSignal (20000, 2, noiseAmplitude);
    const auto output = run (input, 256);
    const auto delay = tailInSamples (processor, 48000.0) / 2;
    ASSERT_EQ (delay, 6000u);

    for (std::size_t t = 256; t < input.size(); ++t)
    {
        const auto expected = t >= delay ? input[t - delay] * outputGain : 0.0f;
        ASSERT_FLOAT_EQ (output.getSample (0, (int) t), expected) << t;
        ASSERT_FLOAT_EQ (output.getSample (1, (int) t), expected) << t;
    }
}

TEST_F (Processing, SwitchingProcessingCrossFadesOneBlockWithinEachChannel)
{
    constexpr int blockSize = 128;
    prepare (48000.0, blockSize);

    // Two channels with different content show that each fade stays in its own channel.
    juce::AudioBuffer<float> block (2, blockSize);
    auto feed = [&] (unsigned seed)
    {
        for (int c = 0; c < 2; ++c)
        {
            const auto x =
                test_support::randomSignal (blockSize, seed + (unsigned) c, noiseAmplitude);
            block.copyFrom (c, 0, x.data(), blockSize);
        }
    };

    for (unsigned i = 0; i < 40; ++i)
    {
        feed (10 + 2 * i);
        processor.processBlock (block, midi);
    }

    // A twin processor, fed the same blocks but never switched, gives the wet and the dry
    // signal of the switching block.
    PhasewrightAudioProcessor wetTwin, dryTwin;
    dryTwin.processingEnabled = false;

    for (auto* twin : { &wetTwin, &dryTwin })
        prepareLikeAHost (*twin, 48000.0, blockSize);

    juce::AudioBuffer<float> wet (2, blockSize), dry (2, blockSize);

    for (unsigned i = 0; i <= 40; ++i)
    {
        feed (10 + 2 * i);
        wet.makeCopyOf (block);
        dry.makeCopyOf (block);
        wetTwin.processBlock (wet, midi);
        dryTwin.processBlock (dry, midi);
    }

    feed (10 + 2 * 40);
    processor.processingEnabled = false;
    processor.processBlock (block, midi);

    const float step = 1.0f / blockSize;

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
        {
            const float fadeIn = i * step;
            const float expected =
                (1.0f - fadeIn) * wet.getSample (c, i) + fadeIn * dry.getSample (c, i);
            EXPECT_NEAR (block.getSample (c, i), expected, 1.0e-6f) << c << ", " << i;
        }
}

TEST_F (Processing, SwitchingOffAndOnBetweenBlocksGivesNoFade)
{
    prepare (48000.0, 256);
    PhasewrightAudioProcessor twin;
    prepareLikeAHost (twin, 48000.0, 256);

    for (unsigned i = 0; i < 10; ++i)
    {
        const auto x = test_support::randomSignal (256, 100 + i, noiseAmplitude);
        auto a = test_support::onEveryChannel (x);
        auto b = test_support::onEveryChannel (x);

        processor.processingEnabled = false;
        processor.processingEnabled = true;
        processor.processBlock (a, midi);
        twin.processBlock (b, midi);

        for (int c = 0; c < 2; ++c)
            EXPECT_EQ (test_support::channelSamples (a, c), test_support::channelSamples (b, c));
    }
}

TEST_F (Processing, HardBypassLeavesBlocksUntouchedAndFreezesTheState)
{
    prepare (48000.0, 256);
    processor.hardBypass = true;
    processor.processingEnabled = false;

    const auto input = test_support::randomSignal (1024, 3, noiseAmplitude);
    expectUnchanged (run (input, 256), input);

    // Processing was switched off during the bypass: the first block after it is a fade from
    // wet to dry, so its first sample is still all wet.
    processor.hardBypass = false;
    PhasewrightAudioProcessor wetTwin;
    prepareLikeAHost (wetTwin, 48000.0, 256);

    const std::vector<float> firstBlock (input.begin(), input.begin() + 256);
    auto block = test_support::onEveryChannel (firstBlock);
    auto twinBlock = test_support::onEveryChannel (firstBlock);

    processor.processBlock (block, midi);
    wetTwin.processBlock (twinBlock, midi);
    EXPECT_FLOAT_EQ (block.getSample (0, 0), twinBlock.getSample (0, 0));
    EXPECT_NE (block.getSample (0, 255), twinBlock.getSample (0, 255));
}

TEST_F (Processing, PreparingAgainKeepsTheEngineAndReloadsTheIr)
{
    prepare (48000.0, 512);
    const auto* engine = PhasewrightAudioProcessorInspector::engine (processor);

    {
        StreamCapture log (std::clog);
        prepare (48000.0, 512);
        EXPECT_NE (
            log.text().find ("loaded IR WRN_Natural_Bass_Full_Range_wav, lengh: 24000 samples\n"),
            std::string::npos);
    }

    EXPECT_EQ (PhasewrightAudioProcessorInspector::engine (processor), engine);

    prepare (48000.0, 256);
    EXPECT_EQ (PhasewrightAudioProcessorInspector::engine (processor)->block_size(), 256u);
    prepare (44100.0, 256);
    EXPECT_EQ (PhasewrightAudioProcessorInspector::engine (processor)->sample_rate(), 44100.0);
}

TEST_F (Processing, ABlockSizeOfZeroGivesAnEngineWithoutIrThatSilencesTheWetPath)
{
    prepare (48000.0, 0);
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);

    // An engine without chains silences the wet path, where no engine would pass the input on.
    const auto input = test_support::randomSignal (256, 9, noiseAmplitude);
    EXPECT_EQ (test_support::channelSamples (run (input, 256), 0), std::vector<float> (256, 0.0f));

    // With processing off the dry path has no delay, so only the gain remains.
    processor.processingEnabled = false;
    run (input, 256);
    const auto dry = run (input, 256);

    for (int i = 0; i < 256; ++i)
        ASSERT_FLOAT_EQ (dry.getSample (1, i), input[(std::size_t) i] * outputGain) << i;
}

TEST_F (Processing, EveryModelCombinationLoadsItsIr)
{
    for (auto speaker : { WRN, FNC, HRN, CRN })
        for (auto bass : { Natural_Bass, Linear })
            for (auto phase : { Full_Range, Linear_500Hz, Minimum_Phase })
            {
                processor.speakerModel = speaker;
                processor.bassModel = bass;
                processor.phaseModel = phase;
                const auto ir = processor.loadInternalIR();
                const auto name = irName (speaker, bass, phase);

                int size = 0;
                const auto* data = EmbeddedResources::getResource (name.c_str(), size);
                const auto expected = test_support::decodeEmbeddedWav (data, size);

                ASSERT_EQ (ir.buffer.getNumChannels(), 1) << name;
                EXPECT_EQ (ir.sampleRate, 96000.0) << name;
                EXPECT_EQ (test_support::channelSamples (ir.buffer, 0), expected) << name;
            }
}

TEST_F (Processing, AnUnknownSpeakerModelLoadsNothingAndPassesAudio)
{
    processor.speakerModel = -1;

    {
        StreamCapture errors (std::cerr);
        prepare (48000.0, 512);
        EXPECT_EQ (errors.text(),
                   "Failed to load internal IR named "
                   "UNKNOWN_SPEAKER_MODEL_Natural_Bass_Full_Range_wav\n");
    }

    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    const auto input = test_support::randomSignal (2048, 4, noiseAmplitude);
    expectUnchanged (run (input, 512), input);
}

TEST_F (Processing, BlocksAllocateNothingAfterPreparationWhateverTheirSizeAndSwitch)
{
    constexpr int largestBlock = 512;
    prepare (48000.0, largestBlock);

    // Hosts may hand over shorter blocks than they announced, and each switch of processing
    // takes the cross-fade and the dry path: none of them may touch the heap, the first time
    // either.
    struct Step
    {
        int length;
        bool enabled;
    };

    const Step steps[] = { { 512, true },  { 256, true },  { 512, false },
                           { 100, false }, { 512, false }, { 256, true },
                           { 512, true },  { 1, false },   { 512, true } };
    const auto input = test_support::randomSignal (largestBlock, 6, noiseAmplitude);
    juce::AudioBuffer<float> block (2, largestBlock);

    for (int pass = 0; pass < 2; ++pass)
        for (const auto& step : steps)
        {
            block.setSize (2, step.length, false, false, true);

            for (int c = 0; c < 2; ++c)
                block.copyFrom (c, 0, input.data(), step.length);

            processor.processingEnabled = step.enabled;
            test_support::AllocationCounter counter;
            processor.processBlock (block, midi);
            EXPECT_EQ (counter.count(), 0u) << "pass " << pass << ", block of " << step.length
                                            << ", processing " << step.enabled;
        }
}

TEST_F (Processing, BlocksAllocateNothingFromTheFirstOn)
{
    prepare (48000.0, 512);
    const auto input = test_support::randomSignal (512, 5, noiseAmplitude);
    juce::AudioBuffer<float> block (2, 512);

    for (int round = 0; round < 3; ++round)
    {
        for (int c = 0; c < 2; ++c)
            block.copyFrom (c, 0, input.data(), 512);

        test_support::AllocationCounter counter;
        processor.processBlock (block, midi);
        EXPECT_EQ (counter.count(), 0u) << "round " << round;
    }
}
} // namespace
