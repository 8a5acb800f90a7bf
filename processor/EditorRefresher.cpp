/*
 * Refreshes the open editor through juce::AsyncUpdater, posting the update from any thread and
 * delivering it on the message thread.
 */
#include "processor/EditorRefresher.h"

#include "editor/PluginEditor.h"

EditorRefresher::EditorRefresher (juce::AudioProcessor& processorToRefresh)
    : processor (processorToRefresh)
{
}

EditorRefresher::~EditorRefresher() { cancelPendingUpdate(); }

void EditorRefresher::request()
{
    triggerAsyncUpdate();

    // On the message thread the update just posted is delivered now, so the editor is current
    // before request() returns.
    if (juce::MessageManager::existsAndIsCurrentThread())
        handleUpdateNowIfNeeded();
}

void EditorRefresher::handleAsyncUpdate()
{
    if (auto* editor = dynamic_cast<PluginEditor*> (processor.getActiveEditor()))
        editor->updateFromProcessor();
}
