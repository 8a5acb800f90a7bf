#include "editor/PluginEditor.h"

#include "processor/PhasewrightAudioProcessor.h"

PluginEditor::PluginEditor (PhasewrightAudioProcessor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit), processor (processorToEdit)
{
    setSize (width, height);
}

PluginEditor::~PluginEditor() = default;

void PluginEditor::paint (juce::Graphics& g) { g.fillAll (juce::Colours::black); }

void PluginEditor::updateFromProcessor() { repaint(); }
