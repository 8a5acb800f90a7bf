#pragma once

// What tests and benchmarks see of the engine beyond its interface. The engine's classes only
// name these structs as friends; the plug-in never compiles them.

#include "engine/Convolution_engine.h"
#include "engine/Convolution_stage.h"
#include "engine/Job_queue.h"

#include <cstddef>
#include <vector>

namespace kestrix
{
/** The chains of an engine, to build them by hand or to look at what the intake built. */
struct Convolution_engine_inspector
{
    static std::vector<Convolution_engine::Chain>& chains (Convolution_engine& engine)
    {
        return engine.convolvers;
    }

    static const std::vector<Convolution_engine::Chain>& chains (const Convolution_engine& engine)
    {
        return engine.convolvers;
    }
};

/** The deferred multiply-accumulate work of a stage and how it is split into jobs. */
struct Convolution_stage_inspector
{
    template <typename Fft>
    static const Job_queue& pending_jobs (const Convolution_stage<Fft>& stage)
    {
        return stage.pending_jobs;
    }

    /** Jobs queued at the latest transform, against which the blocks in between pace theirs. */
    template <typename Fft>
    static std::size_t jobs_at_transform (const Convolution_stage<Fft>& stage)
    {
        return stage.jobs_at_transform;
    }

    /** `Stage::job_chunk`, the bins per job, for a convolution stage type `Stage`. */
    template <typename Stage>
    static std::size_t
    job_chunk (std::size_t num_partitions, std::size_t partition_length, std::size_t block_size)
    {
        return Stage::job_chunk (num_partitions, partition_length, block_size);
    }
};
} // namespace kestrix
