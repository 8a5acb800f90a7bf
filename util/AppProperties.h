#pragma once

#include "util/Singleton.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

namespace ux
{
/** The process's application properties, saved when the framework deletes them at shutdown.

    Whoever uses it sets the property-file options first. Message thread, like the framework's
    property files; getInstance() itself may be called from any thread.
*/
struct AppProperties : public juce::ApplicationProperties,
                       public juce::DeletedAtShutdown,
                       public Singleton<AppProperties>
{
    AppProperties();
    ~AppProperties() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppProperties)
};
} // namespace ux
