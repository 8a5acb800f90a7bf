/*
 * Implements the module-wide cost store and its plan cache, all behind the one `wisdom_lock`.
 * Costs are looked up and stored per (tag, n), and plans per (ir_length, block_size). The planner
 * reads `cost_generation` before making a plan and passes that value to `set_plan`. Because any
 * cost overwrite raises `generation` and empties `plans`, a plan built from costs that changed
 * meanwhile is never kept.
 */
#include "engine/Partition_planer_wisdom.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>

#include <cmath>

namespace kestrix
{
const double pi = 4.0 * std::atan (1.0);

juce::CriticalSection wisdom_lock;

// A function-local static is initialised once, on the first call, and C++ makes that
// initialisation safe when several threads call at once.
Partition_planer_wisdom& Partition_planer_wisdom::instance()
{
    static Partition_planer_wisdom wisdom;
    return wisdom;
}

bool Partition_planer_wisdom::get_cost (const Cost_map& costs,
                                        const std::string& tag,
                                        std::size_t n,
                                        double& ms) const
{
    const juce::ScopedLock lock (wisdom_lock);
    const auto found = costs.find ({ tag, n });

    if (found == costs.end())
        return false;

    ms = found->second;
    return true;
}

void Partition_planer_wisdom::set_cost (Cost_map& costs,
                                        const std::string& tag,
                                        std::size_t n,
                                        double ms)
{
    const juce::ScopedLock lock (wisdom_lock);
    // `try_emplace` leaves an existing entry untouched and reports `inserted` as false, so the
    // value can be compared before anything changes.
    const auto [entry, inserted] = costs.try_emplace ({ tag, n }, ms);

    // Storing an equal value again changes nothing, so two threads that measure the same size
    // alike keep the plans. For example, 0.5 stored over 0.5 returns here, while 0.6 stored over
    // 0.5 moves generation from 4 to 5 and drops every plan.
    if (inserted || entry->second == ms)
        return;

    // Plans made from the old value are no longer what the planner would make.
    entry->second = ms;
    ++generation;
    plans.clear();
}

bool Partition_planer_wisdom::get_plan (std::size_t ir_length,
                                        std::size_t block_size,
                                        Partition_plan& plan) const
{
    const juce::ScopedLock lock (wisdom_lock);
    const auto found = plans.find ({ ir_length, block_size });

    if (found == plans.end())
        return false;

    plan = found->second;
    return true;
}

void Partition_planer_wisdom::set_plan (std::size_t ir_length,
                                        std::size_t block_size,
                                        std::uint64_t plan_generation,
                                        const Partition_plan& plan)
{
    // Impulse responses come in a few lengths per rate, so this bound is only reached by
    // unusual use; starting afresh then is cheaper than tracking which plan is oldest.
    constexpr std::size_t most_plans_kept = 256;

    const juce::ScopedLock lock (wisdom_lock);

    // A planner that read generation 4 before another thread overwrote a cost (making it 5) finds
    // the values differ, and its plan is discarded.
    if (plan_generation != generation)
        return;

    // When 256 plans are held, the next store empties the map and then inserts, leaving one plan.
    if (plans.size() >= most_plans_kept)
        plans.clear();

    // A plan already kept for the same key is replaced.
    plans[{ ir_length, block_size }] = plan;
}

std::uint64_t Partition_planer_wisdom::cost_generation() const
{
    // Read under the lock, because `set_cost` may change the counter on another thread.
    const juce::ScopedLock lock (wisdom_lock);
    return generation;
}

// These typed accessors pick the matching map and lock through `get_cost` or `set_cost`.
bool Partition_planer_wisdom::get_fft_cost (const std::string& tag, std::size_t n, double& ms) const
{
    return get_cost (fft_costs, tag, n, ms);
}

bool Partition_planer_wisdom::get_cmad_cost (const std::string& tag,
                                             std::size_t n,
                                             double& ms) const
{
    return get_cost (cmad_costs, tag, n, ms);
}

bool Partition_planer_wisdom::get_mad_cost (const std::string& tag, std::size_t n, double& ms) const
{
    return get_cost (mad_costs, tag, n, ms);
}

void Partition_planer_wisdom::set_fft_cost (const std::string& tag, std::size_t n, double ms)
{
    set_cost (fft_costs, tag, n, ms);
}

void Partition_planer_wisdom::set_cmad_cost (const std::string& tag, std::size_t n, double ms)
{
    set_cost (cmad_costs, tag, n, ms);
}

void Partition_planer_wisdom::set_mad_cost (const std::string& tag, std::size_t n, double ms)
{
    set_cost (mad_costs, tag, n, ms);
}

// Only the three cost maps are archived, always in this order, which reading a binary archive
// relies on. The kept plans and the generation count are not part of the archive.
template <class Archive>
void Partition_planer_wisdom::serialize (Archive& archive, unsigned int)
{
    archive& BOOST_SERIALIZATION_NVP (fft_costs);
    archive& BOOST_SERIALIZATION_NVP (cmad_costs);
    archive& BOOST_SERIALIZATION_NVP (mad_costs);
}

// The template is defined in this file, so only these two archive types can be used with it.
template void Partition_planer_wisdom::serialize (boost::archive::binary_oarchive&, unsigned int);
template void Partition_planer_wisdom::serialize (boost::archive::binary_iarchive&, unsigned int);
} // namespace kestrix
