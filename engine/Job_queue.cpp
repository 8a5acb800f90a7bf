/*
 * Keeps complex multiply-accumulate jobs in a first-in, first-out ring of slots. push adds after
 * the newest job and doubles the ring when it is full; run_next takes out the oldest job and runs
 * it. grow copies the queued jobs in order to the front of a new vector, so oldest starts again at
 * zero.
 */
#include "engine/Job_queue.h"

#include "engine/Fft_processor_ipp.h"

#include <algorithm>

namespace kestrix
{
void Cmad_job::run() const
{
    Fft_processor_ipp::multiply_accumulate (*accumulator, *input_spectrum, *partition, first, end);
}

void Job_queue::reserve (std::size_t capacity)
{
    if (capacity > ring.size())
        grow (capacity);
}

void Job_queue::grow (std::size_t capacity)
{
    std::vector<Cmad_job> larger (capacity);

    for (std::size_t i = 0; i < count; ++i)
        larger[i] = ring[(oldest + i) % ring.size()];

    ring = std::move (larger);
    oldest = 0;
}

void Job_queue::push (const Cmad_job& job)
{
    // Capacities from an empty ring go 1, 2, 4 and so on; calling reserve beforehand keeps push
    // from allocating.
    if (count == ring.size())
        grow (std::max<std::size_t> (1, 2 * ring.size()));

    auto slot = oldest + count;

    if (slot >= ring.size())
        slot -= ring.size();

    ring[slot] = job;
    ++count;
}

void Job_queue::run_next()
{
    if (count == 0)
        return;

    const auto& job = ring[oldest];
    --count;

    if (++oldest == ring.size())
        oldest = 0;

    job.run();
}

void Job_queue::run_all()
{
    while (count > 0)
        run_next();
}

std::vector<Cmad_job> Job_queue::jobs() const
{
    std::vector<Cmad_job> queued;

    for (std::size_t i = 0; i < count; ++i)
        queued.push_back (ring[(oldest + i) % ring.size()]);

    return queued;
}
} // namespace kestrix
