#pragma once

#include "editor/LookAndFeel.h"
#include "processor/DelayBank.h"
#include "processor/EditorRefresher.h"
#include "processor/ImpulseResponse.h"
#include "processor/ModelEnumerations.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace kestrix
{
class Convolution_engine;
}

/** The plug-in's audio processor: one per instance a host opens.

    The five settings are public atomics: the editor writes them on the message thread and
    setStateInformation on a host thread, while the audio thread reads them once per block.
    The processor declares no parameters; the only one a host sees is the bypass that the
    framework's wrappers add.

    processLock is held for the whole of prepareToPlay, releaseResources and processBlock, so the
    engine and the delay lines are never used by two threads at once; irNameLock is taken only
    inside it. No operation lets an exception reach the host, and none waits for the message
    thread: an open editor is refreshed there asynchronously.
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

    /** Loads the impulse response that the three model settings name from the embedded
        resources; an empty one when there is none or it cannot be read. */
    ImpulseResponse loadInternalIR();

    /** Prepares again with the current sample rate and block size, reloading the impulse
        response. */
    void reloadImpulseResponse();

private:
    friend struct PhasewrightAudioProcessorInspector;

    void prepareEngine (double sampleRate, int samplesPerBlock);
    void failLoad();
    void composeBlock (juce::AudioBuffer<float>& block, bool enabled);
    void applyState (const juce::var& state);
    juce::String nameOfChosenIR() const;
    double durationOfChosenIR() const;

    juce::CriticalSection irNameLock;
    juce::String currentIRName;
    juce::CriticalSection processLock;
    std::unique_ptr<kestrix::Convolution_engine> convolutionEngine;
    DelayBank dryDelay;
    bool wasProcessingEnabled = true;

    // Scratch copies of the block: the dry signal, and the corrected one while a cross-fade
    // needs both. Sized at preparation, so the audio thread allocates only for a block larger
    // than the host announced.
    juce::AudioBuffer<float> wet;
    juce::AudioBuffer<float> dry;

    // The loaded impulse response's length in seconds, for hosts asking from any thread; until
    // the first preparation, the tail is that of the impulse response the settings choose.
    std::atomic<double> tailSeconds{ 0.0 };
    std::atomic<bool> preparedOnce{ false };

    EditorRefresher editorRefresher{ *this };

    // Every processor of the loaded module shares one editor look and feel; it is the last member
    // so that it is taken after everything else is set up and released first.
    juce::SharedResourcePointer<UI::LookAndFeel> sharedLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PhasewrightAudioProcessor)
};
