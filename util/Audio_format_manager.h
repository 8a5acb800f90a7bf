#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <atomic>

namespace ux
{
/** The one audio format manager of the process, with the framework's basic formats registered.

    Every plug-in instance in the process shares it; the framework deletes it at shutdown, and
    the next getInstance() after that builds a new one.
*/
class Audio_format_manager : public juce::AudioFormatManager, public juce::DeletedAtShutdown
{
public:
    Audio_format_manager();
    ~Audio_format_manager() override;

    /** The shared instance, created by the first call. */
    static Audio_format_manager* getInstance();

    /** Forgets the shared instance if it is this object. */
    void clearSingletonInstance() noexcept;

private:
    // Read without the lock by getInstance(), so it is published with release ordering only
    // once the object is completely built.
    static std::atomic<Audio_format_manager*> _singletonInstance;
    static juce::CriticalSection _singletonLock;
    static bool _singletonCreating;

    JUCE_DECLARE_NON_COPYABLE (Audio_format_manager)
};
} // namespace ux
