/*
 * Checks the convolution engine against a direct convolution, with chains built by hand and pushed
 * into the engine through its inspector. The parameterised suites vary two things: how chains map
 * input channels to output channels, and how a host splits the signal into calls of changing size.
 * The single tests cover a buffer with no channels, a chain with no stages, provider propagation,
 * allocation-free processing, denormal flushing and the values a new engine reports. Wet channels
 * must match the reference within single precision, and channels that no chain writes must come
 * out exactly zero.
 */
#include "ConvolutionReference.h"
#include "EngineInspectors.h"
#include "HandBuiltChain.h"
#include "ProcessInCalls.h"
#include "TestSignals.h"

#include <AllocationCounter.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <random>
#include <tuple>

namespace
{
using engine_test::Level;
using kestrix::Convolution_engine_inspector;

// Prepared block size for the engines built here; Channel_mapping feeds calls of exactly this many
// samples.
constexpr double sample_rate = 48000.0;
constexpr int block = 32;
// Chain layout shared by the mapping, provider and denormal tests; build_chain cuts each test's
// impulse response into stages by it.
const std::vector<Level> layout{ { 2, 1 }, { 2, 2 }, { 1, 4 } };

//==============================================================================
// Chain i reads input channel ((i * num_input_channels) / C) mod nch and adds into output
// channel i mod nch; channels that no chain writes come out silent.
struct Mapping_case
{
    const char* name;
    int num_chains;
    int num_channels;
    // Passed to process as the input channel count and can be lower than num_channels. In
    // FourChainsStereoFromOneInput, C = 4 and one input give every chain input ((i * 1) / 4) mod 2
    // = 0, and outputs 0, 1, 0, 1.
    int num_input_channels;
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
        // A distinct seed per chain gives each chain its own 150-sample impulse response, so a
        // chain that reads or writes the wrong channel changes the result.
        irs.push_back (test_support::randomSignal (150, static_cast<unsigned> (300 + i)));
        // Chains go straight into the engine through the inspector, so the channel mapping is
        // tested apart from impulse response loading.
        Convolution_engine_inspector::chains (engine).push_back (
            engine_test::build_chain (irs.back(), layout, block));
    }

    constexpr int length = 40 * block;
    std::vector<std::vector<float>> inputs;
    for (int channel = 0; channel < c.num_channels; ++channel)
        inputs.push_back (
            test_support::randomSignal (length, static_cast<unsigned> (400 + channel)));

    // Reference in double: each chain's direct convolution is added into its output channel, so
    // chains sharing a channel sum as the engine must sum them.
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

    juce::AudioBuffer<float> input (c.num_channels, length);
    for (int channel = 0; channel < c.num_channels; ++channel)
        input.copyFrom (channel, 0, inputs[static_cast<std::size_t> (channel)].data(), length);

    const auto output = test_support::processInCalls (
        input,
        { block },
        [&] (juce::AudioBuffer<float>& buffer) { engine.process (buffer, c.num_input_channels); });

    for (int channel = 0; channel < c.num_channels; ++channel)
    {
        const auto& wanted = expected[static_cast<std::size_t> (channel)];
        const auto got = test_support::channelSamples (output, channel);

        // A channel that no chain writes must be exactly zero, and a relative error against an
        // all-zero reference would give no scale. NoChainsSilenceStereo therefore requires the dry
        // input to be cleared.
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

// The name generator shows each case by its name, e.g.
// Cases/Channel_mapping.ChainsReadAndWriteTheirChannels/TwoChainsStereo.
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

//==============================================================================
// Hosts split their blocks at loop points and automation, so calls shorter or longer than the
// prepared block size, changing from call to call, must still give the convolution with no
// latency: the first stage completes an unfinished block's output from the samples received so
// far, the later stages run each block as soon as it starts.
struct Chain_layout
{
    const char* name;
    std::size_t block_size;
    std::vector<Level> levels;
    std::size_t ir_length;
};

/** Call sizes as fractions of the block size: size = B * numerator / denominator + extra. */
struct Call_size
{
    std::size_t numerator;
    std::size_t denominator;
    // Signed, so that a size can sit just below a block: { 1, 1, -1 } with B = 64 gives 63.
    int extra;
};

struct Call_pattern
{
    const char* name;
    std::vector<Call_size> sizes; // repeated in turn; empty: pseudo-random sizes 0 ... 2B + 1
};

std::ostream& operator<< (std::ostream& stream, const Chain_layout& c) { return stream << c.name; }
std::ostream& operator<< (std::ostream& stream, const Call_pattern& c) { return stream << c.name; }

std::vector<int> call_sizes_of (const Call_pattern& pattern, std::size_t block_size)
{
    std::vector<int> sizes;

    if (pattern.sizes.empty())
    {
        // Fixed seed: the 23 sizes are the same on every run, so a failing random case can be
        // rerun. For B = 64 they lie in 0 ... 129 inclusive.
        std::mt19937 random (17);
        std::uniform_int_distribution<int> size (0, 2 * static_cast<int> (block_size) + 1);

        for (int i = 0; i < 23; ++i)
            sizes.push_back (size (random));

        return sizes;
    }

    for (const auto& s : pattern.sizes)
    {
        // The multiplication comes before the truncating division: B = 7 with { 3, 2, 0 } gives 21
        // / 2 = 10, and with { 1, 2, 0 } gives 3.
        const auto scaled = static_cast<long> (block_size * s.numerator / s.denominator) + s.extra;
        // A negative result is clamped to a call of zero samples, as with { 1, 1, -1 } when B = 1.
        sizes.push_back (static_cast<int> (std::max (0L, scaled)));
    }

    return sizes;
}

class Any_call_sizes : public ::testing::TestWithParam<std::tuple<Chain_layout, Call_pattern>>
{
};

TEST_P (Any_call_sizes, GiveTheConvolutionWithoutLatency)
{
    const auto& [chain_layout, pattern] = GetParam();
    const auto block_size = chain_layout.block_size;
    const auto sizes = call_sizes_of (pattern, block_size);

    // A pattern made only of empty calls would never move through the signal. HalfBlocks with B =
    // 1 gives 1 * 1 / 2 = 0 for every call, which is why the single-sample suite leaves such
    // patterns out.
    ASSERT_TRUE (std::any_of (sizes.begin(), sizes.end(), [] (int n) { return n > 0; }));

    kestrix::Convolution_engine engine (sample_rate, static_cast<int> (block_size));
    const auto ir = test_support::randomSignal (chain_layout.ir_length, 500);
    Convolution_engine_inspector::chains (engine).push_back (
        engine_test::build_chain (ir, chain_layout.levels, block_size));

    const auto covered = engine_test::covered_length (chain_layout.levels, block_size);
    const auto longest = chain_layout.levels.back().size * block_size;
    // The input length depends only on the layout, so every pattern of one layout processes the
    // same seeded signal.
    const auto x = test_support::randomSignal (2 * covered + 3 * longest + 5, 501);

    const auto y = test_support::processInCalls (x,
                                                 sizes,
                                                 [&engine] (juce::AudioBuffer<float>& buffer)
                                                 { engine.process (buffer, 1); });

    // The reference has no delay, so any latency of the engine would show as a shift and fail the
    // bound.
    EXPECT_LT (test_support::relativeError (y, test_support::directConvolution (x, ir)),
               engine_test::single_precision_tolerance);
}

// Named patterns are reused by both suites; the others appear only in the full suite.
const Call_pattern whole_blocks{ "WholeBlocks", { { 1, 1, 0 } } };
const Call_pattern two_blocks{ "TwoBlocks", { { 2, 1, 0 } } };
// { 0, 1, 1 } is 0 + 1, one sample per call for any B.
const Call_pattern single_samples{ "SingleSamples", { { 0, 1, 1 } } };
const Call_pattern one_over{ "OneOver", { { 1, 1, 1 } } };
// Cycles through 0, 1, B - 1, B and B + 1 samples, e.g. 0, 1, 63, 64, 65 for B = 64, so empty
// calls and calls just around a block edge follow one another.
const Call_pattern around_the_block{
    "ZeroOneAroundTheBlock", { { 0, 1, 0 }, { 0, 1, 1 }, { 1, 1, -1 }, { 1, 1, 0 }, { 1, 1, 1 } }
};
const Call_pattern random_sizes{ "Random", {} };

// Joins the layout and pattern names, e.g. B64_HalfBlocks, because the tuple parameter has no
// single name.
std::string case_name (const ::testing::TestParamInfo<std::tuple<Chain_layout, Call_pattern>>& info)
{
    return std::string (std::get<0> (info.param).name) + "_" + std::get<1> (info.param).name;
}

// Every layout is crossed with all ten patterns, giving fifty cases.
INSTANTIATE_TEST_SUITE_P (
    LayoutsAndPatterns,
    Any_call_sizes,
    ::testing::Combine (
        ::testing::Values (Chain_layout{ "B7", 7, { { 2, 1 }, { 2, 2 }, { 3, 4 } }, 120 },
                           Chain_layout{ "B64SinglePartition", 64, { { 1, 1 } }, 64 },
                           Chain_layout{ "B64", 64, { { 2, 1 }, { 2, 2 }, { 2, 4 } }, 850 },
                           Chain_layout{ "B64TwoLevels", 64, { { 8, 1 }, { 5, 8 } }, 3000 },
                           Chain_layout{ "B512", 512, { { 2, 1 }, { 2, 2 }, { 3, 4 } }, 9000 }),
        ::testing::Values (whole_blocks,
                           Call_pattern{ "HalfBlocks", { { 1, 2, 0 } } },
                           Call_pattern{ "OneAndAHalfBlocks", { { 3, 2, 0 } } },
                           two_blocks,
                           single_samples,
                           Call_pattern{ "OneShort", { { 1, 1, -1 } } },
                           one_over,
                           around_the_block,
                           Call_pattern{ "QuarterThenThreeQuarters", { { 1, 4, 0 }, { 3, 4, 0 } } },
                           random_sizes)),
    case_name);

// With blocks of one sample, fractions of a block would be calls of no samples at all.
INSTANTIATE_TEST_SUITE_P (
    SingleSampleBlocks,
    Any_call_sizes,
    ::testing::Combine (
        ::testing::Values (Chain_layout{ "B1", 1, { { 2, 1 }, { 3, 2 }, { 4, 8 } }, 37 }),
        ::testing::Values (whole_blocks, two_blocks, one_over, around_the_block, random_sizes)),
    case_name);

// With no channels, process must return without touching samples, and the buffer keeps zero
// channels.
TEST (Convolution_engine, BufferWithoutChannelsStaysEmpty)
{
    kestrix::Convolution_engine engine (sample_rate, block);
    Convolution_engine_inspector::chains (engine).push_back (
        engine_test::build_chain ({ 1.0f }, { { 1, 1 } }, block));

    juce::AudioBuffer<float> buffer (0, block);
    engine.process (buffer, 0);

    EXPECT_EQ (buffer.getNumChannels(), 0);
}

// A default-constructed chain has no stages. Its output channel must still be cleared, so the dry
// samples copied in must not survive.
TEST (Convolution_engine, ChainWithoutStagesLeavesItsChannelSilent)
{
    kestrix::Convolution_engine engine (sample_rate, block);
    Convolution_engine_inspector::chains (engine).emplace_back();

    juce::AudioBuffer<float> buffer (1, block);
    const auto x = test_support::randomSignal (block, 7);
    buffer.copyFrom (0, 0, x.data(), block);
    engine.process (buffer, 1);

    EXPECT_EQ (buffer.getMagnitude (0, 0, block), 0.0f);
}

// The provider is set after both chains exist and must still reach each stage of each chain.
TEST (Convolution_engine, ProviderReachesEveryStage)
{
    kestrix::Convolution_engine engine (sample_rate, block);
    Convolution_engine_inspector::chains (engine).push_back (
        engine_test::build_chain ({ 1.0f }, layout, block));
    Convolution_engine_inspector::chains (engine).push_back (
        engine_test::build_chain ({ 1.0f }, layout, block));

    engine.set_partition_provider ([] (int, std::size_t, std::size_t)
                                   { return std::vector<float>{}; });

    for (const auto& chain : Convolution_engine_inspector::chains (engine))
        for (const auto& stage : chain)
            EXPECT_TRUE (static_cast<bool> (stage->partition_provider));
}

//==============================================================================
// After the intake the audio thread never allocates, whatever the host's call sizes: not on the
// first call, not on the first transform of a later stage, not on unfinished blocks, nor on
// calls longer than the block size.
TEST (Convolution_engine, ProcessDoesNotAllocateAfterTheIntake)
{
    // Whole, half and one-and-a-half blocks, mixed sizes around the block edge, a cycle with an
    // empty call, and one call longer than four blocks.
    const std::vector<std::vector<int>> patterns{ { block },
                                                  { block / 2 },
                                                  { block + block / 2 },
                                                  { 2, block - 2, block - 1, 1, block },
                                                  { 0, 1, block - 1, block, block + 1 },
                                                  { 4 * block + 3 } };
    constexpr int num_calls = 120;

    for (const auto& pattern : patterns)
    {
        kestrix::Convolution_engine engine (sample_rate, block);
        juce::AudioBuffer<float> ir (1, 30 * block);
        const auto samples = test_support::randomSignal (30 * block, 8);
        std::copy (samples.begin(), samples.end(), ir.getWritePointer (0));
        // Here the stages come from set_impulse_response rather than build_chain, so the engine's
        // own plan is exercised.
        ASSERT_TRUE (engine.set_impulse_response (ir, sample_rate, 2, 1.0f));
        ASSERT_GT (engine.partition_plan().levels.size(), 0u);

        // The buffer is made at the largest call size once. setSize with avoidReallocating true
        // can then shrink and regrow it inside the loop without the test itself allocating.
        const int largest = *std::max_element (pattern.begin(), pattern.end());
        juce::AudioBuffer<float> buffer (2, largest);
        const auto x = test_support::randomSignal (static_cast<std::size_t> (largest), 9);

        // Counting starts here, after the impulse response intake and the buffer setup.
        test_support::AllocationCounter counter;
        for (int n = 0; n < num_calls; ++n)
        {
            const auto size = pattern[static_cast<std::size_t> (n) % pattern.size()];
            buffer.setSize (2, size, false, false, true);
            for (int channel = 0; channel < 2; ++channel)
                buffer.copyFrom (channel, 0, x.data(), size);

            engine.process (buffer, 2);
        }

        EXPECT_EQ (counter.count(), 0u) << "calls of " << pattern.front() << " samples";
        // Non-zero output shows that the engine did its work, so a zero allocation count does not
        // come from skipping it.
        EXPECT_GT (buffer.getMagnitude (0, 0, buffer.getNumSamples()), 0.0f);
    }
}

// Denormal input would cost many times the CPU of normal input; flushed, it is silence.
TEST (Convolution_engine, DenormalInputIsFlushedToZero)
{
    kestrix::Convolution_engine engine (sample_rate, block);
    const auto ir = test_support::randomSignal (engine_test::covered_length (layout, block), 12);
    Convolution_engine_inspector::chains (engine).push_back (
        engine_test::build_chain (ir, layout, block));

    // 1e-39 is below the smallest normal float, about 1.18e-38; the assertion confirms that it
    // classifies as subnormal.
    constexpr float denormal = 1.0e-39f;
    ASSERT_EQ (std::fpclassify (denormal), FP_SUBNORMAL);
    juce::AudioBuffer<float> buffer (1, block);

    for (int call = 0; call < 20; ++call)
    {
        for (int i = 0; i < block; ++i)
            buffer.setSample (0, i, denormal);

        engine.process (buffer, 1);
        // The check is for exact zero: with a random impulse response, any denormal that reached
        // the convolution would leave a tiny non-zero output.
        EXPECT_EQ (buffer.getMagnitude (0, 0, block), 0.0f) << "call " << call;
    }
}

TEST (Convolution_engine, ReportsItsConstructionValues)
{
    const kestrix::Convolution_engine engine (44100.0, 256);

    EXPECT_EQ (engine.sample_rate(), 44100.0);
    EXPECT_EQ (engine.block_size(), 256u);
    EXPECT_EQ (engine.ir_length(), 0u);
    EXPECT_TRUE (Convolution_engine_inspector::chains (engine).empty());
    EXPECT_TRUE (engine.partition_plan().levels.empty());
}
} // namespace
