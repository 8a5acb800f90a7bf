// The state block: the processor's five settings as one line of JSON, all that a host keeps.

#include "processor/PhasewrightAudioProcessor.h"

#include <algorithm>
#include <iostream>
#include <tuple>

namespace
{
const juce::Identifier hardBypassKey ("hardBypass");
const juce::Identifier processingEnabledKey ("processingEnabled");
const juce::Identifier phaseModelKey ("phaseModel");
const juce::Identifier speakerModelKey ("speakerModel");
const juce::Identifier bassModelKey ("bassModel");

// The block holds five short settings in about 130 bytes; anything far larger comes from a
// damaged project and would only cost the parser time and memory.
constexpr int largestStateBlock = 8192;

// The block is one flat object. The framework's JSON parser recurses once per level, so a block
// of many thousands of brackets would overflow the calling thread's stack.
constexpr int deepestNesting = 16;

/** Whether the JSON text nests arrays and objects deeper than `limit`; brackets inside strings
    do not count. The text need not be valid JSON. */
bool nestsDeeperThan (const char* text, int size, int limit)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;

    for (int i = 0; i < size; ++i)
    {
        const auto c = text[i];

        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
        {
            if (++depth > limit)
                return true;
        }
        else if (c == ']' || c == '}')
            depth = std::max (0, depth - 1);
    }

    return false;
}

/** Whether a block may be handed to the JSON parser; writes why not on standard error. */
bool isSafeToParse (const void* data, int sizeInBytes)
{
    if (sizeInBytes > largestStateBlock)
    {
        std::cerr << "setStateInformation: ignoring a state block of " << sizeInBytes
                  << " bytes (at most " << largestStateBlock << " expected)" << std::endl;
        return false;
    }

    if (nestsDeeperThan (static_cast<const char*> (data), sizeInBytes, deepestNesting))
    {
        std::cerr << "setStateInformation: ignoring a state block nested more than "
                  << deepestNesting << " levels deep" << std::endl;
        return false;
    }

    return true;
}

template <typename Model>
juce::String textOf (const std::atomic<std::int32_t>& field)
{
    return modelToString (static_cast<Model> (field.load()));
}

template <typename Model>
void readModel (const juce::var& state,
                const juce::Identifier& key,
                std::atomic<std::int32_t>& field)
{
    field = modelFromString<Model> (state.getProperty (key, textOf<Model> (field)).toString());
}
} // namespace

void PhasewrightAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto* object = new juce::DynamicObject();
    const juce::var state (object);
    object->setProperty (hardBypassKey, hardBypass.load());
    object->setProperty (processingEnabledKey, processingEnabled.load());
    object->setProperty (phaseModelKey, textOf<PhaseModel> (phaseModel));
    object->setProperty (speakerModelKey, textOf<SpeakerModel> (speakerModel));
    object->setProperty (bassModelKey, textOf<BassModel> (bassModel));

    {
        juce::MemoryOutputStream stream (destData, false);
        juce::JSON::writeToStream (stream, state, true);
    }

    std::clog << juce::JSON::toString (state, false) << std::endl;
}

void PhasewrightAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0 || ! isSafeToParse (data, sizeInBytes))
        return;

    juce::MemoryInputStream stream (data, static_cast<std::size_t> (sizeInBytes), false);
    const auto state = juce::JSON::parse (stream);

    if (! state.isObject() && ! state.isArray())
        return;

    applyState (state);
    editorRefresher.request();
}

void PhasewrightAudioProcessor::applyState (const juce::var& state)
{
    const auto modelsBefore =
        std::make_tuple (phaseModel.load(), speakerModel.load(), bassModel.load());

    hardBypass = static_cast<bool> (state.getProperty (hardBypassKey, hardBypass.load()));
    processingEnabled =
        static_cast<bool> (state.getProperty (processingEnabledKey, processingEnabled.load()));
    readModel<PhaseModel> (state, phaseModelKey, phaseModel);
    readModel<SpeakerModel> (state, speakerModelKey, speakerModel);
    readModel<BassModel> (state, bassModelKey, bassModel);

    // Preparing again rebuilds the convolution with an empty history, a dropout of the whole
    // impulse response's length; hosts re-send the state they have just read, so only a block
    // that names another impulse response may cause it.
    const auto modelsAfter =
        std::make_tuple (phaseModel.load(), speakerModel.load(), bassModel.load());

    if (modelsAfter != modelsBefore && getSampleRate() > 0.0 && getBlockSize() > 0)
        prepareToPlay (getSampleRate(), getBlockSize());
}
