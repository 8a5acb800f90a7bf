/*
 * Checks Partition_planer, which covers a response of L samples with levels of equal partitions
 * whose sizes are powers of two blocks, as the cheapest route through a graph from build_graph
 * priced by costs in the wisdom. The graph's vertices are pairs (covered blocks, last partition
 * size): vertex 0 is the end, vertex 1 is (1, 1) after the first block, and each other edge adds
 * one partition. Small_costs stores binary-exact costs, so durations can be compared with ==; the
 * random test compares the planner with Exhaustive_planner, a memoised recursion over the same
 * moves.
 */
#include "ForcedCosts.h"

#include "engine/Fft_processor_ipp.h"
#include "engine/Partition_planer.h"
#include "engine/Partition_planer_wisdom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <map>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
using kestrix::Partition_level;
using kestrix::Partition_plan;
using kestrix::Partition_planer;

/** Costs of the sizes that plans of up to four blocks use, all exact in binary so that every
    summation order gives the same duration. */
struct Small_costs
{
    // Cost in ms of a transform of 2B samples; the four fields after it are a multiply-accumulate
    // of 2B, a multiply-add of B, and a transform and a multiply-accumulate of 4B.
    double fft_2b;
    double cmad_2b;
    double mad_b;
    double fft_4b;
    double cmad_4b;

    // Stores the five costs under this block size, replacing any earlier values for those sizes.
    void store (std::size_t block_size) const
    {
        auto& wisdom = kestrix::Partition_planer_wisdom::instance();
        const auto tag = kestrix::Fft_processor_ipp::implementation_tag();
        wisdom.set_fft_cost (tag, 2 * block_size, fft_2b);
        wisdom.set_cmad_cost (tag, 2 * block_size, cmad_2b);
        wisdom.set_mad_cost (tag, block_size, mad_b);
        wisdom.set_fft_cost (tag, 4 * block_size, fft_4b);
        wisdom.set_cmad_cost (tag, 4 * block_size, cmad_4b);
    }

    // Cost of a one-block plan: two transforms and one multiply-accumulate of 2B, plus two
    // multiply-adds of B.
    double single_stage() const { return (2.0 * fft_2b + cmad_2b) + 2.0 * mad_b; }
    // Cost of adding one more one-block partition: one multiply-accumulate of 2B and two
    // multiply-adds.
    double one_more_block() const { return cmad_2b + 2.0 * mad_b; }                           // c1
    // Cost of opening a level of two blocks after a one-block level: two transforms of 4B, two
    // multiply-accumulates of 4B and two multiply-adds.
    double new_two_block_level() const { return 2.0 * fft_4b + 2.0 * cmad_4b + 2.0 * mad_b; } // c2
};

// 2 c1 = 3 < c2 = 6.5: four one-block partitions are cheaper than opening a level of two.
constexpr Small_costs uniform_is_cheaper{ 0.5, 1.0, 0.25, 2.0, 1.0 };
// c2 = 4.5 < 2 c1 = 9: a level of two blocks is cheaper than two more one-block partitions.
constexpr Small_costs doubling_is_cheaper{ 0.5, 4.0, 0.25, 1.0, 1.0 };

// Names the formula an edge case's expected duration follows.
enum class Route_cost
{
    single_stage,
    one_more_block,
    three_more_blocks,
    one_more_block_and_new_level
};

struct Edge_case
{
    const char* name;
    // Whole blocks; blocks = 1 with extra = -1 gives B - 1.
    std::size_t blocks; // L = blocks * B + extra
    // Signed so that a case can lie just under a multiple of B.
    std::ptrdiff_t extra;
    Small_costs costs;
    std::vector<Partition_level> levels;
    std::size_t covered_blocks;
    // The duration leaves out the first block whenever L / B is at least two, because routes start
    // at vertex (1, 1); e.g. L = 2B gives only c1 = 1.5 under uniform_is_cheaper.
    Route_cost duration;
};

double expected_duration (const Edge_case& c)
{
    switch (c.duration)
    {
        case Route_cost::single_stage:
            return c.costs.single_stage();
        case Route_cost::one_more_block:
            return c.costs.one_more_block();
        case Route_cost::three_more_blocks:
            return 3.0 * c.costs.one_more_block();
        case Route_cost::one_more_block_and_new_level:
            return c.costs.one_more_block() + c.costs.new_two_block_level();
    }
    // Only reached for a value outside the four enumerators.
    return 0.0;
}

void expect_levels (const Partition_plan& plan, const std::vector<Partition_level>& expected)
{
    // An ASSERT in a void helper returns only from the helper; the caller goes on.
    ASSERT_EQ (plan.levels.size(), expected.size());

    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (plan.levels[i].count, expected[i].count) << "level " << i;
        EXPECT_EQ (plan.levels[i].size, expected[i].size) << "level " << i;
    }
}

TEST (PartitionPlanner, EdgeCasesFollowTheCheapestRoute)
{
    const std::vector<Edge_case> cases{
        { "empty", 0, 0, uniform_is_cheaper, { { 1, 1 } }, 1, Route_cost::single_stage },
        { "L < B", 0, 1, uniform_is_cheaper, { { 1, 1 } }, 1, Route_cost::single_stage },
        { "L = B - 1", 1, -1, uniform_is_cheaper, { { 1, 1 } }, 1, Route_cost::single_stage },
        { "L = B", 1, 0, uniform_is_cheaper, { { 1, 1 } }, 1, Route_cost::single_stage },
        { "L = B + 1", 1, 1, uniform_is_cheaper, { { 2, 1 } }, 2, Route_cost::single_stage },
        { "L = 2B - 1", 2, -1, uniform_is_cheaper, { { 2, 1 } }, 2, Route_cost::single_stage },
        { "L = 2B", 2, 0, uniform_is_cheaper, { { 2, 1 } }, 2, Route_cost::one_more_block },
        { "L = 2B + 1", 2, 1, uniform_is_cheaper, { { 3, 1 } }, 3, Route_cost::one_more_block },
        { "L = 4B, 2 c1 < c2",
          4,
          0,
          uniform_is_cheaper,
          { { 4, 1 } },
          4,
          Route_cost::three_more_blocks },
        { "L = 4B + 1, 2 c1 < c2",
          4,
          1,
          uniform_is_cheaper,
          { { 5, 1 } },
          5,
          Route_cost::three_more_blocks },
        { "L = 4B, c2 < 2 c1",
          4,
          0,
          doubling_is_cheaper,
          { { 2, 1 }, { 1, 2 } },
          4,
          Route_cost::one_more_block_and_new_level },
        { "L = 4B + 1, c2 < 2 c1",
          4,
          1,
          doubling_is_cheaper,
          { { 3, 1 }, { 1, 2 } },
          5,
          Route_cost::one_more_block_and_new_level },
    };

    // The costs are the same for every block size, so routes depend only on the block count; B = 3
    // covers a small odd size.
    for (const std::size_t block_size : { 3u, 64u, 512u })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.name << ", B = " << block_size);
            // Stored again for each case, since the cases switch between cost sets and the keys
            // depend on B.
            c.costs.store (block_size);
            // Signed arithmetic so that extra = -1 gives B - 1 instead of wrapping.
            const auto length = static_cast<std::size_t> (
                static_cast<std::ptrdiff_t> (c.blocks * block_size) + c.extra);

            const auto plan = Partition_planer::plan (length, block_size);

            expect_levels (plan, c.levels);
            EXPECT_EQ (plan.covered_length, c.covered_blocks * block_size);
            EXPECT_EQ (plan.block_size, block_size);
            // Exact comparison, safe because every cost is exact in binary.
            EXPECT_EQ (plan.duration, expected_duration (c));
        }
    }
}

// With 2 c1 = c2 both routes to four blocks cost the same; the route whose last edge the search
// relaxes first (through the two-block level) stays, as Boost's Dijkstra replaces a recorded
// route only by a strictly cheaper one.
TEST (PartitionPlanner, EqualCostsKeepTheRouteFoundFirst)
{
    // c1 = 1.0 + 0.5 = 1.5, so 2 c1 = 3, and c2 = 1.0 + 1.5 + 0.5 = 3.
    constexpr Small_costs tie{ 0.5, 1.0, 0.25, 0.5, 0.75 };
    ASSERT_EQ (2.0 * tie.one_more_block(), tie.new_two_block_level());
    constexpr std::size_t block_size = 128;
    tie.store (block_size);

    const auto plan = Partition_planer::plan (4 * block_size, block_size);

    expect_levels (plan, { { 2, 1 }, { 1, 2 } });
    // One c1 to reach (2, 1), then a level of two at c2 = 2 c1, gives 3 c1 = 4.5.
    EXPECT_EQ (plan.duration, 3.0 * tie.one_more_block());
}

TEST (PartitionPlanner, SingleEdgeGraphForAtMostOneBlock)
{
    constexpr std::size_t block_size = 256;
    uniform_is_cheaper.store (block_size);

    for (const std::size_t count : { 0u, 1u })
    {
        // Counts 0 and 1 both give only the end vertex (0, 0), the start (1, 1) and one edge
        // between them.
        const auto graph = Partition_planer::build_graph (count, block_size);

        ASSERT_EQ (boost::num_vertices (graph), 2u);
        EXPECT_EQ (graph[0], (std::pair<std::size_t, std::size_t>{ 0, 0 }));
        EXPECT_EQ (graph[1], (std::pair<std::size_t, std::size_t>{ 1, 1 }));
        ASSERT_EQ (boost::num_edges (graph), 1u);

        const auto edge = *boost::edges (graph).first;
        EXPECT_EQ (boost::source (edge, graph), 1u);
        EXPECT_EQ (boost::target (edge, graph), 0u);
        EXPECT_EQ (graph[edge], uniform_is_cheaper.single_stage());
    }
}

// Vertex indices follow the order in which the loops create them, a source before its target,
// and decide which of two equally cheap routes the search keeps; every edge carries the cost of
// the partition it adds, an edge to the end vertex none.
TEST (PartitionPlanner, FourBlockGraphIsBuiltInLoopOrder)
{
    constexpr std::size_t block_size = 64;
    const auto& costs = uniform_is_cheaper;
    costs.store (block_size);
    const auto c1 = costs.one_more_block();
    const auto c2 = costs.new_two_block_level();
    // A further two-block partition: one multiply-accumulate of 2B and four multiply-adds, 1.0 +
    // 1.0 = 2.0 here.
    const auto one_more_of_two = costs.cmad_2b + 4.0 * costs.mad_b;

    const auto graph = Partition_planer::build_graph (4, block_size);

    const std::vector<std::pair<std::size_t, std::size_t>> vertices{ { 0, 0 }, { 1, 1 }, { 2, 1 },
                                                                     { 3, 1 }, { 4, 2 }, { 2, 2 },
                                                                     { 4, 1 }, { 5, 2 }, { 3, 2 } };
    ASSERT_EQ (boost::num_vertices (graph), vertices.size());

    for (std::size_t v = 0; v < vertices.size(); ++v)
        EXPECT_EQ (graph[v], vertices[v]) << "vertex " << v;

    using Edge = std::tuple<std::size_t, std::size_t, double>;
    const std::vector<Edge> expected{ { 1, 2, c1 },
                                      { 2, 3, c1 },
                                      { 2, 4, c2 },
                                      { 3, 6, c1 },
                                      { 3, 7, c2 },
                                      { 4, 0, 0.0 },
                                      { 5, 4, one_more_of_two },
                                      { 6, 0, 0.0 },
                                      { 7, 0, 0.0 },
                                      { 8, 7, one_more_of_two } };
    std::vector<Edge> edges;

    for (const auto edge : boost::make_iterator_range (boost::edges (graph)))
        edges.emplace_back (boost::source (edge, graph), boost::target (edge, graph), graph[edge]);

    // Sorted by source, then target, so the check does not depend on the order in which Boost
    // lists edges.
    std::sort (edges.begin(), edges.end());
    EXPECT_EQ (edges, expected);
}

// x & (x - 1) clears the lowest set bit, so it is zero only for powers of two; e.g. 8 & 7 = 0 but
// 6 & 5 = 4. Zero is excluded.
bool is_power_of_two (std::size_t x) { return x != 0 && (x & (x - 1)) == 0; }

TEST (PartitionPlanner, GraphEdgesAddOnePartitionEach)
{
    constexpr std::size_t block_size = 32;

    for (const std::size_t count : { 2u, 3u, 4u, 9u, 17u, 64u })
    {
        SCOPED_TRACE (testing::Message() << "count = " << count);
        // The default cost model prices every transform size up to twice the response.
        test_support::force_costs (block_size, count * block_size, {});
        const auto graph = Partition_planer::build_graph (count, block_size);

        EXPECT_EQ (graph[0], (std::pair<std::size_t, std::size_t>{ 0, 0 }));
        EXPECT_EQ (graph[1], (std::pair<std::size_t, std::size_t>{ 1, 1 }));

        std::size_t end_edges = 0;

        for (const auto edge : boost::make_iterator_range (boost::edges (graph)))
        {
            const auto [p, s] = graph[boost::source (edge, graph)];
            const auto target = boost::target (edge, graph);

            // Edges into the end vertex leave only from a full cover and cost nothing.
            if (target == 0)
            {
                ++end_edges;
                EXPECT_GE (p, count);
                EXPECT_EQ (graph[edge], 0.0);
                continue;
            }

            const auto [q, e] = graph[target];
            EXPECT_LT (p, count);
            // Each edge adds one partition of e blocks to the p blocks already covered.
            EXPECT_EQ (q, p + e);
            EXPECT_LE (e, p) << "a partition of e blocks starts at block e or later";
            // The new size is the last size times a power of two, so levels never shrink.
            EXPECT_TRUE (e >= s && e % s == 0 && is_power_of_two (e / s));
            EXPECT_GT (graph[edge], 0.0);
        }

        EXPECT_GT (end_edges, 0u);
    }
}

/** Cheapest cost from the start partition to a full cover, by exhaustive recursion over every
    allowed next partition: an independent check of the graph search. */
class Exhaustive_planner
{
public:
    Exhaustive_planner (std::size_t block_count, std::size_t samples_per_block)
        : count (block_count), block_size (samples_per_block)
    {
    }

    double cheapest()
    {
        // Same price as the single edge of a graph for at most one block.
        if (count <= 1)
            return (2.0 * Partition_planer::fft_cost (2 * block_size)
                    + Partition_planer::cmad_cost (2 * block_size))
                   + 2.0 * Partition_planer::mad_cost (block_size);

        // Starts, like the graph, after the first one-block partition, whose cost is not counted.
        return cheapest_from (1, 1);
    }

private:
    // Cheapest cost of covering the rest, given `covered` blocks so far and a last partition of
    // `last` blocks.
    double cheapest_from (std::size_t covered, std::size_t last)
    {
        if (covered >= count)
            return 0.0;

        const auto known = memo.find ({ covered, last });

        if (known != memo.end())
            return known->second;

        auto best = std::numeric_limits<double>::infinity();

        // Partition sizes double from `last` while they fit within the blocks covered so far, the
        // rule the graph keeps; e.g. covered = 3, last = 1 tries 1 and 2.
        for (auto next = last; next <= covered; next *= 2)
            best = std::min (best, edge_cost (next, last) + cheapest_from (covered + next, next));

        memo[{ covered, last }] = best;
        return best;
    }

    // Keeping the size costs one multiply-accumulate of 2B; moving up to `next` costs two
    // transforms and one multiply-accumulate of 2 * next * B plus one at n / last. Both add 2 *
    // last multiply-adds.
    double edge_cost (std::size_t next, std::size_t last) const
    {
        const auto mad = static_cast<double> (2 * last) * Partition_planer::mad_cost (block_size);

        if (next == last)
            return Partition_planer::cmad_cost (2 * block_size) + mad;

        const auto n = 2 * next * block_size;
        return 2.0 * Partition_planer::fft_cost (n) + Partition_planer::cmad_cost (n)
               + Partition_planer::cmad_cost (n / last) + mad;
    }

    std::size_t count;
    std::size_t block_size;
    // Keyed by (covered, last), which fixes the cost of everything after it, so each state is
    // solved once.
    std::map<std::pair<std::size_t, std::size_t>, double> memo;
};

void expect_valid_plan (const Partition_plan& plan, std::size_t length, std::size_t block_size)
{
    // Checks that the plan starts with one-block partitions, levels have at least one partition,
    // sizes are powers of two and strictly growing, and each partition after the first starts at
    // or beyond its own size in blocks.
    ASSERT_FALSE (plan.levels.empty());
    EXPECT_EQ (plan.levels.front().size, 1);
    EXPECT_EQ (plan.block_size, block_size);

    std::size_t start_block = 0;
    int previous_size = 0;
    bool first_partition = true;

    for (const auto& level : plan.levels)
    {
        EXPECT_GE (level.count, 1);
        EXPECT_TRUE (is_power_of_two ((std::size_t) level.size)) << level.size;
        EXPECT_GT (level.size, previous_size);
        previous_size = level.size;

        for (int k = 0; k < level.count; ++k)
        {
            if (! first_partition)
            {
                EXPECT_GE (start_block, (std::size_t) level.size)
                    << "a partition of " << level.size << " blocks starts at block " << start_block;
            }

            first_partition = false;
            start_block += (std::size_t) level.size;
        }
    }

    // Covered length is the sum of the partition sizes in samples, and never less than L.
    EXPECT_EQ (plan.covered_length, start_block * block_size);
    EXPECT_GE (plan.covered_length, length);
}

bool same_plan (const Partition_plan& a, const Partition_plan& b)
{
    if (a.levels.size() != b.levels.size())
        return false;

    for (std::size_t i = 0; i < a.levels.size(); ++i)
        if (a.levels[i].count != b.levels[i].count || a.levels[i].size != b.levels[i].size)
            return false;

    // Exact equality throughout, durations included.
    return a.duration == b.duration && a.covered_length == b.covered_length
           && a.block_size == b.block_size;
}

TEST (PartitionPlanner, RandomPlansAreValidCheapestAndRepeatable)
{
    // A fixed seed makes every run try the same 150 cases.
    std::mt19937 random (20240611);
    std::uniform_int_distribution<std::size_t> block_sizes (1, 2048);
    std::uniform_int_distribution<std::size_t> block_counts (0, 300);
    std::uniform_real_distribution<double> exponents (-2.0, 2.0);

    for (int trial = 0; trial < 150; ++trial)
    {
        const auto block_size = block_sizes (random);
        // Up to 300 whole blocks plus up to one more block of samples, so the length may or may
        // not be a multiple of B.
        const auto length = block_counts (random) * block_size
                            + std::uniform_int_distribution<std::size_t> (0, block_size) (random);

        // Relative prices of transforms and multiply-accumulates spread over four decades, so
        // that uniform and strongly growing partitions both win somewhere.
        test_support::Cost_model model;
        model.fft_per_sample_and_stage *= std::pow (10.0, exponents (random));
        model.cmad_per_value *= std::pow (10.0, exponents (random));
        model.mad_per_float *= std::pow (10.0, exponents (random));
        test_support::force_costs (block_size, length, model);

        SCOPED_TRACE (testing::Message()
                      << "trial " << trial << ": L = " << length << ", B = " << block_size);

        const auto plan = Partition_planer::plan (length, block_size);

        expect_valid_plan (plan, length, block_size);
        // The exhaustive search works in whole blocks, L / B rounded down.
        const auto cheapest = Exhaustive_planner (length / block_size, block_size).cheapest();
        // With random costs the two searches add in different orders, so a relative 1e-12 is
        // allowed instead of ==.
        EXPECT_NEAR (plan.duration, cheapest, 1.0e-12 * cheapest);
        // Planning twice with unchanged costs must give the same plan.
        EXPECT_TRUE (same_plan (plan, Partition_planer::plan (length, block_size)));
    }
}

// A model switch asks again for a plan it had before; the kept plan must be the one the
// planner would make now, also after a cost has changed.
TEST (PartitionPlanner, KeptPlansAreFreshPlansOfTheCurrentCosts)
{
    constexpr std::size_t block_size = 48;
    constexpr std::size_t length = 4 * block_size;

    uniform_is_cheaper.store (block_size);
    // plan() is compared with make_plan() after each change of costs: a stored plan must still
    // equal a fresh one.
    const auto uniform = Partition_planer::plan (length, block_size);
    EXPECT_TRUE (same_plan (uniform, Partition_planer::make_plan (length, block_size)));
    EXPECT_TRUE (same_plan (Partition_planer::plan (length, block_size), uniform));
    ASSERT_EQ (uniform.levels.size(), 1u);

    doubling_is_cheaper.store (block_size);
    const auto doubling = Partition_planer::plan (length, block_size);
    EXPECT_TRUE (same_plan (doubling, Partition_planer::make_plan (length, block_size)));
    // Four blocks under doubling costs give two levels, (2, 1) and (1, 2).
    EXPECT_EQ (doubling.levels.size(), 2u) << "a plan of the old costs was kept";

    uniform_is_cheaper.store (block_size);
    EXPECT_TRUE (same_plan (Partition_planer::plan (length, block_size), uniform));
}

TEST (PartitionPlanner, LongPartitionsArePricedOut)
{
    // Transforms of 131072 points and more cost 1000000 ms, so with B = 8192 a level of two
    // blocks (a transform of 4B = 32768 points) is still possible but a level of eight blocks
    // (131072 points) is not, however cheap the smaller operations are.
    constexpr std::size_t block_size = 8192;
    constexpr std::size_t length = 64 * block_size;
    test_support::Cost_model model;
    model.cmad_per_value = 1.0; // multiply-accumulates so dear that only transforms matter
    test_support::force_costs (block_size, length, model);

    const auto plan = Partition_planer::plan (length, block_size);

    expect_valid_plan (plan, length, block_size);
    // At most four blocks per partition, that is transforms of at most 8B = 65536 points.
    EXPECT_LE (plan.levels.back().size, 4);
    EXPECT_LT (plan.duration, 1000000.0);
}
} // namespace
