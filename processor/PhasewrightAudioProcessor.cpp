#include "processor/PhasewrightAudioProcessor.h"

#include "editor/PluginEditor.h"

#include <iostream>

namespace
{
const char* const pluginName = "Zelk Phasewright";
} // namespace

PhasewrightAudioProcessor::PhasewrightAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

PhasewrightAudioProcessor::~PhasewrightAudioProcessor() = default;

const juce::String PhasewrightAudioProcessor::getName() const { return pluginName; }

void PhasewrightAudioProcessor::prepareToPlay (double, int) {}

void PhasewrightAudioProcessor::releaseResources() {}

void PhasewrightAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels();
         ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());
}

double PhasewrightAudioProcessor::getTailLengthSeconds() const { return 0.0; }

bool PhasewrightAudioProcessor::acceptsMidi() const { return false; }

bool PhasewrightAudioProcessor::producesMidi() const { return false; }

juce::AudioProcessorEditor* PhasewrightAudioProcessor::createEditor()
{
    return new PluginEditor (*this);
}

bool PhasewrightAudioProcessor::hasEditor() const { return true; }

int PhasewrightAudioProcessor::getNumPrograms() { return 1; }

int PhasewrightAudioProcessor::getCurrentProgram() { return 0; }

void PhasewrightAudioProcessor::setCurrentProgram (int) {}

const juce::String PhasewrightAudioProcessor::getProgramName (int) { return {}; }

void PhasewrightAudioProcessor::changeProgramName (int, const juce::String&) {}

bool PhasewrightAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainOutputChannelSet() == layouts.getMainInputChannelSet()
           && layouts.getMainInputChannels() > 0;
}

void PhasewrightAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::ignoreUnused (destData);
}

void PhasewrightAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    juce::ignoreUnused (data, sizeInBytes);
}

void PhasewrightAudioProcessor::refreshEditor() {}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new PhasewrightAudioProcessor(); }
