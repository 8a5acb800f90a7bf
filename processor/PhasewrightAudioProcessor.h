#pragma once

#include "processor/ModelEnumerations.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>

/** The plug-in's audio processor: one per instance a host opens.

    The five settings are public atomics: the editor writes them on the message thread and
    setStateInformation on a host thread, while the audio thread reads them once per block.
    The processor declares no parameters; the only one a host sees is the bypass that the
    framework's wrappers add.
*/
class PhasewrightAudioProcessor : public juce::AudioProcessor
{
public:
    PhasewrightAudioProcessor();
    ~PhasewrightAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    std::atomic<bool> hardBypass{ false };
    std::atomic<bool> processingEnabled{ true };
    std::atomic<std::int32_t> phaseModel{ Full_Range };
    std::atomic<std::int32_t> speakerModel{ WRN };
    std::atomic<std::int32_t> bassModel{ Natural_Bass };

private:
    void refreshEditor();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PhasewrightAudioProcessor)
};

/** The plug-in's entry for the framework's wrappers: a new processor, owned by the caller. */
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();
