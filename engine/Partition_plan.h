#pragma once

#include <cstddef>
#include <vector>

namespace kestrix
{
/** A run of equally long partitions in a partition plan. */
struct Partition_level
{
    int count = 0; // partitions in this level, at least 1 in a plan
    int size = 0;  // partition length in host blocks, a power of two
};

/** The split of an impulse response into partitions, as chosen by `Partition_planer::plan`.

    A plain value: headers that only keep a plan include this one, so that they stay free of the
    graph library the planner uses.
*/
struct Partition_plan
{
    std::vector<Partition_level> levels; // shortest level first; sizes strictly increase
    double duration = 0.0;               // modelled processing time per block, ms
    std::size_t covered_length = 0;      // samples covered by all partitions
    std::size_t block_size = 0;          // host block size the plan was made for
};
} // namespace kestrix
