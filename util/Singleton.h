#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace ux
{
/** The framework's singleton convention for the utility classes, written once.

    Derived inherits getInstance(), which builds the object on first use under the class's own
    _singletonLock, and clearSingletonInstance(), which Derived's destructor calls so that the next
    getInstance() after a deletion (the framework's at shutdown) builds a new object. Each Derived
    gets its own static members. getInstance() may be called from any thread.
*/
template <typename Derived>
class Singleton
{
public:
    /** The shared instance, created by the first call; null when called from inside the
        constructor, so that a constructor that asks for its own instance cannot recurse. */
    static Derived* getInstance()
    {
        if (auto* instance = _singletonInstance.load (std::memory_order_acquire))
            return instance;

        const juce::ScopedLock lock (_singletonLock);

        if (_singletonInstance.load (std::memory_order_acquire) == nullptr && ! _singletonCreating)
        {
            Derived* created = nullptr;

            {
                const juce::ScopedValueSetter<bool> creating (_singletonCreating, true);
                created = new Derived();
            }

            _singletonInstance.store (created, std::memory_order_release);
        }

        return _singletonInstance.load (std::memory_order_acquire);
    }

    /** Forgets the shared instance if it is this object. */
    void clearSingletonInstance() noexcept
    {
        Derived* expected = static_cast<Derived*> (this);
        _singletonInstance.compare_exchange_strong (expected,
                                                    nullptr,
                                                    std::memory_order_acq_rel,
                                                    std::memory_order_acquire);
    }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    // Read without the lock by getInstance(), so it is published with release ordering only
    // once the object is completely built.
    static inline std::atomic<Derived*> _singletonInstance{ nullptr };
    static inline juce::CriticalSection _singletonLock;
    static inline bool _singletonCreating = false;
};
} // namespace ux
