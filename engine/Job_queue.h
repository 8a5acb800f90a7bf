#pragma once

#include <complex>
#include <cstddef>
#include <vector>

namespace kestrix
{
/** One piece of deferred frequency-domain work of a convolution stage: adds
    input_spectrum[k] * partition[k] to accumulator[k] for every bin k in [first, end).
    The pointers refer to the stage's own buffers, which outlive the job. */
struct Cmad_job
{
    std::vector<std::complex<float>>* accumulator = nullptr;
    const std::vector<std::complex<float>>* input_spectrum = nullptr;
    const std::vector<std::complex<float>>* partition = nullptr;
    std::size_t first = 0;
    std::size_t end = 0;

    void run() const;
};

/** First-in first-out queue of multiply-accumulate jobs, owned by one convolution stage.

    The jobs lie in a ring of slots, so once `reserve` has been called with the largest number
    of jobs ever queued at once, `push`, `run_next` and `run_all` allocate nothing and can run on
    the audio thread. Jobs still queued at destruction are dropped without running.
*/
class Job_queue
{
public:
    Job_queue() = default;
    Job_queue (const Job_queue&) = delete;
    Job_queue& operator= (const Job_queue&) = delete;

    /** Makes room for `capacity` queued jobs without further allocation. */
    void reserve (std::size_t capacity);

    void push (const Cmad_job& job);

    /** Removes the oldest job and runs it; nothing when the queue is empty. */
    void run_next();

    void run_all();

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }

    /** A copy of the queued jobs, oldest first. */
    std::vector<Cmad_job> jobs() const;

private:
    void grow (std::size_t capacity);

    std::vector<Cmad_job> ring;
    std::size_t oldest = 0;
    std::size_t count = 0;
};
} // namespace kestrix
