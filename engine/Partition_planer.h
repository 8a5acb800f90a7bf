#pragma once

#include "engine/Partition_plan.h"

#include <boost/graph/adjacency_list.hpp>

#include <cstddef>
#include <utility>

namespace kestrix
{
/** Chooses the partitioning of an impulse response with the least modelled processing time.

    A plan is made by building a graph whose vertices are partial splits and whose edges add one
    partition with its cost, searching it and discarding it. The costs come from measurements
    made on the running machine and kept in the module-wide `Partition_planer_wisdom`, so the
    first plan for a block size measures and later ones only look up; the store also keeps the
    plans, so asking again for the same length and block size builds no graph.

    Thread safety: all members are static and may be called from several threads at once; the
    cost store guards itself. Not for the audio thread (allocates, may measure for a long time).
    A failing allocation (std::bad_alloc) propagates to the caller and leaves the cost store as
    it was.
*/
class Partition_planer
{
public:
    /** Vertex (p, s): the partitions chosen so far cover blocks 0 ... p-1, the last one is s
        blocks long. Edges carry their cost in milliseconds. */
    using Graph = boost::adjacency_list<boost::setS,
                                        boost::vecS,
                                        boost::directedS,
                                        std::pair<std::size_t, std::size_t>,
                                        double>;

    /** The plan kept in the cost store, or one made by `make_plan` and kept there. */
    static Partition_plan plan (std::size_t ir_length, std::size_t block_size);

    /** Builds the graph and searches it, whatever the cost store keeps. */
    static Partition_plan make_plan (std::size_t ir_length, std::size_t block_size);

    /** Vertex 0 is the end vertex, vertex 1 the start vertex (one partition of one block). */
    static Graph build_graph (std::size_t count, std::size_t block_size);

    /** Milliseconds of one forward real FFT of length n. */
    static double fft_cost (std::size_t n);

    /** Milliseconds of one complex multiply-accumulate over n complex values. */
    static double cmad_cost (std::size_t n);

    /** Milliseconds of one real multiply-add over n floats. */
    static double mad_cost (std::size_t n);
};
} // namespace kestrix
