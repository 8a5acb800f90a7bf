/*
 * Runs Convolution_engine end to end. Chains cut by build_chain from random impulse responses are
 * pushed into engine.chains(), and a multichannel signal is fed through process in block-sized
 * calls. Each output channel is then compared with a double-precision direct convolution summed
 * over the chains that write to it. Further cases cover a buffer with no channels, a chain with no
 * stages, set_partition_provider reaching every stage, process not allocating after a first call
 * of the largest size, and the values a fresh engine reports.
 */
#include "Convolution_reference.h"

#include <AllocationCounter.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace
{
using engine_test::Level;

constexpr double sample_rate = 48000.0;
constexpr int block = 32;
// Levels as (count, size in blocks): 2 × 1 + 2 × 2 + 1 × 4 = 10 blocks, so a chain covers 320
// samples at a block of 32. The 150-sample responses of the mapping test end inside the second
// level, and the partitions after that hold only zeros.
const std::vector<Level> layout{ { 2, 1 }, { 2, 2 }, { 1, 4 } };

// Copies one channel into a vector of the buffer's current length, so each block's output can be
// appended to a whole-signal record.
std::vector<float> channel_of (const juce::AudioBuffer<float>& buffer, int channel)
{
    const float* samples = buffer.getReadPointer (channel);
    return { samples, samples + buffer.getNumSamples() };
}

//==============================================================================
// Chain i reads input channel ((i * num_input_channels) / C) mod nch and adds into output
// channel i mod nch; channels that no chain writes come out silent.
struct Mapping_case
{
    const char* name;
    int num_chains;
    int num_channels;
    int num_input_channels;
    // Both vectors spell out the rule above per chain rather than computing it. For
    // FourChainsStereoFromOneInput, with C = 4, one input channel and nch = 2, every chain reads
    // (i * 1) / 4 mod 2 = 0 and the outputs come out as 0, 1, 0, 1.
    std::vector<int> inputs;  // input channel of each chain
    std::vector<int> outputs; // output channel of each chain
};

// Lets gtest print a failing case by its name.
std::ostream& operator<< (std::ostream& stream, const Mapping_case& c) { return stream << c.name; }

class Channel_mapping : public ::testing::TestWithParam<Mapping_case>
{
};

TEST_P (Channel_mapping, ChainsReadAndWriteTheirChannels)
{
    const auto& c = GetParam();
    kestrix::Convolution_engine engine (sample_rate, block);
    std::vector<std::vector<float>> irs;

    for (int i = 0; i < c.num_chains; ++i)
    {
        // Each chain gets its own seed (300 + i), so chains summed into one channel carry
        // different responses and a swapped or duplicated chain would show.
        irs.push_back (test_support::randomSignal (150, static_cast<unsigned> (300 + i)));
        engine.chains().push_back (engine_test::build_chain (irs.back(), layout, block));
    }

    // 40 blocks of 32 give 1280 samples, four times the 320 samples a chain covers, so every
    // partition of every stage contributes before the end.
    constexpr int length = 40 * block;
    std::vector<std::vector<float>> inputs;
    for (int channel = 0; channel < c.num_channels; ++channel)
        inputs.push_back (
            test_support::randomSignal (length, static_cast<unsigned> (400 + channel)));

    // The reference is summed in double: each chain's direct convolution of its input channel is
    // added into its output channel. Only the first `length` samples are used, as many as the
    // block loop produces.
    std::vector<std::vector<double>> expected (static_cast<std::size_t> (c.num_channels),
                                               std::vector<double> (length, 0.0));
    for (int i = 0; i < c.num_chains; ++i)
    {
        const auto wet = test_support::directConvolution (
            inputs[static_cast<std::size_t> (c.inputs[static_cast<std::size_t> (i)])],
            irs[static_cast<std::size_t> (i)]);
        auto& target = expected[static_cast<std::size_t> (c.outputs[static_cast<std::size_t> (i)])];
        for (int t = 0; t < length; ++t)
            target[static_cast<std::size_t> (t)] += wet[static_cast<std::size_t> (t)];
    }

    std::vector<std::vector<float>> actual (static_cast<std::size_t> (c.num_channels));
    juce::AudioBuffer<float> buffer (c.num_channels, block);

    // The engine works in place on the buffer, so each block's input is copied in before the call
    // and its output read back after it.
    for (int start = 0; start < length; start += block)
    {
        for (int channel = 0; channel < c.num_channels; ++channel)
            buffer.copyFrom (channel,
                             0,
                             inputs[static_cast<std::size_t> (channel)].data() + start,
                             block);

        // The second argument is the number of input channels, which the mapping rule divides by
        // the chain count.
        engine.process (buffer, c.num_input_channels);

        for (int channel = 0; channel < c.num_channels; ++channel)
        {
            const auto out = channel_of (buffer, channel);
            actual[static_cast<std::size_t> (channel)].insert (
                actual[static_cast<std::size_t> (channel)].end(),
                out.begin(),
                out.end());
        }
    }

    for (int channel = 0; channel < c.num_channels; ++channel)
    {
        const auto& wanted = expected[static_cast<std::size_t> (channel)];
        const auto& got = actual[static_cast<std::size_t> (channel)];

        // An all-zero reference gives nothing to scale a relative error by, so silent channels are
        // checked for exact zeros instead.
        if (std::all_of (wanted.begin(), wanted.end(), [] (double v) { return v == 0.0; }))
        {
            EXPECT_TRUE (std::all_of (got.begin(), got.end(), [] (float v) { return v == 0.0f; }))
                << "channel " << channel << " should be silent";
        }
        else
        {
            EXPECT_LT (test_support::relativeError (got, wanted),
                       engine_test::single_precision_tolerance)
                << "channel " << channel;
        }
    }
}

// The lambda names each instance after its case, so a failure reads as, for example,
// Cases/Channel_mapping.ChainsReadAndWriteTheirChannels/TwoChainsMono.
INSTANTIATE_TEST_SUITE_P (
    Cases,
    Channel_mapping,
    ::testing::Values (
        Mapping_case{ "NoChainsSilenceStereo", 0, 2, 2, {}, {} },
        Mapping_case{ "TwoChainsStereo", 2, 2, 2, { 0, 1 }, { 0, 1 } },
        Mapping_case{ "TwoChainsMono", 2, 1, 1, { 0, 0 }, { 0, 0 } },
        Mapping_case{ "OneChainStereo", 1, 2, 2, { 0 }, { 0 } },
        Mapping_case{ "FourChainsStereoFromOneInput", 4, 2, 1, { 0, 0, 0, 0 }, { 0, 1, 0, 1 } }),
    [] (const auto& param_info) { return std::string (param_info.param.name); });

TEST (Convolution_engine, BufferWithoutChannelsStaysEmpty)
{
    kestrix::Convolution_engine engine (sample_rate, block);
    engine.chains().push_back (engine_test::build_chain ({ 1.0f }, { { 1, 1 } }, block));

    // A buffer with no channels but a full block of samples; process must leave it with zero
    // channels even though a chain exists.
    juce::AudioBuffer<float> buffer (0, block);
    engine.process (buffer, 0);

    EXPECT_EQ (buffer.getNumChannels(), 0);
}

TEST (Convolution_engine, ChainWithoutStagesLeavesItsChannelSilent)
{
    kestrix::Convolution_engine engine (sample_rate, block);
    // A default Chain has no stages, yet the test expects its output channel to be cleared rather
    // than passing the input through.
    engine.chains().emplace_back();

    juce::AudioBuffer<float> buffer (1, block);
    const auto x = test_support::randomSignal (block, 7);
    buffer.copyFrom (0, 0, x.data(), block);
    engine.process (buffer, 1);

    EXPECT_EQ (buffer.getMagnitude (0, 0, block), 0.0f);
}

TEST (Convolution_engine, ProviderReachesEveryStage)
{
    kestrix::Convolution_engine engine (sample_rate, block);
    engine.chains().push_back (engine_test::build_chain ({ 1.0f }, layout, block));
    engine.chains().push_back (engine_test::build_chain ({ 1.0f }, layout, block));

    // The provider returns an empty vector; the test only checks that every stage of both chains
    // ends up holding a callable, not what it returns.
    engine.set_partition_provider ([] (int, std::size_t, std::size_t)
                                   { return std::vector<float>{}; });

    for (const auto& chain : engine.chains())
        for (const auto& stage : chain)
            EXPECT_TRUE (static_cast<bool> (stage->partition_provider));
}

//==============================================================================
// Once a first call of the largest size has sized the engine's buffers, the audio thread never
// allocates, not even on the first transform of a later stage, on calls of half a block or on
// calls whose sizes vary below the block size (which let the stages' output FIFOs fill up to
// almost three blocks), nor on calls of one and a half blocks.
TEST (Convolution_engine, ProcessDoesNotAllocateAfterTheFirstCall)
{
    struct Pattern
    {
        std::vector<int> call_sizes; // repeated in turn
        int num_calls;
    };

    // Sizes per pattern: whole blocks, half blocks, one and a half blocks, and a cycle 2 + 30 + 31
    // + 1 + 32 = 96 samples, three blocks per five calls. The first call counts towards num_calls,
    // so 121 calls run the five-size cycle 24 times after it.
    const std::vector<Pattern> patterns{ { { block }, 60 },
                                         { { block / 2 }, 120 },
                                         { { block + block / 2 }, 60 },
                                         { { 2, block - 2, block - 1, 1, block }, 121 } };

    for (const auto& pattern : patterns)
    {
        kestrix::Convolution_engine engine (sample_rate, block);
        // The response fills exactly the covered length, (2 + 4 + 12) × 32 = 576 samples, so the
        // last stage has non-zero partitions. At 60 calls of 32, or 1920 samples, every stage
        // reaches its first transform inside the counted calls.
        const auto ir = test_support::randomSignal (
            engine_test::covered_length ({ { 2, 1 }, { 2, 2 }, { 3, 4 } }, block),
            8);
        engine.chains().push_back (
            engine_test::build_chain (ir, { { 2, 1 }, { 2, 2 }, { 3, 4 } }, block));
        engine.chains().push_back (
            engine_test::build_chain (ir, { { 2, 1 }, { 2, 2 }, { 3, 4 } }, block));

        const int largest =
            *std::max_element (pattern.call_sizes.begin(), pattern.call_sizes.end());
        // The test buffer is sized for the largest call before the counter starts, so the counter
        // sees only what the engine allocates.
        juce::AudioBuffer<float> buffer (2, largest);
        const auto x = test_support::randomSignal (static_cast<std::size_t> (largest), 9);
        const auto call = [&] (int num_samples)
        {
            // The fifth argument, avoidReallocating, keeps the buffer's memory when it shrinks or
            // grows back within that size, so resizing adds no allocation to the count.
            buffer.setSize (2, num_samples, false, false, true);
            for (int channel = 0; channel < 2; ++channel)
                buffer.copyFrom (channel, 0, x.data(), num_samples);

            engine.process (buffer, 2);
        };

        // This first call of the largest size runs before the counter, so the engine may size its
        // internal buffers here.
        call (largest);

        test_support::AllocationCounter counter;
        // n starts at 1 because the first call has already run; (n - 1) mod the pattern length
        // walks the sizes from the first entry on.
        for (int n = 1; n < pattern.num_calls; ++n)
            call (pattern.call_sizes[static_cast<std::size_t> (n - 1) % pattern.call_sizes.size()]);

        EXPECT_EQ (counter.count(), 0u) << "calls of " << pattern.call_sizes.front() << " samples";
        // A non-silent last output shows the counted calls actually produced sound.
        EXPECT_GT (buffer.getMagnitude (0, 0, buffer.getNumSamples()), 0.0f);
    }
}

TEST (Convolution_engine, ReportsItsConstructionValues)
{
    const kestrix::Convolution_engine engine (44100.0, 256);

    EXPECT_EQ (engine.sample_rate(), 44100.0);
    EXPECT_EQ (engine.block_size(), 256u);
    EXPECT_EQ (engine.ir_length(), 0u);
    EXPECT_TRUE (engine.chains().empty());
    EXPECT_TRUE (engine.partition_plan().levels.empty());
}
} // namespace
