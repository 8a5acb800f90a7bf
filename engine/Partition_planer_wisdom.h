#pragma once

#include "engine/Partition_plan.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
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

    A plan depends on nothing but the impulse-response length, the block size and the stored
    costs, so the store also keeps the plans made from its costs: a model switch then finds its
    plan instead of building the planner's graph again. Overwriting a cost with another value
    drops every kept plan.

    Thread safety: every `get_*` and `set_*` takes `wisdom_lock` itself, so callers on different
    threads may use the store at once. Cost entries are only added or overwritten, never removed.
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

    /** On a hit writes the kept plan for (ir_length, block_size) to plan and returns true. */
    bool get_plan (std::size_t ir_length, std::size_t block_size, Partition_plan& plan) const;

    /** Keeps `plan` unless a cost was overwritten since `cost_generation` returned
        `generation`, that is, while the plan was being made. */
    void set_plan (std::size_t ir_length,
                   std::size_t block_size,
                   std::uint64_t generation,
                   const Partition_plan& plan);

    /** Counts the overwrites of a cost by another value. */
    std::uint64_t cost_generation() const;

    /** Instantiated for Boost's binary archives. */
    template <class Archive>
    void serialize (Archive& archive, unsigned int version);

    Cost_map fft_costs;  // ms of one forward real FFT of length n
    Cost_map cmad_costs; // ms of one complex multiply-accumulate over n values
    Cost_map mad_costs;  // ms of one real multiply-add over n floats

private:
    std::map<std::pair<std::size_t, std::size_t>, Partition_plan> plans;
    std::uint64_t generation = 0;
};
} // namespace kestrix
