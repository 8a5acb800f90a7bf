#pragma once

#include <juce_core/juce_core.h>

namespace host
{
/** Reads one of the options that every command running the plug-in takes (--rate, --block,
    --state) into `options`, which has members of those names. False for any other key. */
template <typename Options>
bool parseCommonOption (const juce::String& key, const juce::String& value, Options& options)
{
    if (key == "--rate")
        options.sampleRate = value.getDoubleValue();
    else if (key == "--block")
        options.blockSize = value.getIntValue();
    else if (key == "--state")
        options.state = value;
    else
        return false;

    return true;
}
} // namespace host
