#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace host
{
/** What a host learns about a loaded plug-in file: its description and the answers of one
    instance. */
struct PluginReport
{
    juce::PluginDescription description;
    juce::String formatName;
    int vst2UniqueId = 0;      // VST 2.4 only: the effect's unique id
    int vst2Version = 0;       // VST 2.4 only: the effect's version number
    int vst2VendorVersion = 0; // VST 2.4 only: the answer to the vendor-version request
    int vst2Category = 0;      // VST 2.4 only: the answer to the category request
    bool vst2CanBypass = false;
    int numInputChannels = 0;
    int numOutputChannels = 0;
    juce::StringArray acceptedLayouts;
    juce::StringArray refusedLayouts;
    int numPrograms = 0;
    juce::StringArray programNames;
    bool acceptsMidi = false;
    bool producesMidi = false;
    double tailSeconds = 0.0;
    int latencySamples = 0;
    bool hasEditor = false;
    juce::StringArray parameterNames;
};

/** Loads built plug-in files (VST 3 bundles and VST 2.4 shared objects) through JUCE's own
    hosting code, as a host does. Must be used on the message thread. */
class PluginHost
{
public:
    PluginHost();

    /** Creates an instance of the first plug-in in the file, prepared for nothing yet.
        Returns null and fills errorMessage when the file cannot be loaded. */
    std::unique_ptr<juce::AudioPluginInstance> load (const juce::File& pluginFile,
                                                     double sampleRate,
                                                     int blockSize,
                                                     juce::String& errorMessage);

    /** Describes a loaded instance. */
    static PluginReport describe (juce::AudioPluginInstance& instance);

    /** The report as `key: value` lines, the form the host tool prints. */
    static juce::String format (const PluginReport& report);

private:
    juce::AudioPluginFormatManager formats;
};

/** The plug-in's own state block as a host keeps it: the VST 2.4 chunk, or the VST 3
    component state with the header that a VST 3 plug-in replacing a VST 2.4 one puts before it
    removed. */
juce::MemoryBlock getPluginState (juce::AudioPluginInstance& instance);

/** Hands the plug-in a state block as a host restoring a project does: as the VST 2.4 chunk,
    or as the VST 3 component state. */
void setPluginState (juce::AudioPluginInstance& instance, const juce::MemoryBlock& state);

/** Prepares the instance and runs `audio` through it in place, in blocks of `blockSize`. */
void processInBlocks (juce::AudioPluginInstance& instance,
                      juce::AudioBuffer<float>& audio,
                      double sampleRate,
                      int blockSize);

/** A named bus layout used to probe what a plug-in accepts. */
struct NamedLayout
{
    juce::String name;
    juce::AudioChannelSet input;
    juce::AudioChannelSet output;
};

/** The layouts the host tool probes: mono, stereo and 5.1 in and out, and stereo in with mono
    out. */
std::vector<NamedLayout> probedLayouts();

/** The names in a VST 3 plug-in's program lists, read through its unit information as
    validators and hosts read them; empty for any other format. */
juce::StringArray vst3ProgramListNames (juce::AudioPluginInstance& instance);

/** The VST 2.4 effect behind an instance, or null for any other format. */
AEffect* vst2Effect (juce::AudioPluginInstance& instance);

/** Four characters read as a big-endian 32-bit number, as VST 2.4 ids are formed. */
int fourCharacterCode (const char* code);
} // namespace host
