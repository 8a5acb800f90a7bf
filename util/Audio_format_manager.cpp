#include "util/Audio_format_manager.h"

namespace ux
{
std::atomic<Audio_format_manager*> Audio_format_manager::_singletonInstance{ nullptr };
juce::CriticalSection Audio_format_manager::_singletonLock;
bool Audio_format_manager::_singletonCreating = false;

Audio_format_manager::Audio_format_manager() { registerBasicFormats(); }

Audio_format_manager::~Audio_format_manager() { clearSingletonInstance(); }

Audio_format_manager* Audio_format_manager::getInstance()
{
    if (auto* instance = _singletonInstance.load (std::memory_order_acquire))
        return instance;

    const juce::ScopedLock lock (_singletonLock);

    if (_singletonInstance.load (std::memory_order_acquire) == nullptr && ! _singletonCreating)
    {
        Audio_format_manager* created = nullptr;

        {
            // A call from inside the constructor finds the flag set and gets null instead of
            // recursing into a second object.
            const juce::ScopedValueSetter<bool> creating (_singletonCreating, true);
            created = new Audio_format_manager();
        }

        _singletonInstance.store (created, std::memory_order_release);
    }

    return _singletonInstance.load (std::memory_order_acquire);
}

void Audio_format_manager::clearSingletonInstance() noexcept
{
    auto* expected = this;
    _singletonInstance.compare_exchange_strong (expected,
                                                nullptr,
                                                std::memory_order_acq_rel,
                                                std::memory_order_acquire);
}
} // namespace ux
