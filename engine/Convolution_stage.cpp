#include "engine/Convolution_stage.h"

#include <algorithm>
#include <cstdint>

namespace kestrix
{
namespace
{
// Jobs cover whole groups of bins, so that each one is a reasonably long vectorised run.
constexpr std::uint64_t job_granularity = 8;

// The spectra of a stage with partitions of N samples hold bins 0 ... N of the 2N-point DFT
// plus one spare value.
std::size_t spectrum_size (std::size_t partition_length) { return partition_length + 2; }

std::ptrdiff_t offset (std::size_t n) { return static_cast<std::ptrdiff_t> (n); }
} // namespace

template <typename Fft>
Convolution_stage<Fft>::Convolution_stage (std::size_t partition_length,
                                           std::size_t start_offset_,
                                           std::size_t block_size_)
    : size (partition_length)
    , start_offset (start_offset_)
    , block_size (block_size_)
    , fft (2 * partition_length)
    , last_output (partition_length, 0.0f)
    , overlap (spectrum_size (partition_length), 0.0f)
{
    // The output step reads whole blocks inside one period, which needs N and s to be
    // multiples of B.
    jassert (block_size > 0 && size % block_size == 0 && start_offset % block_size == 0);
    reserve_working_memory();
}

template <typename Fft>
Convolution_stage<Fft>::Convolution_stage (const Convolution_stage& other)
    : Convolution_stage_base (other)
    , input_fifo (other.input_fifo)
    , output_fifo (other.output_fifo)
    , size (other.size)
    , start_offset (other.start_offset)
    , block_size (other.block_size)
    , fft (other.fft)
    , input_history (other.input_history)
    , last_output (other.last_output)
    , input_spectrum (other.input_spectrum)
    , partitions (other.partitions)
    , accumulators (other.accumulators)
    , overlap (other.overlap)
    , jobs_at_transform (other.jobs_at_transform)
    , channel (other.channel)
{
    reserve_working_memory();
}

template <typename Fft>
void Convolution_stage<Fft>::reserve_working_memory()
{
    // Everything that `process` fills later is given its final capacity now, so that the audio
    // thread never grows a buffer for host calls of up to B samples.
    make_room_for_call (block_size);
    input_history.reserve (size + start_offset + block_size);
    last_output.reserve (2 * size);
    input_spectrum.reserve (spectrum_size (size));
    block_input.setSize (1, static_cast<int> (block_size));
    block_output.setSize (1, static_cast<int> (block_size));

    std::size_t jobs = 0;
    for_each_job_range ([&jobs] (std::size_t, std::size_t) { ++jobs; });
    pending_jobs.reserve (partitions.empty() ? 0 : (partitions.size() - 1) * jobs);
}

template <typename Fft>
std::size_t Convolution_stage<Fft>::job_chunk (std::size_t num_partitions,
                                               std::size_t partition_length,
                                               std::size_t block_size)
{
    const auto later_partitions =
        static_cast<std::uint64_t> (num_partitions > 0 ? num_partitions - 1 : 0);
    const auto bins = static_cast<std::uint64_t> (spectrum_size (partition_length));
    const auto blocks_per_period =
        std::max<std::uint64_t> (1, block_size > 0 ? partition_length / block_size : 1);

    auto chunk = later_partitions * bins / blocks_per_period;
    chunk = chunk / job_granularity * job_granularity;

    if (chunk == 0)
        chunk = job_granularity;

    return static_cast<std::size_t> (std::min (chunk, bins));
}

template <typename Fft>
template <typename Visit>
void Convolution_stage<Fft>::for_each_job_range (Visit&& visit) const
{
    if (partitions.size() < 2)
        return;

    const auto bins = spectrum_size (size);
    const auto chunk = job_chunk (partitions.size(), size, block_size);
    std::size_t end = 0;

    for (std::size_t first = 0; first < size; first += chunk)
    {
        end = std::min (first + chunk, bins);
        visit (first, end);
    }

    if (end < bins)
        visit (end, bins);
}

template <typename Fft>
void Convolution_stage<Fft>::add_partition (const juce::AudioBuffer<float>& partition, int channel_)
{
    std::vector<float> samples (size, 0.0f);
    const auto available =
        std::min (size, static_cast<std::size_t> (std::max (0, partition.getNumSamples())));

    if (partition.getNumChannels() > 0)
        std::copy_n (partition.getReadPointer (0), available, samples.begin());

    partitions.push_back (fft.forward (samples));
    accumulators.emplace_back (spectrum_size (size));
    channel = channel_;
    reserve_working_memory();
}

template <typename Fft>
std::size_t Convolution_stage<Fft>::num_partitions() const
{
    return partitions.size();
}

template <typename Fft>
std::size_t Convolution_stage<Fft>::partition_length() const
{
    return size;
}

template <typename Fft>
void Convolution_stage<Fft>::make_room_for_call (std::size_t num_samples)
{
    // Sized for the largest call M so far rather than for this one, so that any later mix of
    // calls up to M fits: the samples waiting in both FIFOs together grow only in a call that
    // hands nothing out and stay below M + B, and a call adds at most its own samples to them.
    const auto largest_call = std::max (num_samples, block_size);
    input_fifo.reserve (largest_call + block_size);
    output_fifo.reserve (2 * largest_call + block_size);
}

template <typename Fft>
void Convolution_stage<Fft>::process (const juce::AudioBuffer<float>& input,
                                      int input_channel,
                                      juce::AudioBuffer<float>& output,
                                      int output_channel)
{
    const auto num_samples = static_cast<std::size_t> (input.getNumSamples());
    make_room_for_call (num_samples);

    const float* in = input.getReadPointer (input_channel);
    input_fifo.insert (input_fifo.end(), in, in + num_samples);

    // A host that sends more than B samples at once gets every whole block run now, so that
    // neither FIFO grows from call to call.
    std::size_t consumed = 0;
    for (; input_fifo.size() - consumed >= block_size; consumed += block_size)
    {
        std::copy_n (input_fifo.begin() + offset (consumed),
                     block_size,
                     block_input.getWritePointer (0));
        block_output.clear();
        convolve_block (block_input, block_output);

        const float* out = block_output.getReadPointer (0);
        output_fifo.insert (output_fifo.end(), out, out + block_size);
    }

    input_fifo.erase (input_fifo.begin(), input_fifo.begin() + offset (consumed));

    const auto wanted = static_cast<std::size_t> (output.getNumSamples());

    if (wanted == 0 || output_fifo.size() < wanted)
        return;

    output.addFrom (output_channel, 0, output_fifo.data(), output.getNumSamples(), 1.0f);
    output_fifo.erase (output_fifo.begin(), output_fifo.begin() + offset (wanted));
}

template <typename Fft>
void Convolution_stage<Fft>::convolve_block (const juce::AudioBuffer<float>& input_block,
                                             juce::AudioBuffer<float>& output_block)
{
    const float* in = input_block.getReadPointer (0);
    input_history.insert (input_history.end(), in, in + block_size);

    if (input_history.size() < size + start_offset)
        run_paced_jobs();
    else
        transform();

    write_output (output_block);
}

template <typename Fft>
void Convolution_stage<Fft>::transform()
{
    if (last_output.size() == 2 * size)
        std::copy_n (last_output.begin() + offset (size), size, overlap.begin());

    pending_jobs.run_all();

    input_spectrum = fft.forward (input_history);
    input_history.erase (input_history.begin(), input_history.begin() + offset (size));

    auto accumulator = accumulators.begin();
    std::size_t index = 0;

    for (auto partition = partitions.begin(); partition != partitions.end();
         ++partition, ++accumulator, ++index)
    {
        if (partition_provider)
            refresh_partition (*partition, index);

        if (index == 0)
        {
            Fft::multiply_accumulate (*accumulator,
                                      input_spectrum,
                                      *partition,
                                      0,
                                      spectrum_size (size));
            continue;
        }

        for_each_job_range (
            [&] (std::size_t first, std::size_t end) {
                pending_jobs.push ({ &*accumulator, &input_spectrum, &*partition, first, end });
            });
    }

    jobs_at_transform = pending_jobs.size();

    last_output = fft.inverse (accumulators.front());
    Fft::clear_spectrum (accumulators.front());
    accumulators.splice (accumulators.end(), accumulators, accumulators.begin());
}

template <typename Fft>
void Convolution_stage<Fft>::refresh_partition (Spectrum& partition, std::size_t index)
{
    auto samples = partition_provider (channel, index * size + start_offset, size);

    if (samples.empty())
        return;

    samples.resize (size, 0.0f);
    partition = fft.forward (samples);
}

template <typename Fft>
void Convolution_stage<Fft>::run_paced_jobs()
{
    if (pending_jobs.empty())
        return;

    // On the k-th block after a transform, the queue is brought down to the share of the work
    // that the remaining N/B - k - 1 blocks of the period will do, so it is empty in time.
    const auto elapsed = input_history.size() + block_size - start_offset;
    const float fraction_done = static_cast<float> (elapsed) / static_cast<float> (size);
    const float allowed = static_cast<float> (jobs_at_transform) * (1.0f - fraction_done);

    while (! pending_jobs.empty() && static_cast<float> (pending_jobs.size()) > allowed)
        pending_jobs.run_next();
}

template <typename Fft>
void Convolution_stage<Fft>::write_output (juce::AudioBuffer<float>& output_block) const
{
    const auto history = input_history.size();

    if (history < start_offset)
        return;

    const auto position = history - start_offset;
    const auto count = static_cast<int> (block_size);
    float* out = output_block.getWritePointer (0);
    juce::FloatVectorOperations::add (out, last_output.data() + position, count);
    juce::FloatVectorOperations::add (out, overlap.data() + position, count);
}

template class Convolution_stage<Fft_processor_ipp>;
} // namespace kestrix
