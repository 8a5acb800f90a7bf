#pragma once

#include "processor/ModelEnumerations.h"

#include <juce_core/juce_core.h>

#include <sstream>
#include <string>

namespace test_support
{
/** The state block of a model combination with processing on and no hard bypass, in the key
    order the plug-in writes. */
inline std::string stateFor (SpeakerModel speaker, BassModel bass, PhaseModel phase)
{
    std::ostringstream state;
    state << R"({"hardBypass": false, "processingEnabled": true, "phaseModel": ")" << phase
          << R"(", "speakerModel": ")" << speaker << R"(", "bassModel": ")" << bass << R"("})";
    return state.str();
}

/** `text` as the bytes a host hands over as the plug-in's state. */
inline juce::MemoryBlock blockOf (const std::string& text) { return { text.data(), text.size() }; }
} // namespace test_support
