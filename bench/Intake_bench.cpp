/*
 * Times the engine's whole intake of a 30000-sample decaying-noise response for each host rate and
 * block size. For each cell, one engine is loaded once, so the costs are stored before timing.
 * That engine is then run to measure the real per-block cost, and its partition plan is printed
 * once. The timed loop builds and loads a fresh engine each iteration. Counters set on the untimed
 * engine report the plan's level count, the planner's estimate, the measured cost and the block's
 * duration.
 */
#include "bench/Silenced_streams.h"
#include "engine/Convolution_engine.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace
{
constexpr double ir_rate = 96000.0;
constexpr int longest_ir = 30000; // the longest impulse response the plug-in carries
constexpr int output_channels = 2;
constexpr int min_timed_blocks = 64;

juce::AudioBuffer<float> decaying_noise (int length)
{
    // A fixed seed gives every cell and every run the same response.
    std::mt19937 generator (7);
    std::normal_distribution<float> noise (0.0f, 0.3f);
    juce::AudioBuffer<float> ir (1, length);

    for (int i = 0; i < length; ++i)
        ir.setSample (0, i, std::exp (-5.0f * (float) i / (float) length) * noise (generator));

    return ir;
}

void load (kestrix::Convolution_engine& engine, const juce::AudioBuffer<float>& ir)
{
    // The guard lives until the function returns, so it spans exactly the load.
    const bench_support::Silenced_streams silence;
    engine.load_impulse_response (ir, ir_rate, output_channels, 1.0f);
}

/** Milliseconds of one block of one chain (the planner's estimate is per chain), averaged over
    whole periods of the longest partition after every stage has started transforming. */
double measured_ms_per_block (kestrix::Convolution_engine& engine)
{
    const auto block = (int) engine.block_size();
    const auto& plan = engine.partition_plan();
    const auto period = plan.levels.back().size;
    // Enough calls for the input to reach every stage; with a covered length of 30720 samples at
    // block 256 this is 120 + 1 = 121 calls.
    const auto start_up = (int) (plan.covered_length / engine.block_size()) + 1;
    // At least four periods of the longest partition, and never fewer than 64 blocks; a last level
    // of size 32 gives 128 timed blocks.
    const auto timed = std::max (min_timed_blocks, 4 * period);

    juce::AudioBuffer<float> buffer (output_channels, block);
    std::mt19937 generator (3);
    std::uniform_real_distribution<float> signal (-1.0f, 1.0f);

    const auto run = [&] (int blocks)
    {
        for (int b = 0; b < blocks; ++b)
        {
            for (int c = 0; c < output_channels; ++c)
                for (int i = 0; i < block; ++i)
                    buffer.setSample (c, i, signal (generator));

            engine.process (buffer, output_channels);
        }
    };

    run (start_up);
    const auto t0 = std::chrono::steady_clock::now();
    run (timed);
    const auto t1 = std::chrono::steady_clock::now();
    // The elapsed time is divided by the block count and then by the two channels, giving the cost
    // of one chain for one block.
    return std::chrono::duration<double, std::milli> (t1 - t0).count() / timed / output_channels;
}

void print_plan_once (const kestrix::Convolution_engine& engine, double measured_ms)
{
    // Keyed on rate and block size, so each cell prints once, however often the benchmark library
    // calls the function.
    static std::set<std::pair<double, std::size_t>> printed;

    if (! printed.insert ({ engine.sample_rate(), engine.block_size() }).second)
        return;

    const auto& plan = engine.partition_plan();
    std::ostringstream levels;

    for (const auto& level : plan.levels)
        levels << " (" << level.count << " x " << level.size << ")";

    std::fprintf (stderr,
                  "plan at %.0f Hz, B = %zu, %zu samples:%s; estimated %.4f ms, measured %.4f ms "
                  "per chain and block of %.4f ms\n",
                  engine.sample_rate(),
                  engine.block_size(),
                  engine.ir_length(),
                  levels.str().c_str(),
                  plan.duration,
                  measured_ms,
                  (double) engine.block_size() * 1000.0 / engine.sample_rate());
}

/** The whole intake of the longest impulse response (resampling, planning from the stored costs,
    building the stages) at host rate range(0) and block size range(1). */
void full_intake_of_longest_ir (benchmark::State& state)
{
    const auto rate = (double) state.range (0);
    const auto block = (int) state.range (1);
    const auto ir = decaying_noise (longest_ir);

    // The first intake at a block size measures the costs; the timed ones only look them up.
    kestrix::Convolution_engine measured (rate, block);
    load (measured, ir);
    const auto per_block = measured_ms_per_block (measured);
    print_plan_once (measured, per_block);

    for (auto _ : state)
    {
        // A new engine on each iteration, so every timed load is a complete intake and not a
        // reload.
        kestrix::Convolution_engine engine (rate, block);
        load (engine, ir);
        benchmark::DoNotOptimize (engine);
    }

    state.counters["levels"] = (double) measured.partition_plan().levels.size();
    state.counters["estimated_ms"] = measured.partition_plan().duration;
    state.counters["measured_ms"] = per_block;
    // The block's duration, for comparison; 256 samples at 48000 Hz last 5.333 ms.
    state.counters["block_ms"] = block * 1000.0 / rate;
}

BENCHMARK (full_intake_of_longest_ir)
    ->ArgNames ({ "rate", "block" })
    ->ArgsProduct ({ { 48000, 192000 }, { 32, 64, 128, 256, 512, 1024, 2048 } })
    ->Unit (benchmark::kMillisecond);
} // namespace
