#pragma once

#include <chrono>
#include <ctime>

namespace side_by_side
{
inline double seconds_of (clockid_t clock)
{
    timespec now{};
    clock_gettime (clock, &now);
    return (double) now.tv_sec + (double) now.tv_nsec * 1.0e-9;
}

/** CPU time of the calling thread. */
inline double thread_cpu_seconds() { return seconds_of (CLOCK_THREAD_CPUTIME_ID); }

/** CPU time of every thread of the process, the worker threads of a peer included. */
inline double process_cpu_seconds() { return seconds_of (CLOCK_PROCESS_CPUTIME_ID); }

inline double wall_seconds()
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace side_by_side
