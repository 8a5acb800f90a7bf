#pragma once

#include "engine/Convolution_stage.h"
#include "engine/Partition_plan.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace kestrix
{
/** Multichannel partitioned convolver for one sample rate and host block size.

    Holds one chain of convolution stages per impulse-response channel, plus copies of the first
    chain, which share its partition spectra, for further output channels; `process` replaces a
    host buffer by its convolution.

    The output has no latency for host calls of any size, also when the sizes change from call
    to call. `process` runs with denormals flushed to zero.

    Threading: construction, the impulse-response intake and destruction run on the thread that
    prepares the processor, `process` on the audio thread; the owner guarantees that no two of
    them overlap, so the engine takes no lock. After an intake, `process` allocates nothing for
    buffers of up to as many channels as the intake was given output channels, of any length.
*/
class Convolution_engine
{
public:
    using Chain = std::vector<std::shared_ptr<Convolution_stage_base>>;

    Convolution_engine (double sample_rate, int block_size);
    ~Convolution_engine();

    Convolution_engine (const Convolution_engine&) = delete;
    Convolution_engine& operator= (const Convolution_engine&) = delete;

    /** Resamples `ir` to the engine's rate, plans its partitions and builds the chains, cloning
        the first chain up to `num_output_channels` chains. Requires a block size above 0. */
    bool load_impulse_response (juce::AudioBuffer<float> ir,
                                double ir_sample_rate,
                                int num_output_channels,
                                float taper_skew);

    /** `load_impulse_response` on a copy of `ir`; false, changing nothing, for block size 0. */
    bool set_impulse_response (const juce::AudioBuffer<float>& ir,
                               double ir_sample_rate,
                               int num_output_channels,
                               float taper_skew);

    /** Replaces the samples of `buffer` by their convolution; `num_input_channels` spreads the
        chains over the input channels. */
    void process (juce::AudioBuffer<float>& buffer, int num_input_channels);

    /** Keeps `provider` and hands every stage of every chain its own copy. */
    void set_partition_provider (const Partition_provider& provider);

    double sample_rate() const { return engine_sample_rate; }
    std::size_t block_size() const { return engine_block_size; }
    std::size_t ir_length() const { return impulse_response_length; }
    const Partition_plan& partition_plan() const { return plan; }

private:
    friend struct Convolution_engine_inspector;

    void
    process_slice (juce::AudioBuffer<float>& buffer, int num_input_channels, int start, int length);

    std::vector<Chain> convolvers;
    double engine_sample_rate;
    std::size_t engine_block_size;
    Partition_plan plan;
    Partition_provider partition_provider;
    std::size_t impulse_response_length = 0;

    // Reused by every `process` call so that the audio thread does not allocate it each time.
    juce::AudioBuffer<float> result;
};
} // namespace kestrix
