#include "processor/PhasewrightAudioProcessor.h"

#include "editor/PluginEditor.h"
#include "engine/Convolution_engine.h"

#include <iostream>

namespace
{
const char* const pluginName = "Zelk Phasewright";

// Processed and unprocessed output alike leave 9 dB quieter, leaving headroom for the
// correction's gain above 0 dB.
const float outputGain = juce::Decibels::decibelsToGain (-9.0f);

// The impulse responses are used as they are, without a fade at their end.
constexpr float noTaper = 1.0f;

// JUCE's VST 2.4 wrapper announces the largest channel count the processor accepts, and hosts
// that never negotiate a speaker arrangement wire exactly that many channels; beyond stereo,
// such a host connects a stereo track to outputs it never reads.
constexpr int largestVst2ChannelCount = 2;

const char* const defaultProgramName = "Default";
} // namespace

PhasewrightAudioProcessor::PhasewrightAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

PhasewrightAudioProcessor::~PhasewrightAudioProcessor() = default;

const juce::String PhasewrightAudioProcessor::getName() const { return pluginName; }

void PhasewrightAudioProcessor::prepareToPlay (double sampleRate,
                                               int maximumExpectedSamplesPerBlock)
{
    const juce::ScopedLock lock (processLock);
    preparedOnce = true;

    // A host must never see an exception: an allocation failure while the planner measures its
    // costs, for instance, ends as a failed load that leaves the audio untouched.
    try
    {
        prepareEngine (sampleRate, maximumExpectedSamplesPerBlock);
    }
    catch (const std::exception& e)
    {
        std::cerr << "Failed to prepare the impulse response: " << e.what() << std::endl;
        failLoad();
    }
    catch (...)
    {
        std::cerr << "Failed to prepare the impulse response" << std::endl;
        failLoad();
    }
}

void PhasewrightAudioProcessor::prepareEngine (double sampleRate, int samplesPerBlock)
{
    // Comparisons with a NaN are false, so a NaN rate on either side makes a new engine.
    const auto keepEngine =
        convolutionEngine != nullptr && convolutionEngine->sample_rate() == sampleRate
        && convolutionEngine->block_size() == static_cast<std::size_t> (samplesPerBlock);

    if (! keepEngine)
    {
        auto previous = std::move (convolutionEngine);
        convolutionEngine =
            std::make_unique<kestrix::Convolution_engine> (sampleRate, samplesPerBlock);
    }

    // The scratch blocks get their storage here rather than on the audio thread.
    const auto channels = juce::jmax (getTotalNumInputChannels(), getTotalNumOutputChannels());
    wet.setSize (channels, juce::jmax (0, samplesPerBlock), false, false, true);
    dry.setSize (channels, juce::jmax (0, samplesPerBlock), false, false, true);

    const auto ir = loadInternalIR();

    if (ir.isEmpty())
    {
        failLoad();
        return;
    }

    if (convolutionEngine->block_size() != 0)
        convolutionEngine->load_impulse_response (ir.buffer,
                                                  ir.sampleRate,
                                                  getTotalNumOutputChannels(),
                                                  noTaper);

    dryDelay.setDelay (convolutionEngine->ir_length() >> 1);
    dryDelay.prepare (channels);

    // Every output sample depends on up to a whole impulse response of earlier input.
    const auto rate = convolutionEngine->sample_rate();
    tailSeconds = rate > 0.0 ? static_cast<double> (convolutionEngine->ir_length()) / rate : 0.0;
}

void PhasewrightAudioProcessor::failLoad()
{
    convolutionEngine.reset();
    dryDelay.setDelay (0);
    tailSeconds = 0.0;
}

void PhasewrightAudioProcessor::releaseResources()
{
    const juce::ScopedLock lock (processLock);
    convolutionEngine.reset();
    tailSeconds = 0.0;
}

void PhasewrightAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Neither the hosts nor the framework's wrappers flush denormals; a decaying input or the
    // tail of the convolution would otherwise cost many times the normal processing time.
    const juce::ScopedNoDenormals noDenormals;

    const auto outputChannels = juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels());

    for (auto channel = getTotalNumInputChannels(); channel < outputChannels; ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());

    const juce::ScopedLock lock (processLock);

    if (convolutionEngine == nullptr || hardBypass.load())
        return;

    dry.makeCopyOf (buffer, true);
    dryDelay.process (dry);

    // The correction is applied in place: only a cross-fade needs it beside the dry signal.
    convolutionEngine->process (buffer, buffer.getNumChannels());

    const auto enabled = processingEnabled.load();
    composeBlock (buffer, enabled);
    wasProcessingEnabled = enabled;

    buffer.applyGain (outputGain);
}

void PhasewrightAudioProcessor::composeBlock (juce::AudioBuffer<float>& block, bool enabled)
{
    if (enabled == wasProcessingEnabled)
    {
        if (! enabled)
            block.makeCopyOf (dry, true);

        return;
    }

    wet.makeCopyOf (block, true);

    // One block of linear cross-fade, each channel within itself.
    const auto& fadeIn = enabled ? wet : dry;
    const auto& fadeOut = enabled ? dry : wet;
    const auto numSamples = block.getNumSamples();
    block.clear();

    for (int channel = 0; channel < block.getNumChannels(); ++channel)
    {
        const auto* in = fadeIn.getReadPointer (channel);
        const auto* out = fadeOut.getReadPointer (channel);
        block.addFromWithRamp (channel, 0, in, numSamples, 0.0f, 1.0f);
        block.addFromWithRamp (channel, 0, out, numSamples, 1.0f, 0.0f);
    }
}

void PhasewrightAudioProcessor::reloadImpulseResponse()
{
    prepareToPlay (getSampleRate(), getBlockSize());
}

// JUCE's VST 2.4 wrapper asks once, before any preparation, and tells hosts that a plug-in
// without a tail falls silent with its input; such hosts stop calling it when the input stops.
// Until the first preparation the answer is therefore the chosen impulse response's length,
// which is the same length in seconds at every rate.
double PhasewrightAudioProcessor::getTailLengthSeconds() const
{
    return preparedOnce.load() ? tailSeconds.load() : durationOfChosenIR();
}

bool PhasewrightAudioProcessor::acceptsMidi() const { return false; }

bool PhasewrightAudioProcessor::producesMidi() const { return false; }

juce::AudioProcessorEditor* PhasewrightAudioProcessor::createEditor()
{
    auto* editor = new PluginEditor (*this);
    editor->setLookAndFeel (&sharedLookAndFeel.get());
    return editor;
}

bool PhasewrightAudioProcessor::hasEditor() const { return true; }

int PhasewrightAudioProcessor::getNumPrograms() { return 1; }

int PhasewrightAudioProcessor::getCurrentProgram() { return 0; }

void PhasewrightAudioProcessor::setCurrentProgram (int) {}

// Validators and hosts list the one program by its name; an empty one reads as a fault.
const juce::String PhasewrightAudioProcessor::getProgramName (int index)
{
    return index == 0 ? juce::String (defaultProgramName) : juce::String();
}

void PhasewrightAudioProcessor::changeProgramName (int, const juce::String&) {}

bool PhasewrightAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto channels = layouts.getMainInputChannels();

    if (layouts.getMainOutputChannelSet() != layouts.getMainInputChannelSet() || channels <= 0)
        return false;

    return wrapperType != wrapperType_VST || channels <= largestVst2ChannelCount;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new PhasewrightAudioProcessor(); }
