#pragma once

#include "engine/Fft_processor_ipp.h"
#include "engine/Job_queue.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <complex>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kestrix
{
/** Supplies impulse-response samples (channel, offset, length) that replace a partition at its
    next use; an empty result keeps the partition as it is. */
using Partition_provider =
    std::function<std::vector<float> (int channel, std::size_t offset, std::size_t length)>;

/** One level of a partitioned convolution: P partitions of N samples of one impulse-response
    channel, convolved with one input channel and added into one output channel.

    Threading: built and copied on the thread that loads the impulse response, processed on the
    audio thread, never by two threads at once; a stage takes no lock.
*/
class Convolution_stage_base
{
public:
    Convolution_stage_base() = default;
    virtual ~Convolution_stage_base() = default;

    /** Appends the first N samples of channel 0 of `partition` as the next partition. */
    virtual void add_partition (const juce::AudioBuffer<float>& partition, int channel) = 0;

    virtual std::size_t num_partitions() const = 0;

    virtual std::size_t partition_length() const = 0;

    /** Consumes every sample of `input_channel` of `input` and adds convolved samples into
        `output_channel` of `output`, which has as many samples as `input`. */
    virtual void process (const juce::AudioBuffer<float>& input,
                          int input_channel,
                          juce::AudioBuffer<float>& output,
                          int output_channel) = 0;

    /** Stores `provider` in `partition_provider`; called on the loading thread. */
    virtual void set_partition_provider (const Partition_provider& provider)
    {
        partition_provider = provider;
    }

    Partition_provider partition_provider;

protected:
    Convolution_stage_base (const Convolution_stage_base&) = default;
    Convolution_stage_base& operator= (const Convolution_stage_base&) = delete;
};

/** Uniformly partitioned overlap-add convolution of blocks of B samples with partitions of
    N samples (N a multiple of B), transformed with a real DFT of length 2N.

    A stage delays its input by `start_offset` s = Q + B - N, Q being the impulse-response
    position of its first partition, so that the stages of a chain add up to the exact
    convolution with no latency. It transforms every N/B blocks and spreads the
    multiply-accumulate work of its later partitions over the blocks in between, keeping the
    cost of each callback even.

    Host calls of any size, changing from call to call, get their output in the same call: a
    stage with s >= B does not need a block's input for that block's output, so it runs the
    block as soon as the block's first sample arrives and stores the samples into its history as
    they come. A stage with s = 0, such as the first stage of a chain (Q = 0, N = B), gives an
    unfinished block what the transform completing it will give for the samples received so far
    (the first partition convolved with them by direct summation for a few output samples,
    otherwise a transform of the zero-padded partial block), and runs the block as usual once it
    is complete.

    After construction and `add_partition`, `process` allocates nothing, whatever the call sizes.
*/
template <typename Fft>
class Convolution_stage : public Convolution_stage_base
{
public:
    Convolution_stage (std::size_t partition_length,
                       std::size_t start_offset,
                       std::size_t block_size);

    /** Copies a stage that has not processed audio yet; the copy starts with no queued work.
        The copy shares the partition spectra of `other` until either adds a partition or is
        given a partition provider, so the chains that one impulse-response channel feeds read
        one set of spectra: at large partition counts these are most of the memory that every
        block goes through. It also shares the transform's scratch buffers, which hold nothing
        from one transform to the next: a stage and its copies must be processed by one thread,
        one after the other, as the engine does with its chains. */
    Convolution_stage (const Convolution_stage& other);

    Convolution_stage& operator= (const Convolution_stage&) = delete;

    void add_partition (const juce::AudioBuffer<float>& partition, int channel) override;
    std::size_t num_partitions() const override;
    std::size_t partition_length() const override;

    /** A provider rewrites this stage's spectra while it runs, so the stage stops sharing them:
        a stage sharing them might still owe multiply-accumulate work on the old ones. */
    void set_partition_provider (const Partition_provider& provider) override;

    void process (const juce::AudioBuffer<float>& input,
                  int input_channel,
                  juce::AudioBuffer<float>& output,
                  int output_channel) override;

    /** Convolves one block: both buffers have one channel of exactly B samples, the output
        arrives cleared and receives the block's B output samples. */
    void convolve_block (const juce::AudioBuffer<float>& input_block,
                         juce::AudioBuffer<float>& output_block);

    std::size_t get_start_offset() const { return start_offset; }

private:
    friend struct Convolution_stage_inspector;

    using Spectrum = std::vector<std::complex<float>>;
    using Partition_spectra = std::vector<Spectrum>;

    /** Bins per multiply-accumulate job when P partitions of N samples are processed in blocks
        of B samples: the work of partitions 1 ... P-1 spread evenly over the N/B blocks of one
        period, in multiples of 8 bins, at least 8 and at most N + 2. */
    static std::size_t
    job_chunk (std::size_t num_partitions, std::size_t partition_length, std::size_t block_size);

    void own_partitions();
    void split_jobs();
    void reserve_working_memory();
    bool runs_ahead() const;
    void begin_block_ahead();
    void finish_block (float* output, std::size_t first);
    void add_partial_block (float* output, std::size_t first, std::size_t end);
    void
    add_held_output (float* output, std::size_t position, std::size_t first, std::size_t end) const;
    void add_transform_preview (float* output, std::size_t first, std::size_t end);
    void add_direct_preview (float* output, std::size_t first, std::size_t end);
    float previous_overlap (std::size_t index) const;
    void transform();
    std::size_t next_in_ring (std::size_t accumulator) const;
    void refresh_partition (Spectrum& partition, std::size_t index);
    void run_paced_jobs();
    /** Whether a block's samples are the input or zeros holding the place of samples still to
        come. */
    enum class Block_samples
    {
        final,
        placeholders
    };

    void convolve_samples (const float* input, float* output, Block_samples samples);
    void transform_input_ahead();
    void write_output (float* output) const;

    std::size_t size;
    std::size_t start_offset;
    std::size_t block_size;
    std::shared_ptr<Fft> fft; // scratch only, shared with copies
    std::vector<float> input_history;
    std::vector<float> last_output;     // the latest inverse transform, 2N samples
    std::vector<float> previous_output; // the one before it, whose second half overlaps
    Spectrum input_spectrum;
    std::shared_ptr<Partition_spectra> partitions = std::make_shared<Partition_spectra>();
    // The accumulators form a ring whose front, `front_accumulator`, is the one due next; the
    // m-th partition adds into the m-th accumulator from the front. Vectors rather than lists,
    // so that a transform's walk over all of them follows no chain of pointers.
    std::vector<Spectrum> accumulators;
    std::size_t front_accumulator = 0;
    std::vector<std::pair<std::size_t, std::size_t>> job_ranges; // [first, end) bins of each job
    Job_queue pending_jobs;
    std::size_t jobs_at_transform = 0;
    bool input_transformed = false; // the next transform's input spectrum is made already
    int channel = 0;

    // The block that host calls are filling: `filled` of its B samples have arrived. A stage
    // that runs ahead has already run it (`block_begun`) and holds its output in `block_output`;
    // a stage with s = 0 keeps its samples in `block_input`.
    juce::AudioBuffer<float> block_input;
    juce::AudioBuffer<float> block_output;
    std::size_t filled = 0;
    bool block_begun = false;

    // Output of an unfinished block at s = 0: the time-domain first partition for direct
    // summation (N = B only), what all earlier blocks contribute to the current block (`head`,
    // made once per block when direct summation first needs it), and scratch for the
    // transformed preview.
    std::vector<float> first_partition;
    std::vector<float> head;
    bool head_ready = false;
    std::vector<float> preview_window;
    Spectrum preview_spectrum;
};

extern template class Convolution_stage<Fft_processor_ipp>;
} // namespace kestrix
