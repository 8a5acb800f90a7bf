#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace host
{
/** What a host does with a plug-in's editor in one session. */
struct EditorSessionOptions
{
    double sampleRate = 48000.0;
    int blockSize = 512;
    juce::String state;                   // restored before the editor opens, if not empty
    juce::Array<juce::Point<int>> clicks; // in window pixels, in order
    juce::String restore;                 // restored while the editor is open, if not empty
};

/** What the session leaves: the state block and the window as last shown. */
struct EditorSessionResult
{
    bool opened = false;
    juce::MemoryBlock state;
    juce::Image image;
};

/** Prepares the instance as a host does (stereo, the options' rate and block size), restores
    the state, opens the editor, clicks, restores the second state while the editor is open,
    captures the window and closes it again. Message thread only, display prepared. */
EditorSessionResult runEditorSession (juce::AudioPluginInstance& instance,
                                      const EditorSessionOptions& options);

/** Reads `--rate HZ`, `--block SAMPLES`, `--state JSON`, `--at X,Y` (repeatable) and
    `--restore JSON`; false on anything else. */
bool parseEditorSessionOptions (const juce::StringArray& args, EditorSessionOptions& options);

/** Writes the image as a PNG file, replacing the file. */
bool writePng (const juce::Image& image, const juce::File& file);
} // namespace host
