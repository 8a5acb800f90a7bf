#include "engine/Partition_planer.h"

#include "engine/Partition_planer_wisdom.h"

#include <boost/graph/dijkstra_shortest_paths.hpp>
#include <boost/property_map/property_map.hpp>

#include <algorithm>
#include <map>
#include <vector>

namespace kestrix
{
namespace
{
using Graph = Partition_planer::Graph;
using Vertex = boost::graph_traits<Graph>::vertex_descriptor;

constexpr Vertex end_vertex = 0;
constexpr Vertex start_vertex = 1;

// Per block: opening a level of partitions of e blocks after partitions of w blocks, with its
// forward and inverse transforms, its multiply-accumulates and the output additions.
double cost_of_new_level (std::size_t e, std::size_t w, std::size_t block_size)
{
    const auto transform_size = 2 * e * block_size;
    return 2.0 * Partition_planer::fft_cost (transform_size)
           + Partition_planer::cmad_cost (transform_size)
           + Partition_planer::cmad_cost (transform_size / w)
           + static_cast<double> (2 * w) * Partition_planer::mad_cost (block_size);
}

// Per block: one more partition in the current level of w blocks.
double cost_of_same_level (std::size_t w, std::size_t block_size)
{
    return Partition_planer::cmad_cost (2 * block_size)
           + static_cast<double> (2 * w) * Partition_planer::mad_cost (block_size);
}

// Per block: a single stage of one one-block partition.
double cost_of_single_partition (std::size_t block_size)
{
    return (2.0 * Partition_planer::fft_cost (2 * block_size)
            + Partition_planer::cmad_cost (2 * block_size))
           + 2.0 * Partition_planer::mad_cost (block_size);
}

class Graph_builder
{
public:
    Graph_builder() { boost::add_vertex ({ 0, 0 }, graph); }

    Vertex vertex_for (std::size_t covered_blocks, std::size_t last_size)
    {
        const std::pair<int, int> key{ static_cast<int> (covered_blocks),
                                       static_cast<int> (last_size) };
        const auto found = vertices.find (key);

        if (found != vertices.end())
            return found->second;

        const auto vertex = boost::add_vertex ({ covered_blocks, last_size }, graph);
        vertices.emplace (key, vertex);
        return vertex;
    }

    void add_edge (Vertex source, Vertex target, double cost)
    {
        boost::add_edge (source, target, cost, graph);
    }

    Graph graph;

private:
    std::map<std::pair<int, int>, std::size_t> vertices;
};

struct Route
{
    std::vector<Vertex> vertices; // from the start vertex to the end vertex
    double cost = 0.0;
};

Route cheapest_route (const Graph& graph)
{
    const auto vertex_count = boost::num_vertices (graph);
    std::vector<std::size_t> predecessors (vertex_count);
    std::vector<double> distances (vertex_count);
    const auto index = boost::get (boost::vertex_index, graph);

    // Boost's defaults everywhere else: a route replaces the recorded one only when strictly
    // cheaper, so among equally cheap routes the first one found stays.
    boost::dijkstra_shortest_paths (
        graph,
        start_vertex,
        boost::predecessor_map (boost::make_iterator_property_map (predecessors.begin(), index))
            .distance_map (boost::make_iterator_property_map (distances.begin(), index))
            .weight_map (boost::get (boost::edge_bundle, graph)));

    Route route;
    route.cost = distances[end_vertex];

    for (auto v = end_vertex; v != start_vertex; v = predecessors[v])
    {
        route.vertices.push_back (v);

        // The end vertex is reachable by construction; this only guards against a search that
        // left it unreached, whose predecessor would be itself.
        if (predecessors[v] == v)
            break;
    }

    route.vertices.push_back (start_vertex);
    std::reverse (route.vertices.begin(), route.vertices.end());
    return route;
}

std::vector<Partition_level> levels_of (const Route& route, const Graph& graph)
{
    std::vector<Partition_level> levels;

    for (const auto v : route.vertices)
    {
        const auto size = static_cast<int> (graph[v].second);

        if (size == 0)
            break;

        if (levels.empty() || levels.back().size < size)
            levels.push_back ({ 1, size });
        else
            ++levels.back().count;
    }

    return levels;
}

std::size_t covered_length_of (const std::vector<Partition_level>& levels, std::size_t block_size)
{
    std::size_t covered = 0;

    for (const auto& level : levels)
        covered += static_cast<std::size_t> (level.count * level.size) * block_size;

    return covered;
}
} // namespace

Partition_planer::Graph Partition_planer::build_graph (std::size_t count, std::size_t block_size)
{
    Graph_builder builder;

    for (std::size_t i = 1; i < count; ++i)
    {
        for (std::size_t w = 1; w <= i; w *= 2)
        {
            for (std::size_t e = w; e <= i; e *= 2)
            {
                const auto cost = e > w ? cost_of_new_level (e, w, block_size)
                                        : cost_of_same_level (w, block_size);
                const auto source = builder.vertex_for (i, w);
                const auto target = builder.vertex_for (i + e, e);
                builder.add_edge (source, target, cost);

                if (i + e >= count)
                    builder.add_edge (target, end_vertex, 0.0);
            }
        }
    }

    if (boost::num_vertices (builder.graph) == 1)
    {
        const auto start = boost::add_vertex ({ 1, 1 }, builder.graph);
        builder.add_edge (start, end_vertex, cost_of_single_partition (block_size));
    }

    return std::move (builder.graph);
}

Partition_plan Partition_planer::plan (std::size_t ir_length, std::size_t block_size)
{
    auto& wisdom = Partition_planer_wisdom::instance();
    Partition_plan kept;

    if (wisdom.get_plan (ir_length, block_size, kept))
        return kept;

    const auto generation = wisdom.cost_generation();
    auto made = make_plan (ir_length, block_size);
    wisdom.set_plan (ir_length, block_size, generation, made);
    return made;
}

Partition_plan Partition_planer::make_plan (std::size_t ir_length, std::size_t block_size)
{
    const auto graph = build_graph (ir_length / block_size, block_size);
    const auto route = cheapest_route (graph);

    Partition_plan plan;
    plan.levels = levels_of (route, graph);
    plan.block_size = block_size;
    plan.duration = route.cost;

    // The route covers at least L / B whole blocks; one more one-block partition takes the
    // remainder of fewer than B samples. Its cost is left out of the estimate.
    if (covered_length_of (plan.levels, block_size) < ir_length)
        ++plan.levels.front().count;

    plan.covered_length = covered_length_of (plan.levels, block_size);
    return plan;
}
} // namespace kestrix
