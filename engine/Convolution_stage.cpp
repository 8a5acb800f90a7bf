#include "engine/Convolution_stage.h"

#include <algorithm>
#include <cmath>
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

// An unfinished block's output at Q = 0 is summed directly while that takes fewer
// multiply-adds than a forward and an inverse transform of 2B points, which cost about this
// many per point and doubling of the length.
constexpr double transform_cost_per_point_and_stage = 5.0;

/** Multiply-adds of the direct sums for output samples first ... end - 1 of a block. */
std::size_t direct_taps (std::size_t first, std::size_t end)
{
    return (end * (end + 1) - first * (first + 1)) / 2;
}

std::size_t direct_taps_limit (std::size_t block_size)
{
    const auto points = static_cast<double> (2 * block_size);
    return static_cast<std::size_t> (transform_cost_per_point_and_stage * points
                                     * std::log2 (points));
}
} // namespace

template <typename Fft>
Convolution_stage<Fft>::Convolution_stage (std::size_t partition_length,
                                           std::size_t start_offset_,
                                           std::size_t block_size_)
    : size (partition_length)
    , start_offset (start_offset_)
    , block_size (block_size_)
    , fft (std::make_shared<Fft> (2 * partition_length))
    , last_output (2 * partition_length, 0.0f)
    , previous_output (2 * partition_length, 0.0f)
    , input_spectrum (spectrum_size (partition_length))
{
    // The output step reads whole blocks inside one period, which needs N and s to be
    // multiples of B.
    jassert (block_size > 0 && size % block_size == 0 && start_offset % block_size == 0);
    reserve_working_memory();
}

template <typename Fft>
Convolution_stage<Fft>::Convolution_stage (const Convolution_stage& other)
    : Convolution_stage_base (other)
    , size (other.size)
    , start_offset (other.start_offset)
    , block_size (other.block_size)
    , fft (other.fft)
    , input_history (other.input_history)
    , last_output (other.last_output)
    , previous_output (other.previous_output)
    , input_spectrum (other.input_spectrum)
    , partitions (other.partitions)
    , accumulators (other.accumulators)
    , front_accumulator (other.front_accumulator)
    , jobs_at_transform (other.jobs_at_transform)
    , channel (other.channel)
    , first_partition (other.first_partition)
{
    reserve_working_memory();
}

template <typename Fft>
void Convolution_stage<Fft>::reserve_working_memory()
{
    // Everything that `process` fills later is given its final capacity now, so that the audio
    // thread never grows a buffer for host calls of up to B samples.
    input_history.reserve (size + start_offset + block_size);
    block_input.setSize (1, static_cast<int> (block_size));
    block_output.setSize (1, static_cast<int> (block_size));
    head.resize (block_size);
    preview_window.resize (size);
    preview_spectrum.resize (spectrum_size (size));

    // The split depends only on P, N and B, so it is made here rather than at every transform.
    split_jobs();
    pending_jobs.reserve (partitions->empty() ? 0 : (partitions->size() - 1) * job_ranges.size());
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
void Convolution_stage<Fft>::split_jobs()
{
    job_ranges.clear();

    if (partitions->size() < 2)
        return;

    const auto bins = spectrum_size (size);
    const auto chunk = job_chunk (partitions->size(), size, block_size);
    std::size_t end = 0;

    for (std::size_t first = 0; first < size; first += chunk)
    {
        end = std::min (first + chunk, bins);
        job_ranges.push_back ({ first, end });
    }

    if (end < bins)
        job_ranges.push_back ({ end, bins });
}

template <typename Fft>
void Convolution_stage<Fft>::add_partition (const juce::AudioBuffer<float>& partition, int channel_)
{
    std::vector<float> samples (size, 0.0f);
    const auto available =
        std::min (size, static_cast<std::size_t> (std::max (0, partition.getNumSamples())));

    if (partition.getNumChannels() > 0)
        std::copy_n (partition.getReadPointer (0), available, samples.begin());

    own_partitions();

    if (partitions->empty())
        first_partition = samples;

    partitions->push_back (fft->forward (samples));
    accumulators.emplace_back (spectrum_size (size));
    channel = channel_;
    reserve_working_memory();
}

template <typename Fft>
void Convolution_stage<Fft>::own_partitions()
{
    if (partitions.use_count() > 1)
        partitions = std::make_shared<Partition_spectra> (*partitions);
}

template <typename Fft>
void Convolution_stage<Fft>::set_partition_provider (const Partition_provider& provider)
{
    if (provider)
        own_partitions();

    Convolution_stage_base::set_partition_provider (provider);
}

template <typename Fft>
std::size_t Convolution_stage<Fft>::num_partitions() const
{
    return partitions->size();
}

template <typename Fft>
std::size_t Convolution_stage<Fft>::partition_length() const
{
    return size;
}

template <typename Fft>
void Convolution_stage<Fft>::process (const juce::AudioBuffer<float>& input,
                                      int input_channel,
                                      juce::AudioBuffer<float>& output,
                                      int output_channel)
{
    const auto num_samples = static_cast<std::size_t> (input.getNumSamples());
    const float* in = input.getReadPointer (input_channel);
    float* out = output.getWritePointer (output_channel);

    for (std::size_t done = 0; done < num_samples;)
    {
        const auto first = filled;
        const auto count = std::min (num_samples - done, block_size - first);
        const auto end = first + count;

        if (count == block_size)
        {
            // A call that brings a whole block, as most hosts' calls do, is convolved where it
            // stands: the block buffers would only add copies and memory to pass through.
            convolve_samples (in + done, out + done, Block_samples::final);
            head_ready = false;
        }
        else if (runs_ahead())
        {
            if (! block_begun)
                begin_block_ahead();

            // The block's samples go straight into the history, where the placeholders stand.
            std::copy_n (in + done,
                         count,
                         input_history.end() - offset (block_size) + offset (first));
            juce::FloatVectorOperations::add (out + done,
                                              block_output.getReadPointer (0) + first,
                                              static_cast<int> (count));
            block_begun = end < block_size;
        }
        else
        {
            std::copy_n (in + done, count, block_input.getWritePointer (0) + first);

            if (end == block_size)
                finish_block (out + done, first);
            else
                add_partial_block (out + done, first, end);
        }

        filled = end % block_size;
        done += count;
    }
}

template <typename Fft>
bool Convolution_stage<Fft>::runs_ahead() const
{
    // The transform of a block reads the history up to s samples before its end, so with
    // s >= B a block's own samples only matter for later blocks.
    return start_offset >= block_size;
}

template <typename Fft>
void Convolution_stage<Fft>::begin_block_ahead()
{
    // Zeros hold the block's place in the history until its samples arrive.
    block_input.clear();
    block_output.clear();
    convolve_samples (block_input.getReadPointer (0),
                      block_output.getWritePointer (0),
                      Block_samples::placeholders);
    block_begun = true;
}

template <typename Fft>
void Convolution_stage<Fft>::finish_block (float* output, std::size_t first)
{
    block_output.clear();
    convolve_samples (block_input.getReadPointer (0),
                      block_output.getWritePointer (0),
                      Block_samples::final);
    head_ready = false;
    juce::FloatVectorOperations::add (output,
                                      block_output.getReadPointer (0) + first,
                                      static_cast<int> (block_size - first));
}

template <typename Fft>
void Convolution_stage<Fft>::add_partial_block (float* output, std::size_t first, std::size_t end)
{
    const auto history_after_block = input_history.size() + block_size;

    // A pacing block hands out what the latest transform left, whatever its input.
    if (history_after_block < size + start_offset)
    {
        add_held_output (output, history_after_block - start_offset, first, end);
        return;
    }

    if (size == block_size && direct_taps (first, end) <= direct_taps_limit (block_size))
        add_direct_preview (output, first, end);
    else
        add_transform_preview (output, first, end);
}

template <typename Fft>
void Convolution_stage<Fft>::add_held_output (float* output,
                                              std::size_t position,
                                              std::size_t first,
                                              std::size_t end) const
{
    const auto count = static_cast<int> (end - first);
    juce::FloatVectorOperations::add (output, last_output.data() + position + first, count);
    juce::FloatVectorOperations::add (output,
                                      previous_output.data() + size + position + first,
                                      count);
}

template <typename Fft>
float Convolution_stage<Fft>::previous_overlap (std::size_t index) const
{
    // The transform of the block makes the latest output the previous one.
    return last_output[size + index];
}

template <typename Fft>
void Convolution_stage<Fft>::add_transform_preview (float* output,
                                                    std::size_t first,
                                                    std::size_t end)
{
    // The transform that completes the block, made now with zeros for the samples still to
    // come: its first `end` output samples depend only on samples that have arrived.
    pending_jobs.run_all();

    const auto history = input_history.size();
    std::copy (input_history.begin(), input_history.end(), preview_window.begin());
    std::copy_n (block_input.getReadPointer (0), end, preview_window.begin() + offset (history));
    std::fill (preview_window.begin() + offset (history + end), preview_window.end(), 0.0f);

    const auto& front = accumulators[front_accumulator];
    std::copy (front.begin(), front.end(), preview_spectrum.begin());
    Fft::multiply_accumulate (preview_spectrum,
                              fft->forward (preview_window),
                              partitions->front(),
                              0,
                              spectrum_size (size));
    const auto& preview = fft->inverse (preview_spectrum);

    for (auto i = first; i < end; ++i)
        output[i - first] += preview[i] + previous_overlap (i);
}

template <typename Fft>
void Convolution_stage<Fft>::add_direct_preview (float* output, std::size_t first, std::size_t end)
{
    // Everything but the block's own samples convolved with the first partition, once per block.
    if (! head_ready)
    {
        pending_jobs.run_all();
        const auto& earlier = fft->inverse (accumulators[front_accumulator]);

        for (std::size_t i = 0; i < block_size; ++i)
            head[i] = earlier[i] + previous_overlap (i);

        head_ready = true;
    }

    const float* x = block_input.getReadPointer (0);

    for (auto i = first; i < end; ++i)
    {
        float sum = head[i];

        for (std::size_t j = 0; j <= i; ++j)
            sum += first_partition[j] * x[i - j];

        output[i - first] += sum;
    }
}

template <typename Fft>
void Convolution_stage<Fft>::convolve_block (const juce::AudioBuffer<float>& input_block,
                                             juce::AudioBuffer<float>& output_block)
{
    convolve_samples (input_block.getReadPointer (0),
                      output_block.getWritePointer (0),
                      Block_samples::final);
}

template <typename Fft>
void Convolution_stage<Fft>::convolve_samples (const float* input,
                                               float* output,
                                               Block_samples samples)
{
    input_history.insert (input_history.end(), input, input + block_size);

    if (input_history.size() < size + start_offset)
    {
        run_paced_jobs();

        if (samples == Block_samples::final)
            transform_input_ahead();
    }
    else
    {
        transform();
    }

    write_output (output);
}

template <typename Fft>
void Convolution_stage<Fft>::transform_input_ahead()
{
    // With s >= B the next transform reads only samples that are here once this block's are,
    // and the last pacing block has emptied the queue, which reads the current input spectrum.
    // Transforming now takes half the transform work out of the transform block, which is the
    // costliest block of the period.
    const bool next_block_transforms = input_history.size() + block_size == size + start_offset;

    if (next_block_transforms && runs_ahead() && pending_jobs.empty())
    {
        fft->forward_into (input_history, input_spectrum);
        input_transformed = true;
    }
}

template <typename Fft>
void Convolution_stage<Fft>::transform()
{
    pending_jobs.run_all();

    if (! input_transformed)
        fft->forward_into (input_history, input_spectrum);

    input_transformed = false;
    input_history.erase (input_history.begin(), input_history.begin() + offset (size));

    auto& spectra = *partitions;
    auto accumulator = front_accumulator;

    for (std::size_t index = 0; index < spectra.size(); ++index)
    {
        auto& partition = spectra[index];
        auto& sum = accumulators[accumulator];
        accumulator = next_in_ring (accumulator);

        if (partition_provider)
            refresh_partition (partition, index);

        if (index == 0)
        {
            Fft::multiply_accumulate (sum, input_spectrum, partition, 0, spectrum_size (size));
            continue;
        }

        for (const auto& range : job_ranges)
            pending_jobs.push ({ &sum, &input_spectrum, &partition, range.first, range.second });
    }

    jobs_at_transform = pending_jobs.size();

    // The front accumulator is complete: it becomes this block's output, then, cleared, the
    // last of the ring.
    auto& front = accumulators[front_accumulator];
    std::swap (last_output, previous_output);
    fft->inverse_into (front, last_output);
    Fft::clear_spectrum (front);
    front_accumulator = next_in_ring (front_accumulator);
}

template <typename Fft>
std::size_t Convolution_stage<Fft>::next_in_ring (std::size_t accumulator) const
{
    return accumulator + 1 == accumulators.size() ? 0 : accumulator + 1;
}

template <typename Fft>
void Convolution_stage<Fft>::refresh_partition (Spectrum& partition, std::size_t index)
{
    auto samples = partition_provider (channel, index * size + start_offset, size);

    if (samples.empty())
        return;

    samples.resize (size, 0.0f);
    partition = fft->forward (samples);

    if (index == 0)
        first_partition = std::move (samples);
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
void Convolution_stage<Fft>::write_output (float* output) const
{
    const auto history = input_history.size();

    if (history < start_offset)
        return;

    const auto position = history - start_offset;
    const auto count = static_cast<int> (block_size);
    juce::FloatVectorOperations::add (output, last_output.data() + position, count);
    juce::FloatVectorOperations::add (output, previous_output.data() + size + position, count);
}

template class Convolution_stage<Fft_processor_ipp>;
} // namespace kestrix
