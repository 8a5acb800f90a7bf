#pragma once

#include "util/Singleton.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

namespace ux
{
/** The one audio format manager of the process, with the framework's basic formats registered.

    Every plug-in instance in the process shares it; the framework deletes it at shutdown, and
    the next getInstance() after that builds a new one.
*/
class Audio_format_manager : public juce::AudioFormatManager,
                             public juce::DeletedAtShutdown,
                             public Singleton<Audio_format_manager>
{
public:
    Audio_format_manager();
    ~Audio_format_manager() override;

private:
    JUCE_DECLARE_NON_COPYABLE (Audio_format_manager)
};
} // namespace ux
