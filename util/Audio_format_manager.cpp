/*
 * Registers JUCE's basic audio formats on construction and clears the singleton instance on
 * destruction.
 */
#include "util/Audio_format_manager.h"

namespace ux
{
Audio_format_manager::Audio_format_manager() { registerBasicFormats(); }

Audio_format_manager::~Audio_format_manager() { clearSingletonInstance(); }

} // namespace ux
