#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Brings the processor's open editor up to date with its settings, on the message thread.

    request() may be called on any thread and never waits: off the message thread it posts the
    refresh and returns at once. Hosts restore state on their own threads while holding their own
    locks, and their message thread may be waiting for those locks, so waiting for the message
    thread there could deadlock. The refresh itself looks for the editor only on the message
    thread, where editors are created and deleted, so it never meets one that is being closed.
*/
class EditorRefresher : private juce::AsyncUpdater
{
public:
    explicit EditorRefresher (juce::AudioProcessor& processorToRefresh);
    ~EditorRefresher() override;

    /** Refreshes the open editor: at once on the message thread, later from any other. */
    void request();

private:
    void handleAsyncUpdate() override;

    juce::AudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorRefresher)
};
