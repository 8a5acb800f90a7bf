/*
 * Measures how the peers behave at run time and how long they take to build, under several
 * regimes: free running, a paced real-time round of all peers, timing per schedule position, warm
 * and cold construction, and a model switch. Every regime draws its input from Input_signal, which
 * cycles through sixteen pre-generated stereo blocks so that generating the input is never timed.
 * Before timing, a peer is warmed up by warm_up_calls, which runs it until every partition has
 * been reached. Cold preparation runs in child processes of this executable with --cold.
 * run_cold_preparation is the child's side: it prints one cold_ms line, which the parent parses.
 */
#include "bench/Measurements.h"

#include "bench/Cpu_clock.h"

#include <sys/prctl.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>

namespace side_by_side
{
namespace
{
constexpr int stereo = 2;
// The input repeats every 16 blocks.
constexpr int input_blocks = 16;
// Below the smallest normal float, about 1.18e-38, so every scaled sample is subnormal.
constexpr float denormal_level = 1.0e-39f;

constexpr double paced_audio_seconds = 0.7;
constexpr int paced_min_calls = 64;
constexpr int position_min_calls = 4096;
constexpr int position_min_periods = 32;
constexpr double percentile = 0.99;
constexpr int cold_processes = 3; // the median of these fresh processes is reported

/** Calls before measuring: every partition of the response has been reached and the schedule
    has gone round a few times. */
int warm_up_calls (const Setup& setup, const Peer& peer)
{
    constexpr int periods = 4;
    // A 30000-sample response at block 256 with a period of 1 gives 117 + 4 = 121 calls.
    return setup.cell.ir_length / setup.cell.block + periods * peer.schedule_period();
}

std::int64_t blocks_in (double audio_seconds, const Cell& cell)
{
    return (std::int64_t) std::ceil (audio_seconds / block_seconds (cell));
}

void run_calls (Peer& peer, Input_signal& input, juce::AudioBuffer<float>& buffer, int calls)
{
    for (int i = 0; i < calls; ++i)
    {
        input.next (buffer);
        peer.process (buffer);
    }
}

void sleep_until (const timespec& deadline)
{
    // Retried whenever the sleep returns early, for instance when a signal interrupts it; the
    // deadline is absolute, so a retry does not lengthen the wait.
    while (clock_nanosleep (CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) != 0)
    {
    }
}

timespec advanced (timespec t, long nanoseconds)
{
    constexpr long per_second = 1000000000L;
    // Carries whole seconds out of the nanosecond field: 900000000 ns plus 200000000 ns becomes
    // one more second and 100000000 ns.
    t.tv_nsec += nanoseconds;
    t.tv_sec += t.tv_nsec / per_second;
    t.tv_nsec %= per_second;
    return t;
}
} // namespace

Input_signal::Input_signal (int block_in, Input_kind kind)
    : samples (stereo, block_in * input_blocks), block (block_in)
{
    // A fixed seed, so every peer and every run sees the same input.
    std::mt19937 random (5);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    const auto scale = kind == Input_kind::denormal ? denormal_level : 1.0f;

    for (int c = 0; c < stereo; ++c)
        for (int i = 0; i < samples.getNumSamples(); ++i)
            samples.setSample (c, i, noise (random) * scale);
}

void Input_signal::next (juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < stereo; ++c)
        buffer.copyFrom (c, 0, samples, c, position * block, block);

    // Wraps after the sixteenth block, back to the first.
    position = (position + 1) % input_blocks;
}

void free_running (
    benchmark::State& state, const Setup& setup, Peer_kind kind, int head, Input_kind input_kind)
{
    auto peer = make_peer (kind, setup, head);
    Input_signal input (setup.cell.block, input_kind);
    juce::AudioBuffer<float> buffer (stereo, setup.cell.block);
    // The peer is warmed up before the loop, so the timed calls see it in steady state.
    run_calls (*peer, input, buffer, warm_up_calls (setup, *peer));

    for (auto _ : state)
    {
        input.next (buffer);
        peer->process (buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
}

namespace
{
/** A peer in the paced round: its own input, block and call times, and the threads it started,
    whose CPU time is its own too. */
struct Paced_peer
{
    Peer_kind kind;
    std::unique_ptr<Peer> peer;
    std::vector<pid_t> workers;
    Input_signal input;
    juce::AudioBuffer<float> buffer;
    std::vector<double> times;
    double workers_cpu = 0.0;

    // An absolute reading of the workers' clocks; callers subtract two readings to get the CPU
    // time spent between them.
    double workers_cpu_now() const
    {
        double total = 0.0;

        for (const auto id : workers)
            total += thread_cpu_seconds_of (id);

        return total;
    }
};

std::unique_ptr<Paced_peer> make_paced_peer (Peer_kind kind, const Setup& setup, int head)
{
    // Thread ids are taken before and after construction, and the difference is taken to be the
    // threads this peer started.
    const auto before = thread_ids();
    auto peer = make_peer (kind, setup, head);
    auto workers = new_thread_ids (before);

    return std::unique_ptr<Paced_peer> (
        new Paced_peer{ kind,
                        std::move (peer),
                        std::move (workers),
                        Input_signal (setup.cell.block, Input_kind::normal),
                        juce::AudioBuffer<float> (stereo, setup.cell.block),
                        {},
                        0.0 });
}

void count_paced (benchmark::State& state, const Paced_peer& p, const Cell& cell)
{
    auto sorted = p.times;
    std::sort (sorted.begin(), sorted.end());
    const auto calls = (double) sorted.size();
    const auto own = std::accumulate (sorted.begin(), sorted.end(), 0.0);
    const auto mean = own / calls;
    // The 99th-percentile call sits at index floor(0.99 * (calls - 1)); 132 calls give index 129.
    const auto p99 = sorted[(std::size_t) std::floor (percentile * (calls - 1))];
    const auto audio = calls * block_seconds (cell);
    const auto name = peer_name (p.kind) + ".";

    // Own call time plus worker CPU time, over the audio time the calls represent; a value above 1
    // means the peer uses more CPU than real time allows.
    state.counters[name + "cpu_load"] = (own + p.workers_cpu) / audio;
    state.counters[name + "workers_load"] = p.workers_cpu / audio;
    state.counters[name + "p99_over_mean"] = p99 / mean;
    state.counters[name + "worst_over_mean"] = sorted.back() / mean;
    state.counters[name + "late_blocks"] = p.peer->late_blocks();
}
} // namespace

void paced (benchmark::State& state, const Setup& setup, int head)
{
    // Without a slack the kernel wakes the thread at the deadline, not up to 50 us later.
    prctl (PR_SET_TIMERSLACK, 1UL);

    std::vector<std::unique_ptr<Paced_peer>> round;

    for (const auto kind : every_peer_kind)
    {
        round.push_back (make_paced_peer (kind, setup, head));
        auto& p = *round.back();
        // Warmed up back to back, where a peer waits for its own workers, then left to real time.
        run_calls (*p.peer, p.input, p.buffer, warm_up_calls (setup, *p.peer));
        // Pacing is switched on only after the warm-up, so warm-up calls still wait for their
        // workers.
        p.peer->set_paced (true);
    }

    // At least 64 calls, or 0.7 s of audio if that is more; block 256 at 48000 Hz gives
    // ceil(131.25) = 132 calls.
    const auto calls =
        (int) std::max<std::int64_t> (paced_min_calls, blocks_in (paced_audio_seconds, setup.cell));
    // The block period in nanoseconds; 256 samples at 48000 Hz give 5333333 ns.
    const auto period_ns = (long) std::llround (block_seconds (setup.cell) * 1.0e9);

    std::vector<std::size_t> order (round.size());
    std::iota (order.begin(), order.end(), std::size_t{ 0 });
    // A fixed seed, so the sequence of orders is the same on every run.
    std::mt19937 shuffler (1);

    for (auto _ : state)
    {
        for (auto& p : round)
        {
            p->times.assign ((std::size_t) calls, 0.0);
            // Starts at minus the current reading; adding the reading after the round leaves the
            // workers' CPU time for this round alone.
            p->workers_cpu = -p->workers_cpu_now();
        }

        timespec deadline{};
        // Each deadline is advanced from the previous deadline, not from the wake-up time, so a
        // late wake-up does not shift the periods that follow.
        clock_gettime (CLOCK_MONOTONIC, &deadline);

        for (int call = 0; call < calls; ++call)
        {
            deadline = advanced (deadline, period_ns);

            // Each period every peer makes its call, in an order drawn afresh for the period.
            // What a call finds in the caches depends on the calls before it, so none may always
            // follow the sleep or the same neighbour; a turning order keeps the neighbours.
            std::shuffle (order.begin(), order.end(), shuffler);

            for (const auto index : order)
            {
                auto& p = *round[index];
                p.input.next (p.buffer);
                // Only the process call is timed; copying the input lies outside the measurement.
                const auto start = wall_seconds();
                p.peer->process (p.buffer);
                p.times[(std::size_t) call] = wall_seconds() - start;
                benchmark::DoNotOptimize (p.buffer.getReadPointer (0));
            }

            // If the calls overran the period, the deadline has already passed and the sleep
            // returns at once.
            sleep_until (deadline);
        }

        double total = 0.0;

        for (auto& p : round)
        {
            p->workers_cpu += p->workers_cpu_now();
            total += std::accumulate (p->times.begin(), p->times.end(), 0.0) + p->workers_cpu;
            // The counters are overwritten on each iteration, so the last round's values are the
            // ones reported.
            count_paced (state, *p, setup.cell);
        }

        // Manual time: the iteration counts the calls of all peers plus their workers' CPU time,
        // not the sleeps.
        state.SetIterationTime (total);
        state.counters["calls"] = calls;
    }
}

void schedule_positions (benchmark::State& state, const Setup& setup, Peer_kind kind, int head)
{
    auto peer = make_peer (kind, setup, head);
    Input_signal input (setup.cell.block, Input_kind::normal);
    juce::AudioBuffer<float> buffer (stereo, setup.cell.block);
    const auto period = peer->schedule_period();
    // Whole periods from the first call on, so that position i is the same point of the schedule
    // in every period.
    const auto warm_up = (warm_up_calls (setup, *peer) / period + 1) * period;
    run_calls (*peer, input, buffer, warm_up);

    // At least 32 periods and about 4096 calls; a period of 1 gives 4096 periods, a period of 256
    // gives 32.
    const auto periods = std::max (position_min_periods, position_min_calls / period);
    // One list of times per schedule position; the times accumulate across all benchmark
    // iterations.
    std::vector<std::vector<double>> per_position ((std::size_t) period);

    for (auto _ : state)
    {
        for (int p = 0; p < periods; ++p)
        {
            for (auto& position : per_position)
            {
                input.next (buffer);
                const auto start = wall_seconds();
                peer->process (buffer);
                position.push_back (wall_seconds() - start);
            }
        }
    }

    // The median of each position: a call preempted by another process says nothing about
    // the schedule.
    std::vector<double> medians;

    for (auto& times : per_position)
    {
        std::nth_element (times.begin(), times.begin() + (long) times.size() / 2, times.end());
        medians.push_back (times[times.size() / 2]);
    }

    const auto worst = std::max_element (medians.begin(), medians.end());
    const auto mean = std::accumulate (medians.begin(), medians.end(), 0.0) / period;
    state.counters["period"] = period;
    // The index within the period of the slowest median position.
    state.counters["worst_position"] = (double) (worst - medians.begin());
    state.counters["worst_over_mean"] = *worst / mean;
}

void warm_preparation (benchmark::State& state, const Setup& setup, Peer_kind kind, int head)
{
    // The first build at this block size fills the cost store; the timed ones find it full.
    make_peer (kind, setup, head);

    for (auto _ : state)
    {
        const auto start = wall_seconds();
        // Only construction is timed; the reset then destroys the peer outside the measured span.
        auto peer = make_peer (kind, setup, head);
        state.SetIterationTime (wall_seconds() - start);
        peer.reset();
    }
}

void model_switch (benchmark::State& state, const Setup& setup, Peer_kind kind)
{
    auto peer = make_peer (kind, setup);
    Input_signal input (setup.cell.block, Input_kind::normal);
    juce::AudioBuffer<float> buffer (stereo, setup.cell.block);

    for (auto _ : state)
    {
        // One block is processed before each switch, so the switch always hits a convolver that is
        // running.
        run_calls (*peer, input, buffer, 1);
        const auto start = wall_seconds();

        if (! peer->switch_model())
            throw std::logic_error ("the peer has no model switch");

        state.SetIterationTime (wall_seconds() - start);
    }
}

int run_cold_preparation (Peer_kind kind, double rate, int block)
{
    // Reading the embedded response builds no engine and touches no cost store.
    const auto embedded = embedded_response (false);
    // The embedded length scaled to the host rate, rounded; 30000 samples at 96000 Hz would give
    // 15000 at 48000 Hz.
    const auto ir_length =
        (int) std::lround (embedded.buffer.getNumSamples() * rate / embedded.rate);
    // The embedded buffer serves as both responses, and no resampled response is given.
    const Setup setup{ { rate, block, ir_length },
                       &embedded.buffer,
                       &embedded.buffer,
                       nullptr,
                       embedded.rate };

    const auto start = wall_seconds();
    auto peer = make_peer (kind, setup);
    const auto milliseconds = (wall_seconds() - start) * 1000.0;

    // The one line the parent's sscanf looks for.
    std::printf ("cold_ms %.3f\n", milliseconds);
    return 0;
}

void cold_preparation (benchmark::State& state,
                       const Setup& setup,
                       Peer_kind kind,
                       const std::string& executable)
{
    // The host rate goes on the command line as an integer.
    const auto command = executable + " --cold " + peer_name (kind) + " "
                         + std::to_string ((int) setup.cell.rate) + " "
                         + std::to_string (setup.cell.block);

    for (auto _ : state)
    {
        std::vector<double> runs;

        for (int i = 0; i < cold_processes; ++i)
        {
            auto* child = popen (command.c_str(), "r");

            if (child == nullptr)
                throw std::runtime_error ("cannot start " + command);

            double milliseconds = -1.0;
            char line[256];

            // Every line is scanned; a line without the cold_ms prefix leaves the value as it was.
            while (std::fgets (line, sizeof (line), child) != nullptr)
                std::sscanf (line, "cold_ms %lf", &milliseconds);

            // A nonzero exit status, or a value still at -1 because no cold_ms line appeared,
            // makes the measurement fail.
            if (pclose (child) != 0 || milliseconds < 0.0)
                throw std::runtime_error ("the cold preparation failed: " + command);

            runs.push_back (milliseconds);
        }

        std::sort (runs.begin(), runs.end());
        // With three processes the median is the middle run, converted from milliseconds to
        // seconds for the manual time.
        state.SetIterationTime (runs[runs.size() / 2] / 1000.0);
        state.counters["fastest_ms"] = runs.front();
        state.counters["slowest_ms"] = runs.back();
    }
}
} // namespace side_by_side
