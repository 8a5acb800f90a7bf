#include "util/AppProperties.h"

namespace ux
{
std::atomic<AppProperties*> AppProperties::_singletonInstance{ nullptr };
juce::CriticalSection AppProperties::_singletonLock;
bool AppProperties::_singletonCreating = false;

AppProperties::AppProperties() = default;

AppProperties::~AppProperties()
{
    // The common file is saved only if the user file saved (or is absent). Closing the files
    // would write the common one regardless, so its pending changes are dropped when the user
    // file could not be written.
    if (! saveIfNeeded())
        if (auto* common = getCommonSettings (false))
            common->setNeedsToBeSaved (false);

    clearSingletonInstance();
}

AppProperties* AppProperties::getInstance()
{
    if (auto* instance = _singletonInstance.load (std::memory_order_acquire))
        return instance;

    const juce::ScopedLock lock (_singletonLock);

    if (_singletonInstance.load (std::memory_order_acquire) == nullptr && ! _singletonCreating)
    {
        AppProperties* created = nullptr;

        {
            const juce::ScopedValueSetter<bool> creating (_singletonCreating, true);
            created = new AppProperties();
        }

        _singletonInstance.store (created, std::memory_order_release);
    }

    return _singletonInstance.load (std::memory_order_acquire);
}

void AppProperties::clearSingletonInstance() noexcept
{
    auto* expected = this;
    _singletonInstance.compare_exchange_strong (expected,
                                                nullptr,
                                                std::memory_order_acq_rel,
                                                std::memory_order_acquire);
}
} // namespace ux
