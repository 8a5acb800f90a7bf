/*
 * Checks that a Convolution_engine loads an impulse response given at 96 kHz, resamples it to the
 * engine rate, plans its partitions and builds one chain of stages per channel, and that the
 * output equals direct convolution with the resampled response. Most tests first store costs in
 * the shared Partition_planer_wisdom instance, so planning measures nothing and its result is
 * known. Loaded_engine captures std::cout and std::clog while loading, so the tests can check the
 * printed estimate, convolver count and per-channel energies afterwards. Output comes from
 * process_in_blocks and is checked by relative_error against a reference built from the same
 * resampled response.
 */
#include "ConvolutionReference.h"
#include "DecayingIr.h"
#include "EngineInspectors.h"
#include "ForcedCosts.h"
#include "ProcessInCalls.h"
#include "StreamCapture.h"
#include "TestSignals.h"
#include "engine/Convolution_engine.h"
#include "engine/Convolution_stage.h"
#include "engine/Impulse_response_resampler.h"
#include "engine/Partition_planer.h"
#include "engine/Partition_planer_wisdom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace
{
using kestrix::Convolution_engine;
using kestrix::Convolution_engine_inspector;
using test_support::StreamCapture;
using Stage = kestrix::Convolution_stage<kestrix::Fft_processor_ipp>;

// Rate at which every test impulse response is handed to the engine; an engine running at this
// rate gets no resampling, so several tests compare against the raw response.
constexpr double ir_rate = 96000.0;
// Key under which costs are stored in the wisdom; it must name the transform implementation that
// Stage uses, or the forced costs would not be the ones the planner reads.
const std::string tag = kestrix::Fft_processor_ipp::implementation_tag();

// Noise around zero under the envelope, and the peak half-way along.
constexpr engine_test::Ir_shape ir_shape{ 5.0f, 0.0f, 0.3f, 2 };

/** Runs the engine over `input` in host calls of exactly one block. */
juce::AudioBuffer<float> process_in_blocks (Convolution_engine& engine,
                                            const juce::AudioBuffer<float>& input)
{
    // A single call size of one block makes every host call exactly block_size samples; the buffer
    // is processed in place, and the channel count passed is always the buffer's own.
    return test_support::processInCalls (input,
                                         { (int) engine.block_size() },
                                         [&engine] (juce::AudioBuffer<float>& buffer)
                                         { engine.process (buffer, buffer.getNumChannels()); });
}

/** Largest error of channel `c` of `output` against x * h, relative to the reference's peak. */
double relative_error (const juce::AudioBuffer<float>& output,
                       const juce::AudioBuffer<float>& input,
                       int c,
                       const juce::AudioBuffer<float>& ir,
                       int ir_channel)
{
    using namespace test_support;
    // The reference is computed in full from input channel c and impulse response channel
    // ir_channel, so a mono response can serve as the reference for every output channel.
    return relativeError (
        channelSamples (output, c),
        directConvolution (channelSamples (input, c), channelSamples (ir, ir_channel)));
}

// Float transforms over tens of thousands of taps; a misplaced or missing partition gives an
// error of the order of the signal itself.
constexpr double tolerance = 2.0e-5;

// The reference response is produced by the same resampler the engine uses, so a mismatch points
// at partitioning or chaining and not at resampling.
juce::AudioBuffer<float> resampled (const juce::AudioBuffer<float>& ir, double to_rate)
{
    // Captures what the resampler writes to std::clog during this call; the captured lines are
    // dropped with it.
    StreamCapture log (std::clog);
    return kestrix::resample_impulse_response (ir, ir_rate, to_rate);
}

/** Loads `ir` into a new engine with its output streams captured. */
struct Loaded_engine
{
    // The engine is constructed before the body runs, so the response is loaded into a fully built
    // engine; the captures are read before they go out of scope at the end of the body.
    Loaded_engine (double rate,
                   int block_size,
                   const juce::AudioBuffer<float>& ir,
                   int output_channels,
                   float taper_skew = 1.0f)
        : engine (rate, block_size)
    {
        StreamCapture out (std::cout);
        StreamCapture log (std::clog);
        // The impulse response is always given at ir_rate, so the engine resamples whenever `rate`
        // differs from it.
        loaded = engine.load_impulse_response (ir, ir_rate, output_channels, taper_skew);
        out_lines = out.lines();
        log_lines = log.lines();
    }

    // Declared first so it is initialised before the captured lines and the load result.
    Convolution_engine engine;
    bool loaded = false;
    // Loading prints the estimate, the convolver count, "levels (squared):" and then one energy
    // line per impulse response channel, as the estimate and silence tests check.
    std::vector<std::string> out_lines;
    std::vector<std::string> log_lines;
};

// One parameter set of the end-to-end test.
struct Intake_case
{
    double rate;
    int block_size;
    // Counted before resampling, so the engine's ir_length differs whenever rate is not 96 kHz.
    int ir_length; // at 96 kHz
    int ir_channels;
};

// Lets Google Test print a failing parameter as readable text instead of its raw bytes.
void PrintTo (const Intake_case& c, std::ostream* os)
{
    *os << c.rate << " Hz, B = " << c.block_size << ", " << c.ir_length << " samples at 96 kHz, "
        << c.ir_channels << " channel(s)";
}

class Intake_end_to_end : public testing::TestWithParam<Intake_case>
{
};

TEST_P (Intake_end_to_end, EngineConvolvesWithTheResampledImpulseResponse)
{
    const auto c = GetParam();
    // The seed is the length, so each of the six lengths gets its own noise.
    const auto ir =
        engine_test::decaying_ir (ir_shape, c.ir_channels, c.ir_length, (unsigned) c.ir_length);
    const auto expected_ir = resampled (ir, c.rate);
    // Costs are forced up to this resampled length rather than ir_length, because the plan covers
    // the response at the engine rate.
    const auto length = expected_ir.getNumSamples();

    // Transforms priced low against multiply-accumulates, so that long responses are planned in
    // up to three levels of growing partitions.
    test_support::Cost_model costs;
    // With transforms this cheap and each multiply-accumulate value costing a thousand times more,
    // larger partitions win once a response spans many blocks.
    costs.fft_per_sample_and_stage = 1.0e-8;
    costs.cmad_per_value = 1.0e-5;
    test_support::force_costs ((std::size_t) c.block_size, (std::size_t) length, costs);
    // Two outputs in every case: a mono response is cloned to both chains, and a stereo one gives
    // each output its own channel.
    Loaded_engine loaded (c.rate, c.block_size, ir, 2);
    ASSERT_TRUE (loaded.loaded);
    ASSERT_EQ (loaded.engine.ir_length(), (std::size_t) length);
    ASSERT_EQ (Convolution_engine_inspector::chains (loaded.engine).size(), 2u);

    // A whole number of blocks that reaches past the response tail with margin; for example,
    // length 12000 and B = 512 gives (12000 + 1536) / 512 + 1 = 27 blocks, 13824 samples.
    const auto blocks = (length + 3 * c.block_size) / c.block_size + 1;
    const auto input = test_support::sparseTestSignals (2,
                                                        (std::size_t) (blocks * c.block_size),
                                                        (unsigned) c.block_size);
    const auto output = process_in_blocks (loaded.engine, input);

    // channel % ir_channels maps both outputs to channel 0 of a mono response, and each output to
    // its own channel of a stereo one.
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_LT (relative_error (output, input, channel, expected_ir, channel % c.ir_channels),
                   tolerance)
            << "channel " << channel;
}

// Four rates times seven block sizes give 28 cases; k walks through them, so lengths cycle through
// six values and every third case uses a stereo response. For example, k = 2 is 44100 Hz, B = 128,
// 30000 samples, two channels.
std::vector<Intake_case> intake_cases()
{
    // Includes a single-sample response and lengths that are not multiples of any block size used
    // here.
    const int lengths[]{ 24000, 400, 30000, 1, 5003, 12345 };
    std::vector<Intake_case> cases;
    int k = 0;

    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (const int block_size : { 32, 64, 128, 256, 512, 1024, 2048 })
        {
            // 1 + (k % 3 == 2 ? 1 : 0) gives two channels only when k leaves remainder 2 after
            // division by 3.
            cases.push_back ({ rate, block_size, lengths[k % 6], 1 + (k % 3 == 2 ? 1 : 0) });
            ++k;
        }

    return cases;
}

// Test names may hold only letters, digits and underscores, so the rate is cast to int;
// std::to_string of 44100.0 would bring in a decimal point. Rate and block size together already
// make every name unique.
INSTANTIATE_TEST_SUITE_P (RatesBlocksAndLengths,
                          Intake_end_to_end,
                          testing::ValuesIn (intake_cases()),
                          [] (const auto& case_info)
                          {
                              const auto& c = case_info.param;
                              return std::to_string ((int) c.rate) + "Hz_B"
                                     + std::to_string (c.block_size) + "_L"
                                     + std::to_string (c.ir_length) + "_"
                                     + std::to_string (c.ir_channels) + "ch";
                          });

TEST (Intake, MeasuredCostsGiveAnExactEngineToo)
{
    // An unusual block size, so that the planner measures for itself.
    constexpr int block_size = 100;
    constexpr double rate = 48000.0;
    const auto ir = engine_test::decaying_ir (ir_shape, 1, 24000, 11);
    const auto expected_ir = resampled (ir, rate);

    Loaded_engine loaded (rate, block_size, ir, 1);

    // The plan comes from the planner's own measurements, so only its shape is checked here, not
    // its exact levels.
    const auto& plan = loaded.engine.partition_plan();
    ASSERT_FALSE (plan.levels.empty());
    EXPECT_GE (plan.covered_length, (std::size_t) expected_ir.getNumSamples());
    double ms = 0.0;
    // After loading, the wisdom holds a multiply-accumulate cost for 2B, which shows that planning
    // stored a cost for this block size.
    EXPECT_TRUE (
        kestrix::Partition_planer_wisdom::instance().get_cmad_cost (tag, 2 * block_size, ms));

    // 24000 samples at 96 kHz become about 12000 at 48 kHz, about 120 blocks of 100, so 140 blocks
    // hold the whole tail.
    const auto input = test_support::sparseTestSignals (1, 140 * block_size, 5);
    const auto output = process_in_blocks (loaded.engine, input);
    EXPECT_LT (relative_error (output, input, 0, expected_ir, 0), tolerance);
}

/** Costs under which the cheapest plan for 18 blocks is (2, 1), (2, 2), (3, 4): transforms of
    16 blocks and more priced out, two-block transforms cheap, one-block multiply-adds dear. */
void force_layout_example_costs (std::size_t block_size)
{
    auto& wisdom = kestrix::Partition_planer_wisdom::instance();
    // Index k prices transforms and multiply-accumulates of 2B << k, that is 2B, 4B, 8B, 16B and
    // 32B; a level of s blocks uses size 2sB, so the 1000 entries rule out levels of eight and
    // sixteen blocks.
    const double fft[]{ 2.0, 2.0, 4.0, 1000.0, 1000.0 };
    const double cmad[]{ 8.0, 4.0, 8.0, 1000.0, 1000.0 };

    for (std::size_t k = 0; k < 5; ++k)
    {
        wisdom.set_fft_cost (tag, (2 * block_size) << k, fft[k]);
        wisdom.set_cmad_cost (tag, (2 * block_size) << k, cmad[k]);
    }

    // The one-block multiply-add price that the planner adds per partition.
    wisdom.set_mad_cost (tag, block_size, 1.0);
}

// Plug-in instances prepare on their own host threads: engines taking in impulse responses at
// once share the resampled impulse responses, the plans and the transforms' plans.
TEST (Intake, EnginesLoadingOnSeveralThreadsAtOnceConvolveExactly)
{
    constexpr int num_threads = 8;
    constexpr double rate = 48000.0;
    constexpr int block_size = 64;
    const auto ir = engine_test::decaying_ir (ir_shape, 1, 4000, 60);
    const auto other_ir = engine_test::decaying_ir (ir_shape, 1, 4000, 61);
    // Responses of 4000 samples at 96 kHz shrink to about 2000 at 48 kHz, which is the length the
    // costs are forced for.
    test_support::force_costs (block_size, 2000, {});

    // 94 blocks of 64 samples, 6016 in all, about three times the resampled length.
    const auto input = test_support::sparseTestSignals (1, 94 * block_size, 62);
    // Both result vectors are sized before any thread starts, so each thread writes only its own
    // slot and no element moves while the threads run.
    std::vector<juce::AudioBuffer<float>> outputs (num_threads);
    std::vector<kestrix::Partition_plan> plans (num_threads);
    std::vector<std::thread> threads;

    for (int t = 0; t < num_threads; ++t)
        threads.emplace_back (
            [&, t]
            {
                // Each thread owns its engine; only the shared caches behind loading are used by
                // all eight threads at once.
                Convolution_engine engine (rate, block_size);

                // A model switch away and back, as an editor click makes it.
                engine.load_impulse_response (ir, ir_rate, 1, 1.0f);
                engine.load_impulse_response (other_ir, ir_rate, 1, 1.0f);
                engine.load_impulse_response (ir, ir_rate, 1, 1.0f);

                outputs[(std::size_t) t] = process_in_blocks (engine, input);
                plans[(std::size_t) t] = engine.partition_plan();
            });

    for (auto& thread : threads)
        thread.join();

    // The reference is built once after every thread has joined, on the test's own thread.
    const auto expected_ir = resampled (ir, rate);

    for (int t = 0; t < num_threads; ++t)
    {
        EXPECT_LT (relative_error (outputs[(std::size_t) t], input, 0, expected_ir, 0), tolerance)
            << "thread " << t;
        // Every thread must reach the plan the first one did, in level count and covered length.
        EXPECT_EQ (plans[(std::size_t) t].levels.size(), plans.front().levels.size());
        EXPECT_EQ (plans[(std::size_t) t].covered_length, plans.front().covered_length);
    }
}

TEST (Intake, StagesFollowThePlannedLevels)
{
    constexpr int block_size = 512;
    // Under force_layout_example_costs, 18 blocks are covered by 2 * 1 + 2 * 2 + 3 * 4 = 18
    // blocks.
    constexpr int length = 18 * block_size;
    force_layout_example_costs (block_size);
    const auto ir = engine_test::decaying_ir (ir_shape, 1, length, 2);

    // Engine rate equals ir_rate, so there is no resampling and the raw response is the reference.
    Loaded_engine loaded (ir_rate, block_size, ir, 1);

    const auto& plan = loaded.engine.partition_plan();
    ASSERT_EQ (plan.levels.size(), 3u);
    EXPECT_EQ (plan.levels[0].count, 2);
    EXPECT_EQ (plan.levels[1].count, 2);
    EXPECT_EQ (plan.levels[2].count, 3);
    EXPECT_EQ (plan.levels[2].size, 4);

    struct Expected_stage
    {
        std::size_t partition_length;
        std::size_t start_offset;
        std::size_t partitions;
    };
    // Partitions at 0 and 512; at 1024 and 2048; at 3072, 5120 and 7168.
    const Expected_stage expected[]{ { 512, 0, 2 }, { 1024, 512, 2 }, { 2048, 1536, 3 } };
    const auto& chain = Convolution_engine_inspector::chains (loaded.engine).at (0);
    ASSERT_EQ (chain.size(), 3u);

    for (std::size_t i = 0; i < 3; ++i)
    {
        // The cast fails, and the test stops, if a chain element is not a stage of the Ipp
        // transform.
        const auto* stage = dynamic_cast<const Stage*> (chain[i].get());
        ASSERT_NE (stage, nullptr);
        EXPECT_EQ (stage->partition_length(), expected[i].partition_length) << "stage " << i;
        EXPECT_EQ (stage->get_start_offset(), expected[i].start_offset) << "stage " << i;
        EXPECT_EQ (stage->num_partitions(), expected[i].partitions) << "stage " << i;
    }

    const auto input = test_support::sparseTestSignals (1, 24 * block_size, 9);
    const auto output = process_in_blocks (loaded.engine, input);
    EXPECT_LT (relative_error (output, input, 0, ir, 0), tolerance);
}

TEST (Intake, PrintsEstimateChainsAndEnergies)
{
    constexpr int block_size = 512;
    constexpr double rate = 48000.0;
    auto& wisdom = kestrix::Partition_planer_wisdom::instance();
    // Only the sizes a one-block plan needs are priced: transforms and multiply-accumulates of 2B
    // = 1024, multiply-adds of B = 512.
    wisdom.set_fft_cost (tag, 1024, 0.05);
    wisdom.set_cmad_cost (tag, 1024, 0.1);
    wisdom.set_mad_cost (tag, 512, 0.007);

    const auto ir =
        engine_test::decaying_ir (ir_shape, 1, 600, 4); // 300 samples at 48 kHz: a single block
    Convolution_engine engine (rate, block_size);
    StreamCapture out (std::cout);
    StreamCapture log (std::clog);

    // Two outputs but one impulse response channel, so the second chain is a clone.
    engine.load_impulse_response (ir, ir_rate, 2, 1.0f);

    const auto lines = out.lines();
    ASSERT_EQ (lines.size(), 4u);
    // 2 * 0.05 + 0.1 + 2 * 0.007 = 0.214 ms against one block of 512 / 48000 s = 10.6667 ms, which
    // is 2.00625 %.
    EXPECT_EQ (lines[0], "estimated duration = 0.214 ms of 10.6667 ms, 2.00625%");
    EXPECT_EQ (lines[1], "1 convolvers.") << "counted before the clones for further outputs";
    EXPECT_EQ (lines[2], "levels (squared):");
    // One energy line per impulse response channel, not per output, so there is only channel 0.
    ASSERT_EQ (lines[3].rfind ("0: ", 0), 0u) << lines[3];

    const auto expected_ir = resampled (ir, rate);
    double energy = 0.0;

    for (int i = 0; i < expected_ir.getNumSamples(); ++i)
        energy += (double) expected_ir.getSample (0, i) * expected_ir.getSample (0, i);

    // The printed value is the sum of squares of the resampled response, within a relative 1e-5.
    EXPECT_NEAR (std::stod (lines[3].substr (3)), energy, 1.0e-5 * energy);
    ASSERT_EQ (log.lines().size(), 1u);
    EXPECT_EQ (log.lines()[0].rfind ("IR Gain: ", 0), 0u);
}

TEST (Intake, MonoImpulseResponseOnAStereoBusGivesTwoEqualChains)
{
    constexpr int block_size = 128;
    const auto ir = engine_test::decaying_ir (ir_shape, 1, 3000, 5);
    test_support::force_costs (block_size, 3000, {});

    const Loaded_engine loaded (ir_rate, block_size, ir, 2);

    const auto& chains = Convolution_engine_inspector::chains (loaded.engine);
    ASSERT_EQ (chains.size(), 2u);
    ASSERT_EQ (chains[1].size(), chains[0].size());

    for (std::size_t i = 0; i < chains[0].size(); ++i)
    {
        const auto* original = dynamic_cast<const Stage*> (chains[0][i].get());
        const auto* copy = dynamic_cast<const Stage*> (chains[1][i].get());
        ASSERT_TRUE (original != nullptr && copy != nullptr);
        // The clone has the same layout as the original but must be a separate object, since each
        // chain keeps its own state.
        EXPECT_NE (original, copy) << "a clone is a stage of its own";
        EXPECT_EQ (copy->partition_length(), original->partition_length());
        EXPECT_EQ (copy->get_start_offset(), original->get_start_offset());
        EXPECT_EQ (copy->num_partitions(), original->num_partitions());
    }

    // The count is taken before cloning, so a mono response prints one convolver even on two
    // outputs.
    EXPECT_EQ (loaded.out_lines.at (1), "1 convolvers.");
}

TEST (Intake, FewerOutputsThanImpulseResponseChannelsKeepsEveryChain)
{
    constexpr int block_size = 256;
    test_support::force_costs (block_size, 1000, {});

    const Loaded_engine loaded (ir_rate,
                                block_size,
                                engine_test::decaying_ir (ir_shape, 2, 1000, 6),
                                1);

    // With more response channels than outputs, no chain is dropped: two chains for one output.
    EXPECT_EQ (Convolution_engine_inspector::chains (loaded.engine).size(), 2u);
    EXPECT_EQ (loaded.out_lines.at (1), "2 convolvers.");
}

TEST (Intake, ChannelsWithoutSamplesGiveSilence)
{
    constexpr int block_size = 64;
    // With ir_length 0, largest is 2 * max (0, 64) = 128, so only size 128 is priced, plus
    // multiply-adds of 64.
    test_support::force_costs (block_size, 0, {});

    // Two channels of zero samples: loading must succeed and leave empty chains.
    Loaded_engine loaded (48000.0, block_size, juce::AudioBuffer<float> (2, 0), 2);

    EXPECT_TRUE (loaded.loaded);
    EXPECT_EQ (loaded.engine.ir_length(), 0u);
    ASSERT_EQ (Convolution_engine_inspector::chains (loaded.engine).size(), 2u);

    for (const auto& chain : Convolution_engine_inspector::chains (loaded.engine))
        EXPECT_TRUE (chain.empty());

    // The first line is compared with itself, because only the lines after the estimate are fixed
    // here.
    EXPECT_EQ (loaded.out_lines,
               (std::vector<std::string>{ loaded.out_lines.at (0),
                                          "2 convolvers.",
                                          "levels (squared):",
                                          "0: 0",
                                          "1: 0" }));

    const auto input = test_support::sparseTestSignals (2, 8 * block_size, 3);
    const auto output = process_in_blocks (loaded.engine, input);
    // Empty chains must give exact zeros, not merely small values.
    EXPECT_EQ (output.getMagnitude (0, output.getNumSamples()), 0.0f);
}

TEST (Intake, NoChannelsOrNoRateDropsTheChainsSilently)
{
    constexpr int block_size = 64;
    test_support::force_costs (block_size, 2000, {});
    const auto ir = engine_test::decaying_ir (ir_shape, 1, 2000, 8);

    // Two unusable inputs: a buffer with no channels at a valid rate, and one channel at rate
    // zero.
    for (const auto& [ir_channels, rate] : { std::pair{ 0, ir_rate }, std::pair{ 1, 0.0 } })
    {
        // A fresh engine each round, first loaded with a usable response, so there are chains to
        // drop.
        Convolution_engine engine (48000.0, block_size);
        {
            StreamCapture out (std::cout);
            StreamCapture log (std::clog);
            engine.load_impulse_response (ir, ir_rate, 1, 1.0f);
        }
        ASSERT_EQ (Convolution_engine_inspector::chains (engine).size(), 1u);

        StreamCapture out (std::cout);
        StreamCapture log (std::clog);
        juce::AudioBuffer<float> unusable (ir_channels, 2000);
        unusable.clear();

        // Loading reports success, but removes the chains and resets the length without printing
        // anything.
        EXPECT_TRUE (engine.load_impulse_response (unusable, rate, 1, 1.0f));

        EXPECT_TRUE (Convolution_engine_inspector::chains (engine).empty());
        EXPECT_EQ (engine.ir_length(), 0u);
        EXPECT_TRUE (out.lines().empty());
        EXPECT_TRUE (log.lines().empty());
    }
}

TEST (Intake, BlockSizeZeroRefusesTheImpulseResponse)
{
    // Block size zero: both entry points must refuse, leave no chains and print nothing.
    Convolution_engine engine (48000.0, 0);
    StreamCapture out (std::cout);

    EXPECT_FALSE (engine.set_impulse_response (engine_test::decaying_ir (ir_shape, 1, 400, 1),
                                               ir_rate,
                                               2,
                                               1.0f));
    EXPECT_FALSE (engine.load_impulse_response (engine_test::decaying_ir (ir_shape, 1, 400, 1),
                                                ir_rate,
                                                2,
                                                1.0f));

    EXPECT_TRUE (Convolution_engine_inspector::chains (engine).empty());
    EXPECT_EQ (engine.ir_length(), 0u);
    EXPECT_TRUE (out.lines().empty());
}

TEST (Intake, SetImpulseResponseLoadsACopy)
{
    constexpr int block_size = 256;
    test_support::force_costs (block_size, 4000, {});
    const auto ir = engine_test::decaying_ir (ir_shape, 1, 4000, 12);
    Convolution_engine engine (ir_rate, block_size);
    StreamCapture out (std::cout);
    StreamCapture log (std::clog);

    // Engine rate equals ir_rate, so the raw response is the reference.
    EXPECT_TRUE (engine.set_impulse_response (ir, ir_rate, 1, 1.0f));

    EXPECT_EQ (engine.ir_length(), 4000u);
    const auto input = test_support::sparseTestSignals (1, 24 * block_size, 4);
    const auto output = process_in_blocks (engine, input);
    EXPECT_LT (relative_error (output, input, 0, ir, 0), tolerance);
}

TEST (Intake, TaperFadesTheImpulseResponseOut)
{
    constexpr int block_size = 128;
    constexpr int length = 5000;
    test_support::force_costs (block_size, length, {});
    const auto ir = engine_test::decaying_ir (ir_shape, 1, length, 13);

    for (const float skew : { 1.0f, 0.5f })
    {
        SCOPED_TRACE (testing::Message() << "skew " << skew);
        // Skew 1.0 must leave the response unchanged, so its expected response is the raw copy.
        auto expected_ir = ir;

        // Skew 0.5 is expected to fade linearly to zero: sample i is scaled by 1 - i / length, so
        // i = 2500 of 5000 is halved.
        if (skew == 0.5f)
            for (int i = 0; i < length; ++i)
                expected_ir.setSample (0,
                                       i,
                                       (float) (ir.getSample (0, i) * (1.0 - (double) i / length)));

        Loaded_engine loaded (ir_rate, block_size, ir, 1, skew);

        const auto input =
            test_support::sparseTestSignals (1, (length / block_size + 4) * block_size, 14);
        const auto output = process_in_blocks (loaded.engine, input);
        EXPECT_LT (relative_error (output, input, 0, expected_ir, 0), tolerance);

        // The energy line describes the impulse response as tapered.
        double energy = 0.0;

        for (int i = 0; i < length; ++i)
            energy += (double) expected_ir.getSample (0, i) * expected_ir.getSample (0, i);

        ASSERT_EQ (loaded.out_lines.at (3).rfind ("0: ", 0), 0u) << loaded.out_lines[3];
        // The energy line must describe the tapered response, within a relative 1e-4.
        EXPECT_NEAR (std::stod (loaded.out_lines[3].substr (3)), energy, 1.0e-4 * energy);
    }
}

TEST (Intake, ProviderIsHandedToEveryNewStage)
{
    constexpr int block_size = 128;
    test_support::force_costs (block_size, 6000, {});
    Convolution_engine engine (ir_rate, block_size);
    // The provider returns an empty vector; the test checks only that every stage holds a callable
    // provider.
    engine.set_partition_provider ([] (int, std::size_t, std::size_t)
                                   { return std::vector<float>(); });
    StreamCapture out (std::cout);
    StreamCapture log (std::clog);

    engine.load_impulse_response (engine_test::decaying_ir (ir_shape, 1, 6000, 15),
                                  ir_rate,
                                  2,
                                  1.0f);

    ASSERT_EQ (Convolution_engine_inspector::chains (engine).size(), 2u);

    // Both chains are checked, the clone for the second output included.
    for (const auto& chain : Convolution_engine_inspector::chains (engine))
        for (const auto& stage : chain)
            EXPECT_TRUE (static_cast<bool> (stage->partition_provider));
}

TEST (Intake, SecondLoadReplacesChainsPlanAndLength)
{
    constexpr int block_size = 256;
    // Forcing up to 20000 samples also covers every size the 1500-sample plan asks for.
    test_support::force_costs (block_size, 20000, {});
    const auto first = engine_test::decaying_ir (ir_shape, 1, 20000, 16);
    const auto second = engine_test::decaying_ir (ir_shape, 1, 1500, 17);
    Convolution_engine engine (ir_rate, block_size);
    StreamCapture out (std::cout);
    StreamCapture log (std::clog);

    engine.load_impulse_response (first, ir_rate, 1, 1.0f);
    engine.load_impulse_response (second, ir_rate, 1, 1.0f);

    EXPECT_EQ (engine.ir_length(), 1500u);
    // Compared with the planner's own plan for 1500 samples, so a plan left over from the first
    // load is caught.
    EXPECT_EQ (engine.partition_plan().covered_length,
               kestrix::Partition_planer::plan (1500, block_size).covered_length);
    const auto input = test_support::sparseTestSignals (1, 16 * block_size, 18);
    const auto output = process_in_blocks (engine, input);
    // The second response is the reference, so any leftover partition of the first one shows up as
    // error.
    EXPECT_LT (relative_error (output, input, 0, second, 0), tolerance);
}
} // namespace
