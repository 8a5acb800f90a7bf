#include "engine/Job_queue.h"

#include "engine/Fft_processor_ipp.h"

namespace kestrix
{
void Cmad_job::run() const
{
    Fft_processor_ipp::multiply_accumulate (*accumulator, *input_spectrum, *partition, first, end);
}

void Job_queue::reserve (std::size_t capacity)
{
    for (auto held = queued.size() + spare.size(); held < capacity; ++held)
        spare.emplace_back();
}

void Job_queue::push (const Cmad_job& job)
{
    if (spare.empty())
        spare.emplace_back();

    queued.splice (queued.end(), spare, spare.begin());
    queued.back() = job;
}

void Job_queue::run_next()
{
    if (queued.empty())
        return;

    queued.front().run();
    spare.splice (spare.end(), queued, queued.begin());
}

void Job_queue::run_all()
{
    while (! queued.empty())
        run_next();
}
} // namespace kestrix
