#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <functional>
#include <string>
#include <vector>

namespace daw_test
{
/** The two deliverables as Ardour knows them: the plug-in type its Lua API names, and the
    built file. */
struct Plugin_format
{
    const char* name;    // as the test is named
    const char* luaType; // ARDOUR.PluginType.<luaType>
    const char* path;    // the built bundle or shared object
    const char* scanner; // the scanner in Ardour's library folder that indexes it
};

extern const Plugin_format vst3;
extern const Plugin_format vst2;

/** A WAV file placed on the test track's timeline. */
struct Clip
{
    juce::File file;
    int position = 0; // in samples
    int length = 0;   // in samples
};

/** Outcome of running one of Ardour's command-line programs. */
struct Run_result
{
    int exitCode = -1;
    juce::String output;
};

/** An Ardour project in a temporary folder with its own HOME, configuration and cache, so
    that neither the user's settings nor their plug-in folders take part: Ardour finds the
    plug-ins through VST3_PATH and LXVST_PATH, which point at the build folder only.

    The project holds one stereo track with the plug-in as its only insert, and the master
    bus. Ardour's headless Lua host cannot drive the import dialog, so clips are declared in
    the saved project as external sources with a region each, which Ardour opens itself.
    Used from one test thread. */
class Ardour_project
{
public:
    Ardour_project (const Plugin_format& format, int sampleRate);
    ~Ardour_project();

    /** Indexes the plug-in with Ardour's scanner and creates the project with the track and
        the plug-in. Fails the current test and returns false when Ardour cannot. */
    bool create();

    /** Places the clips on the track and sets the project's range to `length` samples. */
    void placeClips (const std::vector<Clip>& clips, int length);

    /** Replaces the plug-in's saved state block in the project with `state`. */
    void setSavedPluginState (const std::string& state);

    /** Opens the project in Ardour and saves it again, as a user reopening it does. */
    bool reopenAndSave();

    /** The plug-in's input and output channel counts as Ardour configured them. */
    std::pair<int, int> pluginChannels() const;

    /** Exports the master bus over the project's range as 32-bit float and reads it back.
        Ardour's export path now and then aborts on its own: a run that fails or writes no
        readable file is retried a few times; what a finished export wrote is returned as it
        is. Fails the current test and returns an empty buffer when every attempt fails. */
    juce::AudioBuffer<float> exportMaster();

    /** A float WAV file of the samples, channel by channel, in the project's folder. */
    juce::File writeWav (const juce::String& name,
                         const std::vector<std::vector<float>>& channels) const;

private:
    Run_result run (const juce::StringArray& command, int timeoutMs) const;
    bool runLua (const juce::String& script, const std::function<void()>& beforeEachAttempt);
    juce::File sessionFile() const;
    juce::String readSession() const;
    void writeSession (const juce::String& text) const;

    const Plugin_format& format;
    const int sampleRate;
    juce::File root;
    juce::File sessionFolder;
    int configuredInputs = 0;
    int configuredOutputs = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Ardour_project)
};
} // namespace daw_test
