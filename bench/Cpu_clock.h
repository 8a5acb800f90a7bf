#pragma once

#include <sys/types.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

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

/** CPU time of one thread of this process, by its id (Linux's per-thread CPU clock). */
inline double thread_cpu_seconds_of (pid_t id)
{
    constexpr clockid_t per_thread_scheduler_clock = 6;
    return seconds_of ((clockid_t) ((~(clockid_t) id) << 3) | per_thread_scheduler_clock);
}

/** Ids of the process's threads, to tell which ones a convolver starts. */
inline std::set<pid_t> thread_ids()
{
    std::set<pid_t> ids;

    for (const auto& entry : std::filesystem::directory_iterator ("/proc/self/task"))
        ids.insert ((pid_t) std::stol (entry.path().filename().string()));

    return ids;
}

/** Ids of the process's threads that are not in `before`: the ones started since. */
inline std::vector<pid_t> new_thread_ids (const std::set<pid_t>& before)
{
    std::vector<pid_t> started;

    for (const auto id : thread_ids())
        if (before.count (id) == 0)
            started.push_back (id);

    return started;
}

inline double wall_seconds()
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace side_by_side
