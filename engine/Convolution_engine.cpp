#include "engine/Convolution_engine.h"

#include <algorithm>

namespace kestrix
{
Convolution_engine::Convolution_engine (double sample_rate, int block_size)
    : engine_sample_rate (sample_rate), engine_block_size (static_cast<std::size_t> (block_size))
{
}

Convolution_engine::~Convolution_engine() = default;

void Convolution_engine::process (juce::AudioBuffer<float>& buffer, int num_input_channels)
{
    // Denormal samples, which a decaying tail or a fade produces, would each cost a slow
    // micro-coded path in the transforms and multiply-accumulates.
    const juce::ScopedNoDenormals no_denormals;

    if (convolvers.empty())
    {
        buffer.clear();
        return;
    }

    const int num_channels = buffer.getNumChannels();
    const int num_samples = buffer.getNumSamples();

    if (num_channels == 0)
        return;

    // A negative count would map chains to negative channel indices.
    jassert (num_input_channels >= 0);
    const int inputs = std::max (0, num_input_channels);

    // Every stage reads the host's input as it came, so the chains add into a separate buffer.
    // It holds one block, so a longer call runs in slices of at most a block and never makes it
    // grow.
    const auto slice_length = static_cast<int> (engine_block_size);
    result.setSize (std::max (num_channels, result.getNumChannels()),
                    slice_length,
                    false,
                    false,
                    true);

    for (int start = 0; start < num_samples; start += slice_length)
        process_slice (buffer, inputs, start, std::min (slice_length, num_samples - start));
}

void Convolution_engine::process_slice (juce::AudioBuffer<float>& buffer,
                                        int num_input_channels,
                                        int start,
                                        int length)
{
    const int num_channels = buffer.getNumChannels();
    const auto num_chains = static_cast<int> (convolvers.size());
    result.clear();

    for (int i = 0; i < num_chains; ++i)
    {
        const int input_channel = ((i * num_input_channels) / num_chains) % num_channels;
        const int output_channel = i % num_channels;

        // One-channel views of the slice; a view of one channel never allocates.
        float* input_samples = buffer.getWritePointer (input_channel);
        float* output_samples = result.getWritePointer (output_channel);
        const juce::AudioBuffer<float> input (&input_samples, 1, start, length);
        juce::AudioBuffer<float> output (&output_samples, 1, 0, length);

        for (const auto& stage : convolvers[static_cast<std::size_t> (i)])
            stage->process (input, 0, output, 0);
    }

    for (int channel = 0; channel < num_channels; ++channel)
        buffer.copyFrom (channel, start, result, channel, 0, length);
}

void Convolution_engine::set_partition_provider (const Partition_provider& provider)
{
    partition_provider = provider;

    for (auto& chain : convolvers)
        for (auto& stage : chain)
            stage->set_partition_provider (provider);
}
} // namespace kestrix
