#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class PhasewrightAudioProcessor;

/** The plug-in's editor window: a fixed 698 x 314 pixel window over the processor's settings.

    Lives on the message thread; the processor asks it to show restored settings through
    updateFromProcessor.
*/
class PluginEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int width = 698;
    static constexpr int height = 314;

    explicit PluginEditor (PhasewrightAudioProcessor& processorToEdit);
    ~PluginEditor() override;

    void paint (juce::Graphics& g) override;

    /** Makes the controls show the processor's current settings. */
    void updateFromProcessor();

private:
    PhasewrightAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditor)
};
