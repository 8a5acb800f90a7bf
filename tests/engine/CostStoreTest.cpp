/*
 * Checks how the planner's cost measurements fft_cost, cmad_cost and mad_cost use the shared
 * Partition_planer_wisdom instance as a cache keyed by implementation tag and size. A table of
 * Measurement records pairs each cost function with pointers to its own getter, setter and map, so
 * most cases run once per measurement. An AllocationCounter tells a real measurement, which
 * allocates, from a lookup, which does not. The singleton keeps its entries from case to case, so
 * cases pick sizes not stored yet and assert that first. Other cases cover the size limit,
 * concurrent stores and lookups, and Boost binary serialization.
 */
#include "AllocationCounter.h"

#include "engine/Fft_processor_ipp.h"
#include "engine/Partition_planer.h"
#include "engine/Partition_planer_wisdom.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
using kestrix::Partition_planer;
using kestrix::Partition_planer_wisdom;
using test_support::AllocationCounter;

// The tag under which this implementation's measurements are stored and looked up.
const std::string tag = kestrix::Fft_processor_ipp::implementation_tag();

/** One of the three measurements with the lookup and store of its own map. */
struct Measurement
{
    const char* name;
    double (*cost) (std::size_t);
    bool (Partition_planer_wisdom::*get) (const std::string&, std::size_t, double&) const;
    void (Partition_planer_wisdom::*set) (const std::string&, std::size_t, double);
    // A pointer to the measurement's own map in the wisdom, read directly by entries_of.
    Partition_planer_wisdom::Cost_map Partition_planer_wisdom::*map;
};

// The order fft, cmad, mad matters: later cases pick entries by index, and at_a_fresh_size_each
// gives the i-th entry the size first_size + i.
const Measurement measurements[]{
    { "fft",
      &Partition_planer::fft_cost,
      &Partition_planer_wisdom::get_fft_cost,
      &Partition_planer_wisdom::set_fft_cost,
      &Partition_planer_wisdom::fft_costs },
    { "cmad",
      &Partition_planer::cmad_cost,
      &Partition_planer_wisdom::get_cmad_cost,
      &Partition_planer_wisdom::set_cmad_cost,
      &Partition_planer_wisdom::cmad_costs },
    { "mad",
      &Partition_planer::mad_cost,
      &Partition_planer_wisdom::get_mad_cost,
      &Partition_planer_wisdom::set_mad_cost,
      &Partition_planer_wisdom::mad_costs },
};

Partition_planer_wisdom& wisdom() { return Partition_planer_wisdom::instance(); }

bool is_stored (const Measurement& m, std::size_t n)
{
    // Only the getter's result matters; the value it writes is discarded.
    double ms = 0.0;
    return (wisdom().*m.get) (tag, n, ms);
}

std::size_t entries_of (const Measurement& m)
{
    // The map is read directly rather than through a getter, so kestrix::wisdom_lock is held
    // around the size read.
    const juce::ScopedLock lock (kestrix::wisdom_lock);
    return (wisdom().*m.map).size();
}

/** Runs `check` (measurement, n) for each measurement at a size of its own from `first_size`
    on, not stored yet, so that the cases also hold when they run in one process one after the
    other. */
template <typename Check>
void at_a_fresh_size_each (std::size_t first_size, Check&& check)
{
    for (std::size_t i = 0; i < std::size (measurements); ++i)
    {
        const auto& m = measurements[i];
        // For example, a first_size of 1100 gives fft 1100, cmad 1101 and mad 1102. A failing
        // ASSERT returns from this helper and skips the remaining measurements.
        const auto n = first_size + i;
        SCOPED_TRACE (m.name);
        ASSERT_FALSE (is_stored (m, n));
        check (m, n);
    }
}

// Costs measured with another transform implementation say nothing about this one: the
// measurements find only what was stored under their own implementation's tag, and leave the
// other implementation's entries as they were.
TEST (CostStore, CostsStoredUnderAnotherTagAreMeasuredAgain)
{
    // The foreign value of 123456 ms lies far from any real measurement, so EXPECT_NE can tell a
    // fresh measurement from a value taken from the other tag.
    const std::string other_tag = "j";
    ASSERT_NE (other_tag, tag);
    constexpr double foreign_ms = 123456.0;

    at_a_fresh_size_each (1100,
                          [&] (const Measurement& m, std::size_t n)
                          {
                              (wisdom().*m.set) (other_tag, n, foreign_ms);

                              double ms = 0.0;
                              {
                                  // Measuring allocates while a lookup does not, so a non-zero
                                  // count shows the cost was measured.
                                  AllocationCounter allocations;
                                  ms = m.cost (n);
                                  EXPECT_GT (allocations.count(), 0u)
                                      << "measured, not taken from the other tag";
                              }
                              EXPECT_NE (ms, foreign_ms);

                              double stored = -1.0;
                              EXPECT_TRUE ((wisdom().*m.get) (tag, n, stored));
                              EXPECT_EQ (stored, ms);

                              double foreign = -1.0;
                              EXPECT_TRUE ((wisdom().*m.get) (other_tag, n, foreign));
                              EXPECT_EQ (foreign, foreign_ms);
                          });
}

// From 131072 on, every cost returns the fixed 1000000.0 without allocating and stores nothing, so
// the entry count stays the same.
TEST (CostStore, SizesFromTheLimitOnAreNeverMeasured)
{
    for (const auto& m : measurements)
    {
        SCOPED_TRACE (m.name);
        const auto entries = entries_of (m);

        // The limit itself, one past it, and 2^20.
        for (const std::size_t n : { 131072u, 131073u, 1u << 20 })
        {
            AllocationCounter allocations;
            EXPECT_EQ (m.cost (n), 1000000.0);
            EXPECT_EQ (allocations.count(), 0u);
            EXPECT_FALSE (is_stored (m, n));
        }

        EXPECT_EQ (entries_of (m), entries);
    }
}

TEST (CostStore, LargestMeasuredSizeIsMeasuredAndStored)
{
    const auto& fft = measurements[0];
    // 131071 lies one below the limit, so it is still measured and then stored; the ASSERT makes
    // sure no earlier case stored it.
    ASSERT_FALSE (is_stored (fft, 131071));

    const auto ms = Partition_planer::fft_cost (131071);

    double stored = -1.0;
    EXPECT_TRUE (wisdom().get_fft_cost (tag, 131071, stored));
    EXPECT_EQ (stored, ms);
    EXPECT_TRUE (std::isfinite (ms));
    EXPECT_GT (ms, 0.0);
}

TEST (CostStore, SecondCallReturnsTheStoredResultWithoutMeasuring)
{
    at_a_fresh_size_each (1000,
                          [] (const Measurement& m, std::size_t n)
                          {
                              double first = 0.0;
                              {
                                  AllocationCounter allocations;
                                  first = m.cost (n);
                                  EXPECT_GT (allocations.count(), 0u) << "the first call measures";
                              }
                              EXPECT_TRUE (is_stored (m, n));

                              AllocationCounter allocations;
                              EXPECT_EQ (m.cost (n), first);
                              EXPECT_EQ (allocations.count(), 0u)
                                  << "the second call only looks up";
                          });
}

TEST (CostStore, TheThreeMapsAreIndependent)
{
    // No other case here stores 1024, and only the fft entry is asserted absent before the fft
    // measurement runs.
    constexpr std::size_t n = 1024;
    const auto& fft = measurements[0];
    const auto& cmad = measurements[1];
    const auto& mad = measurements[2];
    ASSERT_FALSE (is_stored (fft, n));

    Partition_planer::fft_cost (n);

    EXPECT_TRUE (is_stored (fft, n));
    EXPECT_FALSE (is_stored (cmad, n));
    EXPECT_FALSE (is_stored (mad, n));

    AllocationCounter allocations;
    // An allocation shows that cmad was measured for itself instead of being taken from the fft
    // entry at the same size.
    Partition_planer::cmad_cost (n);
    EXPECT_GT (allocations.count(), 0u) << "the multiply-accumulate is measured for itself";
    EXPECT_TRUE (is_stored (cmad, n));
    EXPECT_FALSE (is_stored (mad, n));
}

TEST (CostStore, StoredCostIsUsedUnderItsTagOnly)
{
    for (const auto& m : measurements)
    {
        SCOPED_TRACE (m.name);
        (wisdom().*m.set) (tag, 64, 2.5);

        AllocationCounter allocations;
        // A stored cost is returned as it is, without allocating, even one no measurement would
        // give.
        EXPECT_EQ (m.cost (64), 2.5);
        EXPECT_EQ (allocations.count(), 0u);

        double ms = 0.0;
        EXPECT_TRUE ((wisdom().*m.get) (tag, 64, ms));
        EXPECT_EQ (ms, 2.5);

        double untouched = -7.0;
        // A miss returns false and leaves the output variable at its sentinel of -7.
        EXPECT_FALSE ((wisdom().*m.get) ("j", 64, untouched));
        EXPECT_EQ (untouched, -7.0);

        (wisdom().*m.set) (tag, 64, 3.75);
        EXPECT_EQ (m.cost (64), 3.75) << "a store overwrites";
    }
}

TEST (CostStore, ConcurrentStoresAndLookupsLoseNothing)
{
    constexpr int threads = 4;
    constexpr std::size_t per_thread = 300;
    // Sizes from 500000 up lie beyond the measuring limit, so in this case they only ever enter
    // the map through set_cmad_cost.
    constexpr std::size_t first_size = 500000; // beyond anything measured, so only stored
    std::vector<std::thread> workers;

    for (int t = 0; t < threads; ++t)
        workers.emplace_back (
            [t]
            {
                for (std::size_t k = 0; k < per_thread; ++k)
                {
                    // Each thread stores its own range of 300 sizes. Its lookup of n - k / 2 stays
                    // within that range and reads a size the same thread has already stored, while
                    // other threads keep writing.
                    const auto n = first_size + (std::size_t) t * per_thread + k;
                    wisdom().set_cmad_cost (tag, n, (double) n);
                    double ms = 0.0;
                    wisdom().get_cmad_cost (tag, n - k / 2, ms);
                }
            });

    for (auto& worker : workers)
        worker.join();

    // After the joins, all 4 × 300 = 1200 sizes must be found holding their own size as the cost.
    for (std::size_t n = first_size; n < first_size + threads * per_thread; ++n)
    {
        double ms = 0.0;
        ASSERT_TRUE (wisdom().get_cmad_cost (tag, n, ms)) << n;
        EXPECT_EQ (ms, (double) n);
    }
}

TEST (CostStore, SerializesAllThreeMapsInBinaryArchives)
{
    // A local instance rather than the singleton, filled under two tags and in all three maps.
    Partition_planer_wisdom original;
    original.set_fft_cost ("i", 1024, 0.5);
    original.set_cmad_cost ("i", 2048, 0.25);
    original.set_mad_cost ("i", 512, 0.125);
    original.set_mad_cost ("x", 3, 9.0);

    std::stringstream archive_data;
    {
        // The output archive ends with this scope, before the input archive reads the stream.
        boost::archive::binary_oarchive out (archive_data);
        // Boost serialization's output operator expects a const object, hence the const reference.
        const auto& saved = original;
        out << saved;
    }

    Partition_planer_wisdom restored;
    {
        boost::archive::binary_iarchive in (archive_data);
        in >> restored;
    }

    EXPECT_EQ (restored.fft_costs, original.fft_costs);
    EXPECT_EQ (restored.cmad_costs, original.cmad_costs);
    EXPECT_EQ (restored.mad_costs, original.mad_costs);
}
} // namespace
