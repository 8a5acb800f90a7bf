// The state block: the processor's five settings as one line of JSON, all that a host keeps.

#include "editor/PluginEditor.h"
#include "processor/PhasewrightAudioProcessor.h"

#include <iostream>

namespace
{
const juce::Identifier hardBypassKey ("hardBypass");
const juce::Identifier processingEnabledKey ("processingEnabled");
const juce::Identifier phaseModelKey ("phaseModel");
const juce::Identifier speakerModelKey ("speakerModel");
const juce::Identifier bassModelKey ("bassModel");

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
    if (data == nullptr || sizeInBytes <= 0)
        return;

    juce::MemoryInputStream stream (data, static_cast<std::size_t> (sizeInBytes), false);
    const auto state = juce::JSON::parse (stream);

    if (! state.isObject() && ! state.isArray())
        return;

    hardBypass = static_cast<bool> (state.getProperty (hardBypassKey, hardBypass.load()));
    processingEnabled =
        static_cast<bool> (state.getProperty (processingEnabledKey, processingEnabled.load()));
    readModel<PhaseModel> (state, phaseModelKey, phaseModel);
    readModel<SpeakerModel> (state, speakerModelKey, speakerModel);
    readModel<BassModel> (state, bassModelKey, bassModel);

    if (getSampleRate() > 0.0 && getBlockSize() > 0)
        prepareToPlay (getSampleRate(), getBlockSize());

    refreshEditor();
}

void PhasewrightAudioProcessor::refreshEditor()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        if (auto* editor = dynamic_cast<PluginEditor*> (getActiveEditor()))
            editor->updateFromProcessor();

        return;
    }

    // Without an open editor the message thread is left alone, so a host that restores state
    // on a worker while its message thread waits for that worker cannot deadlock here.
    if (getActiveEditor() == nullptr)
        return;

    const juce::MessageManagerLock lock;

    if (! lock.lockWasGained())
        return;

    // The message thread may have closed the editor while this thread waited for the lock;
    // only under the lock does the pointer stay valid.
    if (auto* editor = dynamic_cast<PluginEditor*> (getActiveEditor()))
        editor->updateFromProcessor();
}
