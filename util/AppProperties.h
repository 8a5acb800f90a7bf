#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <atomic>

namespace ux
{
/** The process's application properties, saved when the framework deletes them at shutdown.

    Whoever uses it sets the property-file options first. Message thread, like the framework's
    property files; getInstance() itself may be called from any thread.
*/
struct AppProperties : public juce::ApplicationProperties, public juce::DeletedAtShutdown
{
    AppProperties();
    ~AppProperties() override;

    /** The shared instance, created by the first call. */
    static AppProperties* getInstance();

    /** Forgets the shared instance if it is this object. */
    void clearSingletonInstance() noexcept;

private:
    static std::atomic<AppProperties*> _singletonInstance;
    static juce::CriticalSection _singletonLock;
    static bool _singletonCreating;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppProperties)
};
} // namespace ux
