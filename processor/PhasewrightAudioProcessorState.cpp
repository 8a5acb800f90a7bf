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

// The block is one flat object. The framework's JSON parser recurses once per nested array or
// object, and a host may restore state on a thread with a small stack. Every level opens with a
// '[' or '{' byte, whether the text is UTF-8 or UTF-16, so their count bounds the depth whatever
// the quoting; a real block has one.
constexpr int mostOpeningBrackets = 64;

int openingBrackets (const char* text, int size)
{
    return static_cast<int> (
        std::count_if (text, text + size, [] (char c) { return c == '[' || c == '{'; }));
}

// The framework's JSON parser accumulates an integer's digits in 64 bits without checking for
// overflow, which more than 18 digits in a row would cause. Zero bytes do not break a run, so
// that UTF-16 text is measured as the parser will read it.
constexpr int mostDigitsInARow = 18;

int longestDigitRun (const char* text, int size)
{
    int longest = 0;
    int run = 0;

    for (int i = 0; i < size; ++i)
    {
        if (text[i] >= '0' && text[i] <= '9')
            longest = std::max (longest, ++run);
        else if (text[i] != '\0')
            run = 0;
    }

    return longest;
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

    if (openingBrackets (static_cast<const char*> (data), sizeInBytes) > mostOpeningBrackets)
    {
        std::cerr << "setStateInformation: ignoring a state block that opens more than "
                  << mostOpeningBrackets << " arrays or objects" << std::endl;
        return false;
    }

    if (longestDigitRun (static_cast<const char*> (data), sizeInBytes) > mostDigitsInARow)
    {
        std::cerr << "setStateInformation: ignoring a state block with more than "
                  << mostDigitsInARow << " digits in a row" << std::endl;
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
