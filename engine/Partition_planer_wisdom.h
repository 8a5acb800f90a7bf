#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <map>
#include <string>
#include <utility>

namespace kestrix
{
/** 4 atan(1), the scalar of the multiply-add cost measurement. */
extern const double pi;

/** Guards every lookup in and store to the cost store; created when the module loads. */
extern juce::CriticalSection wisdom_lock;

/** The module-wide store of measured processing costs, keyed by (FFT implementation tag, n).

    One instance per loaded module, shared by every plug-in instance, so that only the first plan
    for a block size pays for the measurements. It lives in memory only.

    Thread safety: every `get_*` and `set_*` takes `wisdom_lock` itself, so callers on different
    threads may use the store at once. Entries are only added or overwritten, never removed.
    A store that fails to allocate (std::bad_alloc) is left as it was.
*/
class Partition_planer_wisdom
{
public:
    using Cost_map = std::map<std::pair<std::string, std::size_t>, double>;

    static Partition_planer_wisdom& instance();

    /** On a hit writes the stored milliseconds to ms and returns true; otherwise leaves ms. */
    bool get_cost (const Cost_map& costs, const std::string& tag, std::size_t n, double& ms) const;
    void set_cost (Cost_map& costs, const std::string& tag, std::size_t n, double ms);

    bool get_fft_cost (const std::string& tag, std::size_t n, double& ms) const;
    bool get_cmad_cost (const std::string& tag, std::size_t n, double& ms) const;
    bool get_mad_cost (const std::string& tag, std::size_t n, double& ms) const;

    void set_fft_cost (const std::string& tag, std::size_t n, double ms);
    void set_cmad_cost (const std::string& tag, std::size_t n, double ms);
    void set_mad_cost (const std::string& tag, std::size_t n, double ms);

    /** Instantiated for Boost's binary archives. */
    template <class Archive>
    void serialize (Archive& archive, unsigned int version);

    Cost_map fft_costs;  // ms of one forward real FFT of length n
    Cost_map cmad_costs; // ms of one complex multiply-accumulate over n values
    Cost_map mad_costs;  // ms of one real multiply-add over n floats
};
} // namespace kestrix
