#pragma once

#include "bench/Bench_peer.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace side_by_side
{
/** The samples a measurement feeds in: noise, or noise scaled into the denormal range. */
enum class Input_kind
{
    normal,
    denormal
};

/** A few dozen blocks of stereo input that the measurements cycle through. */
class Input_signal
{
public:
    Input_signal (int block, Input_kind kind);

    /** Copies the next block of input into `buffer`. */
    void next (juce::AudioBuffer<float>& buffer);

private:
    juce::AudioBuffer<float> samples;
    int block;
    int position = 0;
};

// Each function below is the body of one Google Benchmark; the peer is built inside it, so that
// only the peer under test (and its threads) exists while it is measured, except in the paced
// round, which measures them all together.

/** Back-to-back calls for a fixed stretch of audio; the process CPU time counts every thread. */
void free_running (
    benchmark::State& state, const Setup& setup, Peer_kind kind, int head, Input_kind input);

/** Every convolver side by side in real time: one call of each per block period, in an order
    drawn afresh for every period, sleeping in between, so that all of them meet the same
    conditions of the machine. Per convolver (counters "<peer>.<name>"): the calls' wall-clock
    time plus the CPU time of the threads it started, per second of audio, and the calls'
    statistics; the manual time is the sum over all of them. */
void paced (benchmark::State& state, const Setup& setup, int head);

/** Back-to-back calls timed one by one, the median per position within the peer's schedule
    period: the most expensive position relative to the mean of the positions. */
void schedule_positions (benchmark::State& state, const Setup& setup, Peer_kind kind, int head);

/** Building a ready-to-run peer (for the processor: its prepareToPlay), manual time. */
void warm_preparation (benchmark::State& state, const Setup& setup, Peer_kind kind, int head);

/** Loading the other impulse response of the same length into a running peer, manual time. */
void model_switch (benchmark::State& state, const Setup& setup, Peer_kind kind);

/** The first preparation in a fresh process (empty cost store), run by `executable` in cold
    mode; manual time. */
void cold_preparation (benchmark::State& state,
                       const Setup& setup,
                       Peer_kind kind,
                       const std::string& executable);

/** Cold mode of the executable: prepares `kind` once in this fresh process and prints
    "cold_ms <milliseconds>". */
int run_cold_preparation (Peer_kind kind, double rate, int block);

/** Seconds of `block` samples at `rate`. */
inline double block_seconds (const Cell& cell) { return cell.block / cell.rate; }
} // namespace side_by_side
