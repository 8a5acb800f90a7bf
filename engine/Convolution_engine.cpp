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
    result.setSize (num_channels, num_samples, false, false, true);
    result.clear();

    const auto num_chains = static_cast<int> (convolvers.size());

    for (int i = 0; i < num_chains; ++i)
    {
        const int input_channel = ((i * inputs) / num_chains) % num_channels;
        const int output_channel = i % num_channels;

        for (const auto& stage : convolvers[static_cast<std::size_t> (i)])
            stage->process (buffer, input_channel, result, output_channel);
    }

    for (int channel = 0; channel < num_channels; ++channel)
        buffer.copyFrom (channel, 0, result, channel, 0, num_samples);
}

void Convolution_engine::set_partition_provider (const Partition_provider& provider)
{
    partition_provider = provider;

    for (auto& chain : convolvers)
        for (auto& stage : chain)
            stage->partition_provider = provider;
}
} // namespace kestrix
